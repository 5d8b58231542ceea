#include "platform/arquivo_porta.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <thread>
#include <utility>

#include "platform/destino_porta.h"
#include "platform/erro_entrada_saida.h"
#include "platform/espera_sem_trava.h"
#include "platform/trabalho_cups.h"
#include "platform/win1252.h"

namespace {

constexpr std::chrono::milliseconds kLimitePadrao{10000};
std::atomic<std::chrono::milliseconds::rep> limiteSemProgresso{0};

// A file is created when missing; a device never is, so a missing device fails the open instead
// of leaving a plain file in /dev. The open does not wait for a serial line's carrier, and the
// descriptor stays non-blocking, so that a write can give up on a printer that takes nothing.
int AbrirCaminho(const DestinoPorta& destino) {
  int flags = O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
  if (!destino.dispositivo) flags |= O_CREAT | O_TRUNC;
  const QByteArray caminho = destino.caminho.toLocal8Bit();
  const int fd = ::open(caminho.constData(), flags, 0666);
  if (fd < 0) ErroDoSistema(errno);
  termios modo{};
  if (::tcgetattr(fd, &modo) == 0) {
    // A terminal line keeps its speed and framing but passes the bytes as they are.
    modo.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    modo.c_cflag |= CLOCAL;
    ::tcsetattr(fd, TCSANOW, &modo);
  }
  return fd;
}

// Writes all the bytes, waiting while the device takes none, up to the limit without progress.
// Bytes a terminal line still holds when the limit runs out are dropped, so that closing the line
// does not wait for them either.
void EscreverComLimite(int fd, const QByteArray& bytes) {
  using Relogio = std::chrono::steady_clock;
  const auto limite = LimiteSemProgressoPorta();
  auto ultimoProgresso = Relogio::now();
  bool esperou = false;
  qsizetype enviados = 0;
  while (enviados < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.constData() + enviados, static_cast<size_t>(bytes.size() - enviados));
    if (n > 0) {
      enviados += n;
      ultimoProgresso = Relogio::now();
      esperou = false;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) ErroDoSistema(errno);
    const auto restante = std::chrono::duration_cast<std::chrono::milliseconds>(limite - (Relogio::now() - ultimoProgresso));
    if (restante.count() <= 0) {
      ::tcflush(fd, TCOFLUSH);
      ErroDoSistema(ETIMEDOUT);
    }
    // A device without readiness signalling answers "ready" at once: it is then asked again after
    // a short while instead of in a tight loop.
    if (esperou) std::this_thread::sleep_for(std::min(restante, std::chrono::milliseconds(10)));
    pollfd p{fd, POLLOUT, 0};
    if (::poll(&p, 1, static_cast<int>(restante.count())) < 0 && errno != EINTR) ErroDoSistema(errno);
    esperou = true;
  }
}

}  // namespace

std::chrono::milliseconds LimiteSemProgressoPorta() {
  const auto valor = limiteSemProgresso.load();
  return valor > 0 ? std::chrono::milliseconds(valor) : kLimitePadrao;
}

void DefinirLimiteSemProgressoPorta(std::chrono::milliseconds limite) { limiteSemProgresso.store(limite.count()); }

ArquivoPorta::ArquivoPorta() = default;

ArquivoPorta::~ArquivoPorta() {
  try {
    Fechar();
  } catch (const ErroEntradaSaida&) {
  }
}

bool ArquivoPorta::Aberto() const { return fd_ >= 0 || trabalho_ != nullptr || memoria_; }

void ArquivoPorta::AbrirNaMemoria() {
  Fechar();
  memoria_ = true;
  pecas_.clear();
}

QList<QByteArray> ArquivoPorta::TomarPecas() {
  Fechar();
  return std::exchange(pecas_, {});
}

void ArquivoPorta::EscreverPecas(const QList<QByteArray>& pecas) {
  for (const QByteArray& peca : pecas) {
    if (!Aberto()) throw ErroEntradaSaida(QStringLiteral("Arquivo não aberto"));
    buffer_ += peca;
    Descarregar();
  }
}

void ArquivoPorta::Abandonar() noexcept {
  buffer_.clear();
  memoria_ = false;
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
  if (trabalho_) {
    const std::unique_ptr<TrabalhoCups> trabalho = std::move(trabalho_);
    EsperaForaDaTrava fora;
    trabalho->Cancelar();
  }
}

void ArquivoPorta::Abrir(const QString& porta) {
  EsperaForaDaTrava fora;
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
  if (memoria_) {
    if (!bytes.isEmpty()) pecas_ << bytes;
    return;
  }
  EnviarTudo(bytes);
}

void ArquivoPorta::Fechar() {
  if (!Aberto()) return;
  if (memoria_) {
    if (!buffer_.isEmpty()) pecas_ << std::exchange(buffer_, QByteArray());
    memoria_ = false;
    return;
  }
  EsperaForaDaTrava fora;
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
  EsperaForaDaTrava fora;
  if (trabalho_) {
    trabalho_->Enviar(bytes);
    return;
  }
  EscreverComLimite(fd_, bytes);
}
