/*
 * AtenderStatusPos buffers the bytes from a descriptor, finds each request prefix followed by its
 * type byte, and writes back the configured byte. The TCP printer runs it for each accepted
 * connection; the serial printer runs it on one thread over the pseudo-terminal master.
 */
#include "support/impressora_pos_teste.h"

#include <poll.h>
#include <unistd.h>

#include <QByteArray>

void AtenderStatusPos(int fd, const RespostasPos& respostas, const std::atomic<bool>& parar) {
  QByteArray recebidos;
  while (!parar) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 50) <= 0) continue;
    char buffer[64];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) return;
    recebidos.append(buffer, n);
    qsizetype pedido;
    // A request also needs its type byte, so a prefix at the buffer's end stays buffered for the
    // next read; bytes before the prefix are dropped with it.
    while ((pedido = recebidos.indexOf("\x10\x04")) >= 0 && pedido + 2 < recebidos.size()) {
      const int tipo = recebidos[pedido + 2];
      recebidos.remove(0, pedido + 3);
      // Types outside 1 to 4, and answers of -1, use up the request without a reply.
      if (tipo < 1 || tipo > 4 || respostas[tipo - 1] < 0) continue;
      const char resposta = static_cast<char>(respostas[tipo - 1]);
      if (::write(fd, &resposta, 1) != 1) return;
    }
  }
}

ImpressoraPosTcp::ImpressoraPosTcp(const RespostasPos& respostas)
    : servidor_([this, respostas](int fd) { AtenderStatusPos(fd, respostas, parar_); }) {}

ImpressoraPosSerial::ImpressoraPosSerial(int fdMestre, const RespostasPos& respostas)
    : thread_([this, fdMestre, respostas] { AtenderStatusPos(fdMestre, respostas, parar_); }) {}

ImpressoraPosSerial::~ImpressoraPosSerial() {
  parar_ = true;
  thread_.join();
}
