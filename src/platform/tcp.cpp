/*
 * Probes an IPv4 address and port with one blocking connect on a fresh socket, which is closed
 * before returning.
 */
#include "platform/tcp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

bool ConexaoTcpAceita(quint16 porta, const QByteArray& ip) {
  sockaddr_in endereco{};
  endereco.sin_family = AF_INET;
  endereco.sin_port = htons(porta);
  // Text that inet_pton cannot read as dotted IPv4 fails before any socket exists.
  if (::inet_pton(AF_INET, ip.constData(), &endereco.sin_addr) != 1) return false;
  const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (s < 0) return false;
  const bool conectou = ::connect(s, reinterpret_cast<const sockaddr*>(&endereco), sizeof endereco) == 0;
  ::close(s);
  return conectou;
}
