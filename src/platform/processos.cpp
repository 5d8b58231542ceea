/*
 * Process helpers built on /proc and posix_spawn: finding processes by name, reading another
 * process's owner and environment, starting a shell command in a session of its own, and killing,
 * waiting for or reaping it. From IniciarComando until AguardarProcesso collects it (or
 * FecharProcesso finds it already gone), a started pid stays in iniciados, and EncerrarProcesso
 * uses that record to kill a started command's whole process group. Every access to the set holds
 * mutexIniciados.
 */
#include "platform/processos.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QByteArrayList>
#include <QFileInfo>

#include <cerrno>
#include <mutex>
#include <set>
#include <thread>

#include "platform/textos_c.h"

extern char** environ;

namespace {

// The suffix is matched without case, so "App.EXE" becomes "App".
QString SemExe(const QString& nome) {
  return nome.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive) ? nome.chopped(4) : nome;
}

QString LerTexto(const QString& caminho) {
  QFile arquivo(caminho);
  return arquivo.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(arquivo.readAll()) : QString();
}

// Three candidate names: the kernel's short command name, the file name of the executable link's
// target, and the file name of the first argument; any of them is empty when unreadable.
QStringList NomesDoProcesso(const QString& pid) {
  const QString pasta = QStringLiteral("/proc/") + pid;
  QStringList nomes;
  nomes << LerTexto(pasta + QStringLiteral("/comm")).trimmed();
  QString executavel = QFile::symLinkTarget(pasta + QStringLiteral("/exe"));
  // The kernel appends " (deleted)" to the link target of a removed executable; 10 is that
  // suffix's length.
  if (executavel.endsWith(QStringLiteral(" (deleted)"))) executavel.chop(10);
  nomes << QFileInfo(executavel).fileName();
  const QString argumentos = LerTexto(pasta + QStringLiteral("/cmdline"));
  // Arguments are NUL-separated; with no NUL, indexOf gives -1 and left(-1) keeps the whole text.
  nomes << QFileInfo(argumentos.left(argumentos.indexOf(QChar(0)))).fileName();
  return nomes;
}

// The processes IniciarComando started and nobody has waited for yet. Each leads a session and a
// process group of its own, which holds the command the shell runs. Never destroyed: a detached
// reaper (FecharProcesso) may still use them while the program's statics go at its end.
std::mutex& mutexIniciados = *new std::mutex;
std::set<IdProcesso>& iniciados = *new std::set<IdProcesso>;

bool FoiIniciado(IdProcesso processo) {
  std::lock_guard<std::mutex> trava(mutexIniciados);
  return iniciados.count(processo) > 0;
}

}  // namespace

QList<IdProcesso> ProcessosDeNome(const QString& nome) {
  const QString procurado = SemExe(nome);
  QList<IdProcesso> encontrados;
  if (procurado.isEmpty()) return encontrados;
  // Only entries whose names are numbers are processes; the rest are skipped.
  for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    bool numero = false;
    const IdProcesso id = pid.toInt(&numero);
    if (!numero) continue;
    for (const QString& candidato : NomesDoProcesso(pid)) {
      // A process is listed once even when several of its names match.
      if (SemExe(candidato).compare(procurado, Qt::CaseInsensitive) == 0) {
        encontrados << id;
        break;
      }
    }
  }
  return encontrados;
}

bool ProcessoDoMesmoUsuario(IdProcesso processo) {
  struct stat dados {};
  const QByteArray pasta = "/proc/" + QByteArray::number(processo);
  // The owner of the /proc entry is compared with the real user id; a process that has gone gives
  // false.
  return ::stat(pasta.constData(), &dados) == 0 && dados.st_uid == ::getuid();
}

QString AmbienteDoProcesso(IdProcesso processo, const QString& variavel) {
  QFile arquivo(QStringLiteral("/proc/%1/environ").arg(processo));
  if (!arquivo.open(QIODevice::ReadOnly)) return QString();
  // The prefix ends in '=', so looking up "PATH" does not match "PATHEXT=..."; a missing variable
  // and an empty value both give an empty string.
  const QByteArray prefixo = variavel.toLocal8Bit() + '=';
  for (const QByteArray& entrada : arquivo.readAll().split('\0')) {
    if (entrada.startsWith(prefixo)) return QString::fromLocal8Bit(entrada.mid(prefixo.size()));
  }
  return QString();
}

