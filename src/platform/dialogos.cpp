/*
 * Holds the installed dialog face in an atomic pointer. Until one is set, it falls back to a face
 * that prints each box to standard error and answers it without asking.
 */
#include "platform/dialogos.h"

#include <atomic>
#include <cstdio>

namespace {

class DialogosSemJanela final : public Dialogos {
 public:
  RespostaDialogo Perguntar(TipoDialogo tipo, BotoesDialogo botoes, const QString& texto,
                            const QString& titulo) override {
    Avisar(tipo, texto, titulo);
    // The fallback answer is Nao for yes/no boxes, Cancelar for OK/cancel boxes and Ok otherwise.
    return botoes == BotoesDialogo::SimNao ? RespostaDialogo::Nao
           : botoes == BotoesDialogo::OkCancelar ? RespostaDialogo::Cancelar
                                                 : RespostaDialogo::Ok;
  }
  void Avisar(TipoDialogo, const QString& texto, const QString& titulo) override {
    std::fprintf(stderr, "%s: %s\n", qUtf8Printable(titulo), qUtf8Printable(texto));
  }
};

DialogosSemJanela semJanela;
std::atomic<Dialogos*> dialogosAtuais{nullptr};

}  // namespace

Dialogos& DialogosAtuais() {
  Dialogos* d = dialogosAtuais.load();
  // A null pointer selects the fallback, so the reference returned is never null.
  return d ? *d : semJanela;
}

void DefinirDialogos(Dialogos* dialogos) { dialogosAtuais.store(dialogos); }
