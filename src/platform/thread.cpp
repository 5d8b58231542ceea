#include "platform/thread.h"

#include <chrono>

TThread::~TThread() {
  Terminate();
  WaitFor();
}

void TThread::Start() {
  std::lock_guard trava(mutex_);
  if (thread_.joinable()) return;
  thread_ = std::thread([this] { Execute(); });
}

void TThread::Terminate() {
  {
    std::lock_guard trava(mutex_);
    terminado_.store(true);
  }
  acordar_.notify_all();
}

void TThread::WaitFor() {
  std::thread executando;
  {
    std::lock_guard trava(mutex_);
    executando.swap(thread_);
  }
  if (executando.joinable()) executando.join();
}

void TThread::Pausar(int milissegundos) {
  std::unique_lock trava(mutex_);
  acordar_.wait_for(trava, std::chrono::milliseconds(milissegundos), [this] { return terminado_.load(); });
}

void TThread::RepetirAteTerminar(int milissegundosPausa, const std::function<void()>& passada) {
  for (;;) {
    try {
      passada();
    } catch (...) {
      // the pass is over; the next one comes after the pause
    }
    Pausar(milissegundosPausa);
    if (Terminated()) return;
  }
}
