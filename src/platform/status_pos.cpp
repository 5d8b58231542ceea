/*
 * Reads a POS printer's four real-time status bytes over TCP or a serial line, under one deadline
 * for the whole read. LerStatusImpressora opens the port, either through ConectarTcp or as a
 * raw-mode terminal line. It sends DLE EOT n for n from 1 to 4 through Enviar and reads each
 * answer with LerByte, both of which wait in Aguardar. The bytes then go to InterpretarStatusPos.
 * fd_ holds the descriptor only during a read; a serial line gets its settings back before the
 * descriptor is closed.
 */
#include "platform/status_pos.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <utility>

#include "platform/destino_porta.h"
#include "platform/erro_entrada_saida.h"

namespace {

using Relogio = std::chrono::steady_clock;

// A dead printer costs at most this much, whatever way it fails.
constexpr auto kPrazoLeitura = std::chrono::milliseconds(800);
constexpr auto kPrazoConexao = std::chrono::milliseconds(500);
constexpr int kPortaPadrao = 9100;

int MsAte(Relogio::time_point limite) {
  const auto resta = std::chrono::duration_cast<std::chrono::milliseconds>(limite - Relogio::now()).count();
  // Clamped at 0, so a deadline already past makes poll return at once; a negative time-out would
  // make it wait without limit.
  return resta > 0 ? static_cast<int>(resta) : 0;
}

// Waits for the descriptor to be ready for `eventos` until `limite`; false when the time is up.
bool Aguardar(int fd, short eventos, Relogio::time_point limite) {
  for (;;) {
    pollfd p{fd, eventos, 0};
    // The remaining time is computed again on each pass, so retries after EINTR never extend the
    // deadline.
    const int n = ::poll(&p, 1, MsAte(limite));
    if (n > 0) return true;
    if (n == 0) return false;
    if (errno != EINTR) ErroDoSistema(errno);
  }
}

int ConectarTcp(const QString& endereco, Relogio::time_point limite) {
  // The greedy host part splits at the last ':' or '_' that is followed only by digits:
  // "printer:9101" gives port 9101, while "printer" keeps 9100.
  static const QRegularExpression comPorta(QStringLiteral("^(.+)[:_]([0-9]+)$"));
  QString host = endereco;
  int porta = kPortaPadrao;
  if (const auto m = comPorta.match(endereco); m.hasMatch()) {
    host = m.captured(1);
    porta = m.captured(2).toInt();
  }
  addrinfo dica{};
  dica.ai_family = AF_UNSPEC;
  dica.ai_socktype = SOCK_STREAM;
  addrinfo* enderecos = nullptr;
  if (const int erro = ::getaddrinfo(host.toUtf8().constData(), QByteArray::number(porta).constData(), &dica, &enderecos);
      erro != 0) {
    throw ErroEntradaSaida(QString::fromLocal8Bit(::gai_strerror(erro)));
  }
  // Computed once, so all the addresses together get at most 500 ms of connecting, and never past
  // the read's deadline.
  const auto limiteConexao = std::min(limite, Relogio::now() + kPrazoConexao);
  int ultimoErro = ETIMEDOUT;
  int fd = -1;
  for (addrinfo* a = enderecos; a && fd < 0; a = a->ai_next) {
    fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) {
      ultimoErro = errno;
      continue;
    }
    // The socket is non-blocking. EINPROGRESS means the connection is still going on, and SO_ERROR
    // gives its outcome once the socket is writable; if it does not become writable in time, the
    // error stays ETIMEDOUT.
    int erro = ::connect(fd, a->ai_addr, a->ai_addrlen) == 0 ? 0 : errno;
    if (erro == EINPROGRESS) {
      erro = ETIMEDOUT;
      if (Aguardar(fd, POLLOUT, limiteConexao)) {
        socklen_t tamanho = sizeof erro;
        ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &erro, &tamanho);
      }
    }
    // A failed address closes its socket and sets fd back to -1, so the loop tries the next
    // address.
    if (erro != 0) {
      ultimoErro = erro;
      ::close(std::exchange(fd, -1));
    }
  }
  ::freeaddrinfo(enderecos);
  if (fd < 0) ErroDoSistema(ultimoErro);
  return fd;
}

// True when the port names a serial line to try; `caminho` is its device.
bool PortaSerial(const QString& porta, QString& caminho) {
  static const QRegularExpression com(QStringLiteral("^COM[0-9]+$"), QRegularExpression::CaseInsensitiveOption);
  const QString texto = porta.trimmed();
  if (!com.match(texto).hasMatch() && !texto.startsWith(u'/')) return false;
  const DestinoPorta destino = DestinoDaPorta(texto);
  caminho = destino.caminho;
  return destino.tipo == DestinoPorta::Tipo::Caminho;
}

void Enviar(int fd, const char* bytes, size_t tamanho, Relogio::time_point limite) {
  while (tamanho > 0) {
    const ssize_t n = ::write(fd, bytes, tamanho);
    if (n < 0) {
      if (errno == EINTR) continue;
      // EAGAIN means the send buffer is full; the wait uses the same deadline as the whole read.
      if (errno != EAGAIN) ErroDoSistema(errno);
      if (!Aguardar(fd, POLLOUT, limite)) throw ErroEntradaSaida(QStringLiteral("A impressora não respondeu"));
      continue;
    }
    bytes += n;
    tamanho -= static_cast<size_t>(n);
  }
}

