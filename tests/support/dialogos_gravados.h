#pragma once
// A recording face of the message boxes: installed while it lives, it keeps every box shown and
// answers the questions with the answers programmed in order (then with the box's default). Held,
// each box stays "on screen" (its caller waits) until it is let go, as a box waits for its user.
#include <QString>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

#include "platform/dialogos.h"

struct DialogoMostrado {
  bool Pergunta = false;  // Perguntar (true) or Avisar (false)
  TipoDialogo Tipo = TipoDialogo::Aviso;
  BotoesDialogo Botoes = BotoesDialogo::Ok;
  QString Texto;
  QString Titulo;
};

class DialogosGravados final : public Dialogos {
 public:
  DialogosGravados();
  ~DialogosGravados() override;
  DialogosGravados(const DialogosGravados&) = delete;
  DialogosGravados& operator=(const DialogosGravados&) = delete;

  RespostaDialogo Perguntar(TipoDialogo tipo, BotoesDialogo botoes, const QString& texto,
                            const QString& titulo) override;
  void Avisar(TipoDialogo tipo, const QString& texto, const QString& titulo) override;

  void Responder(RespostaDialogo resposta);
  std::vector<DialogoMostrado> Mostrados() const;

  // From now on each box waits until Soltar; Soltar lets the waiting ones and every later box go.
  void Segurar();
  void Soltar();
  // Waits until `quantidade` boxes have been shown; false after `milissegundos`.
  bool AguardarMostrados(size_t quantidade, int milissegundos = 5000) const;

 private:
  void Mostrar(DialogoMostrado dialogo);

  mutable std::mutex mutex_;
  mutable std::condition_variable mudou_;
  bool segurando_ = false;
  std::vector<DialogoMostrado> mostrados_;
  std::deque<RespostaDialogo> respostas_;
};
