/*
 * Starts a second process with posix_spawnp, its standard input, output and errors bound to given
 * descriptors or to /dev/null and every other descriptor closed, optionally in another folder and
 * with another environment. Completion is found by polling waitpid; Recolhido records the exit
 * code or signal and clears pid_, after which Terminou and Matar return at once. Iniciar first
 * kills and collects any process still held, so one object holds at most one child.
 */
#include "support/processo_teste.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>

#include <cerrno>
#include <chrono>

#include "platform/textos_c.h"

extern char** environ;

namespace {

// A negative descriptor leaves the child's standard stream open on /dev/null with the given mode
// instead.
void Ligar(posix_spawn_file_actions_t& acoes, int fd, int alvo, int modo) {
  if (fd >= 0)
    posix_spawn_file_actions_adddup2(&acoes, fd, alvo);
  else
    posix_spawn_file_actions_addopen(&acoes, alvo, "/dev/null", modo, 0);
}

}  // namespace

bool ProcessoTeste::Iniciar(const QString& programa, const QStringList& argumentos, const LigacoesProcessoTeste& ligacoes) {
  Matar();
  QList<QByteArray> palavras{QFile::encodeName(programa)};
  for (const QString& argumento : argumentos) palavras << argumento.toLocal8Bit();
  TextosC argv(palavras);
  // The environment list is built even when none was given, but it is passed only when one was.
  TextosC envp(ligacoes.ambiente.value_or(QList<QByteArray>()));
  const QByteArray pasta = QFile::encodeName(ligacoes.pasta);

  posix_spawn_file_actions_t acoes;
  posix_spawn_file_actions_init(&acoes);
  Ligar(acoes, ligacoes.entrada, STDIN_FILENO, O_RDONLY);
  Ligar(acoes, ligacoes.saida, STDOUT_FILENO, O_WRONLY);
  Ligar(acoes, ligacoes.erros, STDERR_FILENO, O_WRONLY);
  // Runs after the dup2 actions, so only descriptors 0 to 2 survive into the child.
  posix_spawn_file_actions_addclosefrom_np(&acoes, 3);
  if (!pasta.isEmpty()) posix_spawn_file_actions_addchdir_np(&acoes, pasta.constData());
  pid_t pid = 0;
  const int erro =
      posix_spawnp(&pid, argv.Lista()[0], &acoes, nullptr, argv.Lista(), ligacoes.ambiente ? envp.Lista() : environ);
  posix_spawn_file_actions_destroy(&acoes);
  if (erro != 0) return false;
  pid_ = pid;
  // The previous child's results are cleared only once the new one has started.
  codigo_ = -1;
  sinal_ = 0;
  return true;
}

bool ProcessoTeste::Terminou(int milissegundos) {
  const auto prazo = std::chrono::steady_clock::now() + std::chrono::milliseconds(milissegundos);
  while (pid_ > 0) {
    int status = 0;
    const pid_t r = ::waitpid(pid_, &status, WNOHANG);
    // An interrupted wait is retried without checking the deadline.
    if (r < 0 && errno == EINTR) continue;
    // A collected child, or any waitpid failure other than EINTR, ends the wait; after such a
    // failure pid_ is cleared and the results stay -1 and 0.
    if (r != 0) {
      Recolhido(r, status);
      break;
    }
    // With 0 milliseconds this is reached after one check, so Terminou(0) never sleeps.
    if (std::chrono::steady_clock::now() >= prazo) return false;
    ::usleep(10000);
  }
  return true;
}

void ProcessoTeste::Matar() {
  // Terminou(0) also collects a child that has already exited, so no signal goes to a pid that
  // might be reused.
  if (pid_ <= 0 || Terminou(0)) return;
  ::kill(pid_, SIGKILL);
  int status = 0;
  pid_t r;
  do r = ::waitpid(pid_, &status, 0);
  while (r < 0 && errno == EINTR);
  Recolhido(r, status);
}

void ProcessoTeste::Recolhido(pid_t r, int status) {
  // Only an answer for this pid fills the code or the signal; either way pid_ becomes 0.
  if (r == pid_ && WIFEXITED(status)) codigo_ = WEXITSTATUS(status);
  if (r == pid_ && WIFSIGNALED(status)) sinal_ = WTERMSIG(status);
  pid_ = 0;
}
