/*
 * Makes a named pipe at the given path and fills it to the brim through a nonblocking writer that
 * is then closed, keeping only a nonblocking read end, so that the next writer waits in its first
 * write. Pronta tells that the pipe is full and has no writer, Aberta waits until a writer holds
 * it, and LerAteFechar drains it until that writer closes and returns only what came after the
 * filling.
 */
#include "support/porta_cheia_teste.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QThread>

#include "support/limite_teste.h"

PortaCheia::PortaCheia(const QString& caminho) : caminho_(caminho.toLocal8Bit()) {
  ::unlink(caminho_.constData());
  // On failure the read end stays -1 and the filling 0, so Pronta answers false.
  if (::mkfifo(caminho_.constData(), 0600) != 0) return;
  // The read end is opened first: a nonblocking write-only open of a FIFO with no reader fails, so
  // the filler could not open.
  leitura_ = ::open(caminho_.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  const int escrita = ::open(caminho_.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  const QByteArray bloco(4096, 'x');
  ssize_t n;
  // Writes stop at the first short refusal, -1 with EAGAIN once the pipe is full; enchimento_
  // counts every byte that went in.
  while (escrita >= 0 && (n = ::write(escrita, bloco.constData(), static_cast<size_t>(bloco.size()))) > 0)
    enchimento_ += n;
  if (escrita >= 0) ::close(escrita);
}

PortaCheia::~PortaCheia() {
  if (leitura_ >= 0) ::close(leitura_);
  ::unlink(caminho_.constData());
}

bool PortaCheia::Pronta() const {
  pollfd p{leitura_, POLLIN, 0};
  return leitura_ >= 0 && enchimento_ > 0 && ::poll(&p, 1, 0) == 1 && (p.revents & POLLHUP) != 0;
}

bool PortaCheia::Aberta() const {
  QElapsedTimer relogio;
  relogio.start();
  while (relogio.elapsed() < kLimiteTravamentoMs) {
    pollfd p{leitura_, POLLIN, 0};
    if (::poll(&p, 1, 0) == 1 && (p.revents & POLLHUP) == 0) return true;
    QThread::msleep(10);
  }
  return false;
}

QByteArray PortaCheia::LerAteFechar() {
  QByteArray tudo;
  QElapsedTimer relogio;
  relogio.start();
  char bloco[4096];
  while (relogio.elapsed() < kLimiteTravamentoMs) {
    const ssize_t n = ::read(leitura_, bloco, sizeof bloco);
    if (n > 0) {
      tudo.append(bloco, n);
    } else if (n == 0) {
      break;
    } else {
      QThread::msleep(5);
    }
  }
  // The first enchimento_ bytes read are the filler, so only what the writer under test added is
  // returned.
  return tudo.mid(enchimento_);
}
