/*
 * Runs a worker thread's loop. Iniciar starts the loop on its own std::thread. SolicitarParada
 * sets an atomic flag under the mutex and wakes Pausar through the condition variable. Aguardar
 * joins the thread, and Parar does both steps.
 */
#include "service/thread_trabalho.h"

#include <chrono>

TThreadTrabalho::~TThreadTrabalho() { Parar(); }

void TThreadTrabalho::Iniciar() {
  // A thread that was started and not yet joined makes a second call do nothing.
  if (thread_.joinable()) return;
  thread_ = std::thread([this] { Execute(); });
}

void TThreadTrabalho::SolicitarParada() {
  {
    std::lock_guard<std::mutex> guarda(mutex_);
    parar_ = true;
  }
  // The notify wakes a Pausar that is waiting, so the stop takes effect at once instead of after
  // the full pause.
  sinal_.notify_all();
}

void TThreadTrabalho::Aguardar() {
  // When the loop's own thread calls this, it skips the join, because std::thread cannot join
  // itself.
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

void TThreadTrabalho::Parar() {
  SolicitarParada();
  Aguardar();
}

// The predicate is checked before the wait begins, so a stop asked before the call returns true at
// once without sleeping.
bool TThreadTrabalho::Pausar(int milissegundos) {
  std::unique_lock<std::mutex> guarda(mutex_);
  return sinal_.wait_for(guarda, std::chrono::milliseconds(milissegundos), [this] { return parar_.load(); });
}

void TThreadTrabalho::RepetirAteParar(int milissegundosPausa, const std::function<void()>& passada) {
  do {
    try {
      passada();
    } catch (...) {
      // the pass is over; the next one comes after the pause
    }
  } while (!Pausar(milissegundosPausa));
}
