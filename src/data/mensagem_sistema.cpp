/*
 * Holds the installed message face in an atomic pointer. When none is installed, a built-in face
 * prints the text to standard error.
 */
#include "data/mensagem_sistema.h"

#include <atomic>
#include <cstdio>

namespace {

class MensagemSemJanela final : public MensagemSistema {
 public:
  int Exibir(const PedidoMensagemSistema& pedido) override {
    std::fprintf(stderr, "QuorinUpdate - Atualização Automática: %s\n", qUtf8Printable(pedido.Texto));
    // Answers as if OK were pressed, so a caller waiting for OK goes on.
    return kResultadoSim;
  }
};

MensagemSemJanela semJanela;
std::atomic<MensagemSistema*> mensagemAtual{nullptr};

}  // namespace

MensagemSistema& MensagemSistemaAtual() {
  MensagemSistema* m = mensagemAtual.load();
  return m ? *m : semJanela;
}

void DefinirMensagemSistema(MensagemSistema* face) { mensagemAtual.store(face); }
