/*
 * Runs a derived class's body on its own thread and stops it through an atomic flag plus an
 * eventfd that every pause polls, so a stop cuts the current pause short. Start and WaitFor share
 * the thread object under a mutex. The repeat loops run a pass, beat the heartbeat, pause and then
 * check the flag; the folder form also wakes on the folder's notices.
 */
#include "platform/thread.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "platform/pasta_vigiada.h"

// If eventfd fails, parada_ stays negative and poll skips that entry, so a stop is only seen once
// the pause's time is up.
TThread::TThread() : parada_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

TThread::~TThread() {
  Terminate();
  WaitFor();
  if (parada_ >= 0) ::close(parada_);
}

void TThread::Start() {
  std::lock_guard trava(mutex_);
  if (thread_.joinable()) return;
  thread_ = std::thread([this] {
    Pulsacao::DefinirDaThread(&pulso_);
    pulso_.Bater();
    Execute();
  });
}

void TThread::Terminate() {
  // exchange lets only the first call write to the eventfd; later calls return at once.
  if (terminado_.exchange(true)) return;
  if (parada_ >= 0) {
    const eventfd_t um = 1;
    while (::write(parada_, &um, sizeof um) < 0 && errno == EINTR) {
    }
  }
}

void TThread::WaitFor() {
  // The thread is moved out under the lock so the join runs without holding it, and a second
  // WaitFor finds nothing to join.
  std::thread executando;
  {
    std::lock_guard trava(mutex_);
    executando.swap(thread_);
  }
  if (executando.joinable()) executando.join();
}

bool TThread::Pausar(int milissegundos, PastaVigiada* pasta) {
  using Relogio = std::chrono::steady_clock;
  const auto fim = Relogio::now() + std::chrono::milliseconds(milissegundos);
  const EsperaMarcada espera;
  const int avisos = pasta ? pasta->Descritor() : -1;
  while (!Terminated()) {
    const auto restante = std::chrono::ceil<std::chrono::milliseconds>(fim - Relogio::now()).count();
    if (restante <= 0) {
      if (pasta && avisos >= 0) pasta->VigiadaAtePausaAcabar();
      return false;
    }
    pollfd esperas[2] = {{parada_, POLLIN, 0}, {avisos, POLLIN, 0}};
    const int n = ::poll(esperas, avisos >= 0 ? 2 : 1, static_cast<int>(restante));
    if (n < 0 && errno != EINTR) {
      std::this_thread::sleep_for(std::chrono::milliseconds(restante));  // cannot wait on the signals
      return false;
    }
    if (n > 0 && (esperas[1].revents & POLLIN) && pasta->TomarAvisos()) {
      pasta->VigiadaAtePausaAcabar();
      return true;
    }
  }
  return false;
}

void TThread::RepetirAteTerminar(int milissegundosPausa, const std::function<void()>& passada) {
  for (;;) {
    try {
      passada();
    } catch (...) {
      // the pass is over; the next one comes after the pause
    }
    pulso_.Bater();
    Pausar(milissegundosPausa);
    if (Terminated()) return;
  }
}

void TThread::RepetirAteTerminar(int milissegundosPausa, PastaVigiada& pasta, const std::function<bool()>& passada) {
  for (;;) {
    bool pendente = true;
    try {
      pendente = passada();
    } catch (...) {
      // the pass is over; the next one comes after the pause
    }
    pulso_.Bater();
    const bool ocioso = !pendente && pasta.Descritor() >= 0;
    const bool avisado = Pausar(ocioso ? pasta.PausaOciosaMs : milissegundosPausa, &pasta);
    // An idle pause that ended by time rather than by a notice rereads the folder all the same.
    if (ocioso && !avisado) pasta.Reler();
    if (Terminated()) return;
  }
}
