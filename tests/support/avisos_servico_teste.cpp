/*
 * Binds a Unix datagram socket at a given path, collects each newline-separated notice that
 * arrives, and lets a test wait, with a deadline, for a given notice from a given position on.
 */
#include "support/avisos_servico_teste.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <cstring>

ReceptorAvisos::ReceptorAvisos(const QString& caminho) : caminho_(caminho) {
  fd_ = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  sockaddr_un endereco{};
  endereco.sun_family = AF_UNIX;
  const QByteArray nome = QFile::encodeName(caminho);
  EXPECT_LT(static_cast<size_t>(nome.size()), sizeof endereco.sun_path) << caminho.toStdString();
  std::strncpy(endereco.sun_path, nome.constData(), sizeof endereco.sun_path - 1);
  EXPECT_EQ(::bind(fd_, reinterpret_cast<const sockaddr*>(&endereco), sizeof endereco), 0) << std::strerror(errno);
}

ReceptorAvisos::~ReceptorAvisos() {
  if (fd_ >= 0) ::close(fd_);
  // Removes the socket file so the same path can be bound again.
  QFile::remove(caminho_);
}

void ReceptorAvisos::Ler(int milissegundos) {
  pollfd espera{fd_, POLLIN, 0};
  // Only the first datagram is waited for; the loop then drains without blocking until recv fails,
  // as it does once the socket is empty.
  if (::poll(&espera, 1, milissegundos) <= 0) return;
  char datagrama[4096];
  for (;;) {
    const ssize_t n = ::recv(fd_, datagrama, sizeof datagrama, MSG_DONTWAIT);
    if (n < 0) return;
    for (const QString& linha : QString::fromUtf8(datagrama, n).split(u'\n', Qt::SkipEmptyParts)) recebidos_ << linha;
  }
}

QStringList ReceptorAvisos::Recebidos() {
  Ler(0);
  return recebidos_;
}

qsizetype ReceptorAvisos::Esperar(const QString& aviso, qsizetype desde, int milissegundos) {
  QElapsedTimer relogio;
  relogio.start();
  for (;;) {
    // Drains without waiting first, so a notice already queued is found before any wait; the time
    // left then bounds the next wait.
    Ler(0);
    if (const qsizetype posicao = recebidos_.indexOf(aviso, desde); posicao >= 0) return posicao;
    const qint64 restante = milissegundos - relogio.elapsed();
    if (restante <= 0) return -1;
    Ler(static_cast<int>(restante));
  }
}
