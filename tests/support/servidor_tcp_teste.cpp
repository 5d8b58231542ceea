/*
 * Runs a loopback TCP listener on its own thread, which accepts connections one by one and either
 * hands each to the atendimento or stores its bytes as one document. Recebidos waits for Receber's
 * signal under the same mutex.
 */
#include "support/servidor_tcp_teste.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

ServidorTcpTeste::ServidorTcpTeste(Atendimento atendimento, const char* endereco)
    : atendimento_(std::move(atendimento)) {
  escuta_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // sin_port stays zero, so bind picks a free port, which getsockname then reads back.
  sockaddr_in local{};
  local.sin_family = AF_INET;
  socklen_t tamanho = sizeof local;
  if (escuta_ < 0 || ::inet_pton(AF_INET, endereco, &local.sin_addr) != 1 ||
      ::bind(escuta_, reinterpret_cast<sockaddr*>(&local), tamanho) != 0 || ::listen(escuta_, 8) != 0 ||
      ::getsockname(escuta_, reinterpret_cast<sockaddr*>(&local), &tamanho) != 0) {
    throw std::runtime_error("test TCP server: cannot listen on loopback");
  }
  porta_ = ntohs(local.sin_port);
  // The thread starts only after escuta_ and porta_ are set.
  thread_ = std::thread([this] { Rodar(); });
}

ServidorTcpTeste::~ServidorTcpTeste() {
  // Rodar notices this within its 50 ms poll, but only after the current connection's service
  // returns.
  parar_ = true;
  thread_.join();
  ::close(escuta_);
}

void ServidorTcpTeste::Rodar() {
  while (!parar_) {
    pollfd p{escuta_, POLLIN, 0};
    if (::poll(&p, 1, 50) <= 0) continue;
    const int fd = ::accept4(escuta_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    if (atendimento_) {
      atendimento_(fd);
    } else {
      Receber(fd);
    }
    ::close(fd);
  }
}

QByteArray LerAtePausa(int fd, int ms) {
  QByteArray lidos;
  char buffer[4096];
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, ms) <= 0) break;
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    lidos.append(buffer, n);
  }
  return lidos;
}

void ServidorTcpTeste::Receber(int fd) {
  // A connection ends once the client closes or stays silent for 10 seconds.
  QByteArray documento = LerAtePausa(fd, 10000);
  std::lock_guard trava(mutex_);
  recebidos_.append(documento);
  mudou_.notify_all();
}

QList<QByteArray> ServidorTcpTeste::Recebidos(int n, int ms) {
  std::unique_lock trava(mutex_);
  // On timeout the list comes back anyway, possibly with fewer than n entries.
  mudou_.wait_for(trava, std::chrono::milliseconds(ms), [&] { return recebidos_.size() >= n; });
  return recebidos_;
}
