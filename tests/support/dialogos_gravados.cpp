#include "support/dialogos_gravados.h"

DialogosGravados::DialogosGravados() { DefinirDialogos(this); }

DialogosGravados::~DialogosGravados() { DefinirDialogos(nullptr); }

RespostaDialogo DialogosGravados::Perguntar(TipoDialogo tipo, BotoesDialogo botoes, const QString& texto,
                                            const QString& titulo) {
  std::lock_guard<std::mutex> trava(mutex_);
  mostrados_.push_back({true, tipo, botoes, texto, titulo});
  if (!respostas_.empty()) {
    const RespostaDialogo resposta = respostas_.front();
    respostas_.pop_front();
    return resposta;
  }
  return botoes == BotoesDialogo::SimNao       ? RespostaDialogo::Nao
         : botoes == BotoesDialogo::OkCancelar ? RespostaDialogo::Cancelar
                                               : RespostaDialogo::Ok;
}

void DialogosGravados::Avisar(TipoDialogo tipo, const QString& texto, const QString& titulo) {
  std::lock_guard<std::mutex> trava(mutex_);
  mostrados_.push_back({false, tipo, BotoesDialogo::Ok, texto, titulo});
}

void DialogosGravados::Responder(RespostaDialogo resposta) {
  std::lock_guard<std::mutex> trava(mutex_);
  respostas_.push_back(resposta);
}

std::vector<DialogoMostrado> DialogosGravados::Mostrados() const {
  std::lock_guard<std::mutex> trava(mutex_);
  return mostrados_;
}
