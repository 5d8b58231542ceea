#include "platform/avisos_servico.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <systemd/sd-daemon.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace {

// The environment is kept: a notice sent later still finds the manager's socket. A failure to send
// is not the caller's concern; the manager acts on what does not arrive.
void Avisar(const char* estado) { ::sd_notify(0, estado); }

// The manager's socket `nome` (NOTIFY_SOCKET) when it is a Unix socket (a path, or "@" and an
// abstract name); its length, or 0 when it is none.
socklen_t EnderecoGerente(const char* nome, sockaddr_un& endereco) {
  if (nome[0] != '/' && nome[0] != '@') return 0;
  const size_t tamanho = std::strlen(nome);
  if (tamanho < 2 || tamanho > sizeof endereco.sun_path) return 0;
  std::memset(&endereco, 0, sizeof endereco);
  endereco.sun_family = AF_UNIX;
  std::memcpy(endereco.sun_path, nome, tamanho);
  if (nome[0] == '@') endereco.sun_path[0] = '\0';
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + tamanho);
}

}  // namespace

void AvisarServicoPronto() { Avisar("READY=1"); }

void AvisarServicoParando() { Avisar("STOPPING=1"); }

void AvisarServicoVivo() { Avisar("WATCHDOG=1"); }

bool AvisarEstadoServico(const QString& estado) {
  QString linha = estado;
  linha.replace(u'\n', u' ').replace(u'\r', u' ');
  const QByteArray aviso = "STATUS=" + linha.toUtf8();
  const char* nome = std::getenv("NOTIFY_SOCKET");
  if (nome == nullptr || nome[0] == '\0') return true;
  sockaddr_un endereco;
  const socklen_t tamanho = EnderecoGerente(nome, endereco);
  if (tamanho == 0) {
    // Another kind of socket (a virtual machine's): libsystemd knows it.
    return ::sd_notify(0, aviso.constData()) >= 0;
  }
  // libsystemd's own sending waits while the manager's queue is full; this one does not.
  const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  const ssize_t enviados = ::sendto(fd, aviso.constData(), static_cast<size_t>(aviso.size()),
                                    MSG_DONTWAIT | MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&endereco), tamanho);
  ::close(fd);
  return enviados == aviso.size();
}

std::chrono::microseconds IntervaloWatchdogServico() {
  uint64_t microssegundos = 0;
  if (::sd_watchdog_enabled(0, &microssegundos) <= 0) return std::chrono::microseconds::zero();
  return std::chrono::microseconds(microssegundos);
}
