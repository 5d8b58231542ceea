/*
 * Runs a child process with its standard input on a socket pair and its output on a pipe, keeping
 * this side's ends in entrada_ and saida_. The constructor waits for the first line, ProximaLinha
 * splits the output into lines through the lido_ buffer, and Escrever feeds the input. Terminar
 * closes the input, so a child that reads until end of file can exit, and then collects its
 * status.
 */
#include "support/outro_processo.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace {

using Relogio = std::chrono::steady_clock;

// Rounded up, so 0.3 ms left waits 1 ms rather than 0; it is 0 once the deadline has passed.
int Restante(Relogio::time_point prazo) {
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(prazo - Relogio::now()).count();
  return ms > 0 ? static_cast<int>(ms) : 0;
}

}  // namespace

OutroProcesso::OutroProcesso(const QString& programa, const QStringList& argumentos,
                             const std::optional<QList<QByteArray>>& ambiente) {
  // Its input is a socket so that writing to it after it ended fails (MSG_NOSIGNAL) rather than
  // raising SIGPIPE in the test.
  int entrada[2], saida[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, entrada) != 0) return;
  if (::pipe2(saida, O_CLOEXEC) != 0) {
    ::close(entrada[0]);
    ::close(entrada[1]);
    return;
  }
  LigacoesProcessoTeste ligacoes;
  ligacoes.ambiente = ambiente;
  ligacoes.entrada = entrada[1];
  ligacoes.saida = saida[1];
  const bool iniciou = processo_.Iniciar(programa, argumentos, ligacoes);
  ::close(entrada[1]);
  ::close(saida[1]);
  entrada_ = entrada[0];
  saida_ = saida[0];
  // When the start fails, primeiraLinha_ stays empty, and the descriptors are still kept for the
  // destructor to close.
  if (iniciou) primeiraLinha_ = ProximaLinha();
}

OutroProcesso::~OutroProcesso() {
  Terminar();  // and the member kills it if it did not end
  if (saida_ >= 0) ::close(saida_);
}

QString OutroProcesso::ProximaLinha(int milissegundos) {
  const auto prazo = Relogio::now() + std::chrono::milliseconds(milissegundos);
  // Reads only until a whole line is buffered; further lines stay in lido_ for later calls.
  while (!lido_.contains('\n') && saida_ >= 0) {
    pollfd vigiado{saida_, POLLIN, 0};
    const int r = ::poll(&vigiado, 1, Restante(prazo));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    char bloco[4096];
    const ssize_t n = ::read(saida_, bloco, sizeof bloco);
    if (n < 0 && errno == EINTR) continue;
    // After end of file saida_ is -1, so later calls only return what is left in lido_.
    if (n <= 0) {
      ::close(saida_);
      saida_ = -1;
      break;
    }
    lido_.append(bloco, n);
  }
  const qsizetype fim = lido_.indexOf('\n');
  // A trailing partial line without '\n' stays buffered, and the call returns empty.
  if (fim < 0) return {};
  const QByteArray linha = lido_.left(fim);
  lido_.remove(0, fim + 1);
  return QString::fromLocal8Bit(linha).trimmed();
}

bool OutroProcesso::Escrever(const QByteArray& bytes) {
  qsizetype feito = 0;
  while (entrada_ >= 0 && feito < bytes.size()) {
    const ssize_t n = ::send(entrada_, bytes.constData() + feito, static_cast<size_t>(bytes.size() - feito), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    feito += n;
  }
  return entrada_ >= 0;
}

int OutroProcesso::Terminar() {
  if (entrada_ >= 0) {
    ::close(entrada_);
    entrada_ = -1;
  }
  if (!processo_.Terminou(5000)) return -1;
  // Signals are reported as shells do: SIGKILL (9) gives 137.
  return processo_.Sinal() != 0 ? 128 + processo_.Sinal() : processo_.Codigo();
}

std::unique_ptr<OutroProcesso> ShellSegurando(const QString& comando) {
  // The echo gives the constructor its first line once the command has run; cat keeps the shell,
  // and whatever it opened with exec, alive until its input closes.
  return std::make_unique<OutroProcesso>(QStringLiteral("/bin/sh"), QStringList{
                           QStringLiteral("-c"), comando + QStringLiteral("; echo pronto; cat >/dev/null")});
}
