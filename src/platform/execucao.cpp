#include "platform/execucao.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/textos_c.h"

extern char** environ;

namespace {

using Relogio = std::chrono::steady_clock;

// A descriptor of ours, closed when the object goes.
class Descritor {
 public:
  Descritor() = default;
  ~Descritor() { Fechar(); }
  Descritor(const Descritor&) = delete;
  Descritor& operator=(const Descritor&) = delete;
  void Tomar(int fd) {
    Fechar();
    fd_ = fd;
  }
  int Fd() const { return fd_; }
  bool Aberto() const { return fd_ >= 0; }
  void Fechar() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

// One way of talking to the child: our end and the end it gets.
struct Canal {
  Descritor nosso;
  Descritor dele;
};

// A pipe the child writes into; our end does not block, its end does.
bool AbrirLeitura(Canal& canal) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return false;
  canal.nosso.Tomar(fds[0]);
  canal.dele.Tomar(fds[1]);
  return ::fcntl(fds[0], F_SETFL, O_NONBLOCK) == 0;
}

// The child's standard input is a socket rather than a pipe: send() with MSG_NOSIGNAL then fails
// with EPIPE when the child closed it early, where a write to a pipe would raise SIGPIPE here.
bool AbrirEscrita(Canal& canal) {
  int fds[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return false;
  canal.nosso.Tomar(fds[0]);
  canal.dele.Tomar(fds[1]);
  return ::shutdown(fds[0], SHUT_RD) == 0 && ::shutdown(fds[1], SHUT_WR) == 0;
}

// Reads what the pipe holds into `destino`, up to `limite` bytes; closes it at its end, on an error
// and at the limit.
void Ler(Descritor& fd, QByteArray& destino, qsizetype limite) {
  char bloco[16384];
  while (fd.Aberto()) {
    if (destino.size() >= limite) {
      fd.Fechar();
      return;
    }
    const ssize_t n = ::read(fd.Fd(), bloco, sizeof bloco);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    if (n <= 0) {
      fd.Fechar();
      return;
    }
    destino.append(bloco, std::min<qsizetype>(n, limite - destino.size()));
  }
}

// Writes what of `bytes` the socket takes now; closes it once all is written (the child's input
// ends) or when the child no longer reads.
void Escrever(Descritor& fd, const QByteArray& bytes, qsizetype& feito) {
  while (fd.Aberto() && feito < bytes.size()) {
    const ssize_t n = ::send(fd.Fd(), bytes.constData() + feito, static_cast<size_t>(bytes.size() - feito),
                             MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    if (n < 0) {
      fd.Fechar();
      return;
    }
    feito += n;
  }
  fd.Fechar();
}

// A descriptor that becomes readable when the child ends; -1 where the system has none (the wait
// then looks at the child every few milliseconds).
int DescritorDoFilho(pid_t pid) {
#ifdef SYS_pidfd_open
  return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
  (void)pid;
  return -1;
#endif
}

int Esperar(pid_t pid, int opcoes, int& status) {
  int r;
  do r = ::waitpid(pid, &status, opcoes);
  while (r < 0 && errno == EINTR);
  return r;
}

void AnotarFim(int status, ResultadoExecucao& resultado) {
  if (WIFEXITED(status)) resultado.codigo = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) resultado.sinal = WTERMSIG(status);
}

// Starts the child with its ends of the channels as its standard descriptors; 0 or the error.
int Iniciar(const PedidoExecucao& pedido, Canal* entrada, Canal& saida, Canal* erros, pid_t& pid) {
  QList<QByteArray> palavras{QFile::encodeName(pedido.programa)};
  for (const QString& argumento : pedido.argumentos) palavras << argumento.toLocal8Bit();
  TextosC argv(palavras);
  TextosC envp(pedido.ambiente.value_or(QList<QByteArray>()));

  posix_spawn_file_actions_t acoes;
  posix_spawn_file_actions_init(&acoes);
  if (entrada)
    posix_spawn_file_actions_adddup2(&acoes, entrada->dele.Fd(), STDIN_FILENO);
  else
    posix_spawn_file_actions_addopen(&acoes, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&acoes, saida.dele.Fd(), STDOUT_FILENO);
  if (pedido.erros == SaidaDeErros::JuntarASaida)
    posix_spawn_file_actions_adddup2(&acoes, saida.dele.Fd(), STDERR_FILENO);
  else if (erros)
    posix_spawn_file_actions_adddup2(&acoes, erros->dele.Fd(), STDERR_FILENO);
  else
    posix_spawn_file_actions_addopen(&acoes, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclosefrom_np(&acoes, 3);

  // The calling thread may block signals it leaves to another; the child starts with none blocked
  // and with SIGPIPE at its default, whatever this program does with it.
  posix_spawnattr_t atributos;
  posix_spawnattr_init(&atributos);
  sigset_t nenhum, pipe;
  sigemptyset(&nenhum);
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  posix_spawnattr_setsigmask(&atributos, &nenhum);
  posix_spawnattr_setsigdefault(&atributos, &pipe);
  posix_spawnattr_setflags(&atributos, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  const int erro = posix_spawnp(&pid, argv.Lista()[0], &acoes, &atributos, argv.Lista(),
                                pedido.ambiente ? envp.Lista() : environ);
  posix_spawnattr_destroy(&atributos);
  posix_spawn_file_actions_destroy(&acoes);
  return erro;
}

}  // namespace

ResultadoExecucao ExecutarAteOFim(const PedidoExecucao& pedido) {
  ResultadoExecucao resultado;
  const auto prazo = Relogio::now() + std::chrono::milliseconds(pedido.tempoLimiteMs);
  Canal entrada, saida, erros;
  const bool comEntrada = pedido.entrada.has_value();
  const bool errosApart = pedido.erros == SaidaDeErros::Separar;
  if ((comEntrada && !AbrirEscrita(entrada)) || !AbrirLeitura(saida) || (errosApart && !AbrirLeitura(erros))) {
    resultado.erroInicio = QString::fromLocal8Bit(std::strerror(errno));
    return resultado;
  }
  pid_t pid = 0;
  const int erro = Iniciar(pedido, comEntrada ? &entrada : nullptr, saida, errosApart ? &erros : nullptr, pid);
  if (erro != 0) {
    resultado.erroInicio = QString::fromLocal8Bit(std::strerror(erro));
    return resultado;
  }
  resultado.iniciou = true;
  entrada.dele.Fechar();
  saida.dele.Fechar();
  erros.dele.Fechar();
  Descritor fim;
  fim.Tomar(DescritorDoFilho(pid));

  const QByteArray textoEntrada = pedido.entrada.value_or(QByteArray());
  qsizetype escrito = 0;
  if (entrada.nosso.Aberto()) Escrever(entrada.nosso, textoEntrada, escrito);
  int status = 0;
  int recolhido = 0;  // the child's id once waited for, -1 when it cannot be (someone else took it)
  while (recolhido == 0) {
    const auto restante = std::chrono::ceil<std::chrono::milliseconds>(prazo - Relogio::now()).count();
    if (restante <= 0) break;
    pollfd vigiados[4];
    nfds_t n = 0;
    Descritor* donos[4];
    short eventos[4];
    for (auto [fd, evento] : {std::pair{&saida.nosso, POLLIN}, std::pair{&erros.nosso, POLLIN},
                              std::pair{&entrada.nosso, POLLOUT}, std::pair{&fim, POLLIN}}) {
      if (!fd->Aberto()) continue;
      donos[n] = fd;
      eventos[n] = static_cast<short>(evento);
      vigiados[n++] = pollfd{fd->Fd(), static_cast<short>(evento), 0};
    }
    const int espera = fim.Aberto() ? static_cast<int>(std::min<long long>(restante, 1 << 30))
                                    : static_cast<int>(std::min<long long>(restante, 10));
    if (::poll(vigiados, n, espera) < 0 && errno != EINTR) break;
    for (nfds_t i = 0; i < n; ++i) {
      if (vigiados[i].revents == 0 || donos[i] == &fim) continue;
      if (eventos[i] == POLLOUT)
        Escrever(entrada.nosso, textoEntrada, escrito);
      else
        Ler(*donos[i], donos[i] == &saida.nosso ? resultado.saida : resultado.erros, pedido.limiteSaida);
    }
    recolhido = Esperar(pid, WNOHANG, status);
  }

  if (recolhido != 0) {
    // What it wrote before it ended is in the pipes still.
    Ler(saida.nosso, resultado.saida, pedido.limiteSaida);
    Ler(erros.nosso, resultado.erros, pedido.limiteSaida);
    resultado.terminou = true;
  } else {
    ::kill(pid, SIGKILL);
    recolhido = Esperar(pid, 0, status);
  }
  if (recolhido == pid) AnotarFim(status, resultado);
  return resultado;
}
