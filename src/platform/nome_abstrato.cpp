/*
 * Finds the user of a listening abstract-namespace Unix socket by asking the kernel's socket
 * diagnostics (netlink sock_diag) for a dump of every listening AF_UNIX socket with its name and
 * uid. Each reply message's attributes are walked; a socket whose name attribute equals the wanted
 * name and that carries a uid gives the answer. The diagnostics socket is closed on every path
 * after it opens; failing to open or send gives none, and a receive that fails or returns nothing
 * ends the scan with whatever was matched before.
 */
#include "platform/nome_abstrato.h"

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <linux/sock_diag.h>
#include <linux/unix_diag.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QFile>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace {

constexpr uint32_t kEscutando = 1u << 10;  // the state of a listening socket (TCP_LISTEN)

// A socket's name attribute names `nome` in the abstract namespace: a zero byte, the name, and
// nothing but zero bytes after it.
bool MesmoNomeAbstrato(const char* dados, size_t tamanho, const QByteArray& nome) {
  // For the name "app", the data "\0app" and "\0app\0\0" match, while "\0apps" and a path name
  // such as "/tmp/app", whose first byte is not zero, do not.
  const auto tamanhoNome = static_cast<size_t>(nome.size());
  if (tamanho < 1 + tamanhoNome || dados[0] != '\0' || std::memcmp(dados + 1, nome.constData(), tamanhoNome) != 0)
    return false;
  for (size_t i = 1 + tamanhoNome; i < tamanho; ++i)
    if (dados[i] != '\0') return false;
  return true;
}

}  // namespace

std::optional<uid_t> UsuarioQueEscuta(const QString& nome) {
  const QByteArray procurado = QFile::encodeName(nome);
  const int diagnostico = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
  if (diagnostico < 0) return std::nullopt;
  struct {
    nlmsghdr cabecalho;
    unix_diag_req pedido;
  } mensagem{};
  // The request is the netlink header directly followed by unix_diag_req, and nlmsg_len covers
  // both.
  mensagem.cabecalho.nlmsg_len = sizeof mensagem;
  mensagem.cabecalho.nlmsg_type = SOCK_DIAG_BY_FAMILY;
  // NLM_F_DUMP asks for every socket in the listed states, not for one socket by inode.
  mensagem.cabecalho.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
  mensagem.pedido.sdiag_family = AF_UNIX;
  mensagem.pedido.udiag_states = kEscutando;
  mensagem.pedido.udiag_show = UDIAG_SHOW_NAME | UDIAG_SHOW_UID;
  // A zeroed netlink address with no port id addresses the kernel.
  sockaddr_nl sistema{};
  sistema.nl_family = AF_NETLINK;
  if (::sendto(diagnostico, &mensagem, sizeof mensagem, 0, reinterpret_cast<const sockaddr*>(&sistema), sizeof sistema) !=
      static_cast<ssize_t>(sizeof mensagem)) {
    ::close(diagnostico);
    return std::nullopt;
  }
  std::optional<uid_t> usuario;
  // Aligned so its start can be read as an nlmsghdr; a dump may take several receives, and the
  // loop stops at NLMSG_DONE, NLMSG_ERROR or a receive that yields no data.
  alignas(nlmsghdr) char resposta[32768];
  for (bool fim = false; !fim;) {
    ssize_t lidos = ::recv(diagnostico, resposta, sizeof resposta, 0);
    if (lidos < 0 && errno == EINTR) continue;
    if (lidos <= 0) break;
    int resto = static_cast<int>(lidos);
    for (auto* parte = reinterpret_cast<nlmsghdr*>(resposta); NLMSG_OK(parte, resto); parte = NLMSG_NEXT(parte, resto)) {
      if (parte->nlmsg_type == NLMSG_DONE || parte->nlmsg_type == NLMSG_ERROR) {
        fim = true;
        break;
      }
      // Messages too short to hold a unix_diag_msg are skipped rather than read past their end.
      if (parte->nlmsg_type != SOCK_DIAG_BY_FAMILY || parte->nlmsg_len < NLMSG_LENGTH(sizeof(unix_diag_msg))) continue;
      auto* socket = static_cast<unix_diag_msg*>(NLMSG_DATA(parte));
      // The attributes follow the unix_diag_msg, and their length is whatever of the message is
      // left after it.
      int atributos = static_cast<int>(parte->nlmsg_len - NLMSG_LENGTH(sizeof *socket));
      bool mesmoNome = false;
      std::optional<uid_t> dono;
      for (auto* atributo = reinterpret_cast<rtattr*>(socket + 1); RTA_OK(atributo, atributos);
           atributo = RTA_NEXT(atributo, atributos)) {
        const auto* dados = static_cast<const char*>(RTA_DATA(atributo));
        const auto tamanho = static_cast<size_t>(RTA_PAYLOAD(atributo));
        if (atributo->rta_type == UNIX_DIAG_NAME) {
          mesmoNome = MesmoNomeAbstrato(dados, tamanho, procurado);
        } else if (atributo->rta_type == UNIX_DIAG_UID && tamanho >= sizeof(uint32_t)) {
          uint32_t valor = 0;
          std::memcpy(&valor, dados, sizeof valor);
          dono = static_cast<uid_t>(valor);
        }
      }
      // Both the name and the uid are needed; when several sockets match, the last one seen is
      // kept.
      if (mesmoNome && dono) usuario = dono;
    }
  }
  ::close(diagnostico);
  return usuario;
}