std::uint8_t LerByte(int fd, Relogio::time_point limite) {
  for (;;) {
    if (!Aguardar(fd, POLLIN, limite)) throw ErroEntradaSaida(QStringLiteral("A impressora não respondeu"));
    std::uint8_t byte = 0;
    const ssize_t n = ::read(fd, &byte, 1);
    if (n == 1) return byte;
    // A read of zero bytes is end of stream: the other side closed.
    if (n == 0) throw ErroEntradaSaida(QStringLiteral("A impressora fechou a conexão"));
    if (errno != EINTR && errno != EAGAIN) ErroDoSistema(errno);
  }
}

// Bits 1 and 4 set, bits 0 and 7 clear: the fixed bits of every real-time status byte.
bool ByteDeStatus(std::uint8_t b) { return (b & 0x93) == 0x12; }

}  // namespace

QString NomeStatusPos(StatusPos status) {
  switch (status) {
    case StatusPos::stErro: return QStringLiteral("stErro");
    case StatusPos::stNaoSerial: return QStringLiteral("stNaoSerial");
    case StatusPos::stPoucoPapel: return QStringLiteral("stPoucoPapel");
    case StatusPos::stSemPapel: return QStringLiteral("stSemPapel");
    case StatusPos::stGavetaAberta: return QStringLiteral("stGavetaAberta");
    case StatusPos::stImprimindo: return QStringLiteral("stImprimindo");
    case StatusPos::stOffLine: return QStringLiteral("stOffLine");
    case StatusPos::stTampaAberta: return QStringLiteral("stTampaAberta");
  }
  // Empty for a value outside the enumeration.
  return {};
}

ConjuntoStatusPos InterpretarStatusPos(const std::uint8_t (&bytes)[4]) {
  // The bytes are in request order, n = 1 to 4. stErro and stSemPapel can each come from two
  // bytes, and stImprimindo and stNaoSerial are never set here.
  const auto [impressora, offline, erro, papel] = bytes;
  ConjuntoStatusPos s;
  if (impressora & 0x04) s.Incluir(StatusPos::stGavetaAberta);
  if (impressora & 0x08) s.Incluir(StatusPos::stOffLine);
  if (offline & 0x04) s.Incluir(StatusPos::stTampaAberta);
  if (offline & 0x20) s.Incluir(StatusPos::stSemPapel);
  if (offline & 0x40) s.Incluir(StatusPos::stErro);
  if (erro & 0x68) s.Incluir(StatusPos::stErro);
  if (papel & 0x0C) s.Incluir(StatusPos::stPoucoPapel);
  if (papel & 0x60) s.Incluir(StatusPos::stSemPapel);
  return s;
}

ConjuntoStatusPos LeitorStatusPos::LerStatusImpressora() {
  // Closes any descriptor a previous read left open before opening a new one.
  Desativar();
  const auto limite = Relogio::now() + kPrazoLeitura;
  termios anterior{};
  bool linhaSerial = false;
  QString caminho;
  if (porta_.startsWith(QStringLiteral("TCP:"), Qt::CaseInsensitive)) {
    fd_ = ConectarTcp(porta_.mid(4).trimmed(), limite);
  } else if (PortaSerial(porta_, caminho)) {
    fd_ = ::open(caminho.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) ErroDoSistema(errno);
    // A device that gives no terminal settings is not a serial line, so the answer is stNaoSerial,
    // after closing it.
    if (::tcgetattr(fd_, &anterior) != 0) {
      Desativar();
      ConjuntoStatusPos s;
      s.Incluir(StatusPos::stNaoSerial);
      return s;
    }
    // Raw bytes both ways for the exchange; the line's own settings come back afterwards.
    termios cru = anterior;
    ::cfmakeraw(&cru);
    // CLOCAL ignores the modem control lines, and CREAD turns the receiver on.
    cru.c_cflag |= CLOCAL | CREAD;
    ::tcsetattr(fd_, TCSANOW, &cru);
    ::tcflush(fd_, TCIFLUSH);
    linhaSerial = true;
  } else {
    ConjuntoStatusPos s;
    s.Incluir(StatusPos::stNaoSerial);
    return s;
  }
  std::uint8_t bytes[4] = {};
  try {
    for (int n = 1; n <= 4; ++n) {
      const char pedido[3] = {0x10, 0x04, static_cast<char>(n)};
      Enviar(fd_, pedido, sizeof pedido, limite);
      bytes[n - 1] = LerByte(fd_, limite);
      // Each answer is checked before the next request, so a wrong byte stops the exchange at
      // once.
      if (!ByteDeStatus(bytes[n - 1])) throw ErroEntradaSaida(QStringLiteral("Resposta inválida da impressora"));
    }
  } catch (...) {
    // The line's settings go back before the descriptor is closed, and the exception is rethrown
    // unchanged.
    if (linhaSerial) ::tcsetattr(fd_, TCSANOW, &anterior);
    Desativar();
    throw;
  }
  if (linhaSerial) ::tcsetattr(fd_, TCSANOW, &anterior);
  Desativar();
  return InterpretarStatusPos(bytes);
}

void LeitorStatusPos::Desativar() {
  // std::exchange leaves fd_ at -1, so the destructor never closes the same descriptor a second
  // time.
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
}
