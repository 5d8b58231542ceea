#pragma once
// A recording face of the message boxes: installed while it lives, it keeps every box shown and
// answers the questions with the answers programmed in order (then with the box's default).
#include <QString>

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

  RespostaDialogo Perguntar(TipoDialogo tipo, BotoesDialogo botoes, const QString& texto,
                            const QString& titulo) override;
  void Avisar(TipoDialogo tipo, const QString& texto, const QString& titulo) override;

  void Responder(RespostaDialogo resposta);
  std::vector<DialogoMostrado> Mostrados() const;

 private:
  mutable std::mutex mutex_;
  std::vector<DialogoMostrado> mostrados_;
  std::deque<RespostaDialogo> respostas_;
};
