#include "platform/arquivo_porta.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/destino_porta.h"
#include "platform/erro_entrada_saida.h"
#include "platform/trabalho_cups.h"
#include "platform/win1252.h"

namespace {

[[noreturn]] void ErroDoSistema(int erro) { throw ErroEntradaSaida(QString::fromLocal8Bit(std::strerror(erro))); }

// A file is created when missing; a device never is, so a missing device fails the open instead
// of leaving a plain file in /dev. The open does not wait for a serial line's carrier.
int AbrirCaminho(const DestinoPorta& destino) {
  int flags = O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
  if (!destino.dispositivo) flags |= O_CREAT | O_TRUNC;
  const QByteArray caminho = destino.caminho.toLocal8Bit();
  const int fd = ::open(caminho.constData(), flags, 0666);
  if (fd < 0) ErroDoSistema(errno);
  const int atuais = ::fcntl(fd, F_GETFL);
  if (atuais < 0 || ::fcntl(fd, F_SETFL, atuais & ~O_NONBLOCK) < 0) {
    const int erro = errno;
    ::close(fd);
    ErroDoSistema(erro);
  }
  termios modo{};
  if (::tcgetattr(fd, &modo) == 0) {
    // A terminal line keeps its speed and framing but passes the bytes as they are.
    modo.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    modo.c_cflag |= CLOCAL;
    ::tcsetattr(fd, TCSANOW, &modo);
  }
  return fd;
}

}  // namespace

ArquivoPorta::ArquivoPorta() = default;

ArquivoPorta::~ArquivoPorta() {
  try {
    Fechar();
  } catch (const ErroEntradaSaida&) {
  }
}

bool ArquivoPorta::Aberto() const { return fd_ >= 0 || trabalho_ != nullptr; }

void ArquivoPorta::Abrir(const QString& porta) {
  Fechar();
  const DestinoPorta destino = DestinoDaPorta(porta);
  if (destino.tipo == DestinoPorta::Tipo::Fila) {
    auto trabalho = std::make_unique<TrabalhoCups>();
    trabalho->Iniciar(destino.host, destino.fila, QStringLiteral("GerenciadorQuorinMobile"));
    trabalho_ = std::move(trabalho);
  } else {
    fd_ = AbrirCaminho(destino);
  }
}

void ArquivoPorta::Escrever(const QString& texto) {
  if (!Aberto()) throw ErroEntradaSaida(QStringLiteral("Arquivo não aberto"));
  buffer_ += ParaAnsi(texto);
}

void ArquivoPorta::Descarregar() {
  if (!Aberto()) throw ErroEntradaSaida(QStringLiteral("Arquivo não aberto"));
  const QByteArray bytes = std::exchange(buffer_, QByteArray());
  EnviarTudo(bytes);
}

void ArquivoPorta::Fechar() {
  if (!Aberto()) return;
  QByteArray resto = std::exchange(buffer_, QByteArray());
  try {
    EnviarTudo(resto);
  } catch (...) {
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
    trabalho_.reset();
    throw;
  }
  if (trabalho_) {
    const std::unique_ptr<TrabalhoCups> trabalho = std::move(trabalho_);
    trabalho->Terminar();
  } else if (::close(std::exchange(fd_, -1)) != 0) {
    ErroDoSistema(errno);
  }
}

void ArquivoPorta::EnviarTudo(const QByteArray& bytes) {
  if (bytes.isEmpty()) return;
  if (trabalho_) {
    trabalho_->Enviar(bytes);
    return;
  }
  qsizetype enviados = 0;
  while (enviados < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.constData() + enviados, static_cast<size_t>(bytes.size() - enviados));
    if (n < 0) {
      if (errno == EINTR) continue;
      ErroDoSistema(errno);
    }
    enviados += n;
  }
}
