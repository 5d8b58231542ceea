/*
 * Turns SIGTERM, SIGINT and SIGHUP into a callback on the main thread. The handler only writes one
 * byte into one end of a socket pair; a QSocketNotifier on the other end wakes the message loop,
 * which drains the pending bytes and runs `aoReceber_`. While an InicioEmCurso lives, the shared
 * flag makes the handler end the process by the signal instead.
 */
#include "service/programa/sinal_termino.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <atomic>
#include <utility>

namespace {

// The socket pair: the handler writes into [0] and the notifier reads [1]; -1 while it is not
// open.
int par[2] = {-1, -1};
constexpr int kSinais[] = {SIGTERM, SIGINT, SIGHUP};
// Set and cleared only by InicioEmCurso and read by the handler, which is why it must be
// lock-free.
std::atomic<bool> inicioEmCurso{false};
static_assert(std::atomic<bool>::is_always_lock_free, "read in a signal handler");

void AoSinal(int sinal) {
  if (inicioEmCurso.load()) {
    // The signal is held back while its handler runs: with the default action back, it ends the
    // process as the handler returns.
    ::signal(sinal, SIG_DFL);
    ::raise(sinal);
    return;
  }
  // Only the wake-up matters, not the byte; bytes written close together are drained by one
  // activation, so they run `aoReceber_` once.
  const char byte = 1;
  [[maybe_unused]] const ssize_t escrito = ::write(par[0], &byte, 1);
}

}  // namespace

SinalTermino::SinalTermino(std::function<void()> aoReceber) : aoReceber_(std::move(aoReceber)) {
  // When the pair cannot be made, neither the notifier nor the handlers are installed, so the
  // signals keep their default actions.
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, par) != 0) return;
  aviso_ = new QSocketNotifier(par[1], QSocketNotifier::Read, this);
  connect(aviso_, &QSocketNotifier::activated, this, [this] {
    char bytes[16];
    while (::read(par[1], bytes, sizeof bytes) > 0) {
    }
    if (aoReceber_) aoReceber_();
  });
  struct sigaction acao {};
  acao.sa_handler = AoSinal;
  sigemptyset(&acao.sa_mask);
  // SA_RESTART resumes calls that the signal interrupts instead of failing them with EINTR.
  acao.sa_flags = SA_RESTART;
  for (int sinal : kSinais) ::sigaction(sinal, &acao, nullptr);
}

SinalTermino::~SinalTermino() {
  // The handlers go before the pair is closed, so a late signal never writes to a closed
  // descriptor.
  for (int sinal : kSinais) ::signal(sinal, SIG_DFL);
  delete aviso_;
  for (int& fd : par) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
}

SinalTermino::InicioEmCurso::InicioEmCurso() { inicioEmCurso.store(true); }

SinalTermino::InicioEmCurso::~InicioEmCurso() { inicioEmCurso.store(false); }