bool EncerrarProcesso(IdProcesso processo) {
  // Zero and negative ids are refused, since kill would read them as whole process groups or every
  // process.
  if (processo <= 0) return false;
  // A started command runs as a child of its shell: ending the shell alone would leave it running.
  if (FoiIniciado(processo) && ::kill(-processo, SIGKILL) == 0) return true;
  return ::kill(processo, SIGKILL) == 0;
}

QString AspasShell(const QString& texto) {
  // "it's" becomes 'it'\''s': the quote closes, an escaped quote follows, and the quote reopens.
  return u'\'' + QString(texto).replace(u'\'', QStringLiteral("'\\''")) + u'\'';
}

QList<QByteArray> AmbienteSemSegredos() {
  static const QByteArrayList kSegredos{"QUORIN_DB_PASSWORD", "QUORIN_SQL_KEY", "ISC_PASSWORD"};
  QList<QByteArray> ambiente;
  for (char** entrada = environ; entrada && *entrada; ++entrada) {
    const QByteArray texto(*entrada);
    const qsizetype igual = texto.indexOf('=');
    // An entry without '=' is compared as a whole against the secret names.
    if (!kSegredos.contains(igual < 0 ? texto : texto.left(igual))) ambiente << texto;
  }
  return ambiente;
}

IdProcesso IniciarComando(const QString& comando) {
  const QByteArray texto = comando.toLocal8Bit();
  // Writable arrays, because posix_spawn takes its arguments as char* const*.
  char sh[] = "sh";
  char opcao[] = "-c";
  char* argumentos[] = {sh, opcao, const_cast<char*>(texto.constData()), nullptr};
  TextosC variaveis(AmbienteSemSegredos());
  posix_spawn_file_actions_t acoes;
  posix_spawnattr_t atributos;
  posix_spawn_file_actions_init(&acoes);
  // In the child every descriptor from 3 up is closed, so only standard input, output and error
  // reach it.
  posix_spawn_file_actions_addclosefrom_np(&acoes, 3);
  posix_spawnattr_init(&atributos);
  // POSIX_SPAWN_SETSID makes the child lead a new session and process group, which is what lets
  // EncerrarProcesso kill the group.
  posix_spawnattr_setflags(&atributos, POSIX_SPAWN_SETSID);
  pid_t pid = 0;
  const int erro = posix_spawn(&pid, "/bin/sh", &acoes, &atributos, argumentos, variaveis.Lista());
  posix_spawnattr_destroy(&atributos);
  posix_spawn_file_actions_destroy(&acoes);
  // 0 reports a failed start; a spawned child never has pid 0.
  if (erro != 0) return 0;
  std::lock_guard<std::mutex> trava(mutexIniciados);
  iniciados.insert(pid);
  return pid;
}

quint32 AguardarProcesso(IdProcesso processo) {
  int status = 0;
  pid_t r;
  do r = ::waitpid(processo, &status, 0);
  while (r < 0 && errno == EINTR);
  // A pid that is not a child or was already collected gives 0, the same as an exit code of 0.
  if (r != processo) return 0;
  {
    std::lock_guard<std::mutex> trava(mutexIniciados);
    iniciados.erase(processo);
  }
  if (WIFEXITED(status)) return static_cast<quint32>(WEXITSTATUS(status));
  // A death by signal reads as 128 plus its number, as shells report it: SIGKILL gives 137.
  if (WIFSIGNALED(status)) return 128u + static_cast<quint32>(WTERMSIG(status));
  return 0;
}

void FecharProcesso(IdProcesso processo) {
  if (processo <= 0) return;
  // WNOHANG gives 0 only while the child still runs; a finished child is collected by this call
  // itself, and -1 comes for a pid that is not a child.
  if (::waitpid(processo, nullptr, WNOHANG) != 0) {  // already collected, or not ours
    std::lock_guard<std::mutex> trava(mutexIniciados);
    iniciados.erase(processo);
    return;
  }
  // A still-running child is handed to a detached thread that blocks in AguardarProcesso, which
  // also takes it out of the set.
  std::thread([processo] { AguardarProcesso(processo); }).detach();
}
