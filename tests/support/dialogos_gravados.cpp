/*
 * Records every message box in order under one mutex. One condition variable serves both
 * Segurar/Soltar and AguardarMostrados, so the test thread can wait for a box while the code under
 * test is held inside it.
 */
#include "support/dialogos_gravados.h"

DialogosGravados::DialogosGravados() { DefinirDialogos(this); }

DialogosGravados::~DialogosGravados() { DefinirDialogos(nullptr); }

void DialogosGravados::Mostrar(DialogoMostrado dialogo) {
  std::unique_lock trava(mutex_);
  mostrados_.push_back(std::move(dialogo));
  mudou_.notify_all();
  // Notifies before waiting, so AguardarMostrados sees the new box even while this call stays
  // held; the wait releases the mutex meanwhile.
  mudou_.wait(trava, [this] { return !segurando_; });
}

RespostaDialogo DialogosGravados::Perguntar(TipoDialogo tipo, BotoesDialogo botoes, const QString& texto,
                                            const QString& titulo) {
  Mostrar({true, tipo, botoes, texto, titulo});
  // The answer is taken only after the box is let go, so Responder may still queue one while the
  // box is held.
  std::lock_guard<std::mutex> trava(mutex_);
  if (!respostas_.empty()) {
    const RespostaDialogo resposta = respostas_.front();
    respostas_.pop_front();
    return resposta;
  }
  // No answer queued: No for yes/no, Cancel for OK/cancel, OK otherwise.
  return botoes == BotoesDialogo::SimNao       ? RespostaDialogo::Nao
         : botoes == BotoesDialogo::OkCancelar ? RespostaDialogo::Cancelar
                                               : RespostaDialogo::Ok;
}

void DialogosGravados::Avisar(TipoDialogo tipo, const QString& texto, const QString& titulo) {
  Mostrar({false, tipo, BotoesDialogo::Ok, texto, titulo});
}

void DialogosGravados::Responder(RespostaDialogo resposta) {
  std::lock_guard<std::mutex> trava(mutex_);
  respostas_.push_back(resposta);
}

std::vector<DialogoMostrado> DialogosGravados::Mostrados() const {
  std::lock_guard<std::mutex> trava(mutex_);
  return mostrados_;
}

void DialogosGravados::Segurar() {
  std::lock_guard<std::mutex> trava(mutex_);
  segurando_ = true;
}

void DialogosGravados::Soltar() {
  std::lock_guard<std::mutex> trava(mutex_);
  segurando_ = false;
  mudou_.notify_all();
}

bool DialogosGravados::AguardarMostrados(size_t quantidade, int milissegundos) const {
  std::unique_lock trava(mutex_);
  return mudou_.wait_for(trava, std::chrono::milliseconds(milissegundos),
                         [&] { return mostrados_.size() >= quantidade; });
}
