// The in-use check of request files with a few hundred processes running, as on a busy point-of-sale
// server: the time per file through a read lease (the service as the files' owner, or with the
// capability CAP_LEASE), and through the look at the open descriptors in /proc that stands in for
// the lease where none can be taken: as a user of its own without CAP_LEASE (only its own
// processes can be looked at), and as root without CAP_LEASE (every process is looked at). Starts
// its own sleeping processes, each holding a few descriptors. Run it as root for all four figures.
//   bench_em_uso [processes]   (300 by default)
#include <fcntl.h>
#include <linux/capability.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "maquina.h"
#include "platform/compartilhamento.h"

namespace {

constexpr int kRodadas = 200;

std::vector<pid_t> IniciarProcessos(int quantidade) {
  std::vector<pid_t> filhos;
  for (int i = 0; i < quantidade; ++i) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      for (int j = 0; j < 5; ++j) (void)::open("/dev/null", O_RDONLY);
      ::pause();
      ::_exit(0);
    }
    if (pid > 0) filhos.push_back(pid);
  }
  return filhos;
}

int ProcessosNaMaquina() {
  int n = 0;
  for (const QString& nome : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot))
    if (!nome.isEmpty() && nome[0].isDigit()) ++n;
  return n;
}

// Gives up CAP_LEASE in this process, so that no lease can be taken on another user's files.
bool AbrirMaoDaConcessao() {
  __user_cap_header_struct cabecalho{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct dados[2]{};
  if (::syscall(SYS_capget, &cabecalho, dados) != 0) return false;
  dados[0].effective &= ~(1u << CAP_LEASE);
  return ::syscall(SYS_capset, &cabecalho, dados) == 0;
}

// Microseconds per file of one check of `arquivos` together, median and 99th percentile.
void Medir(const char* titulo, const QStringList& arquivos) {
  std::vector<double> micros;
  QElapsedTimer relogio;
  for (int i = 0; i < kRodadas; ++i) {
    relogio.start();
    const std::vector<bool> emUso = ArquivosEmEscrita(arquivos);
    micros.push_back(double(relogio.nsecsElapsed()) / 1000.0 / double(arquivos.size()));
    if (std::count(emUso.begin(), emUso.end(), true) != 0 && i > 0) std::printf("  (a file was in use)\n");
  }
  std::sort(micros.begin(), micros.end());
  std::printf("%-62s %2lld file(s): median %8.1f us/file  p99 %8.1f us/file\n", titulo,
              static_cast<long long>(arquivos.size()), micros[micros.size() / 2], micros[micros.size() * 99 / 100]);
}

}  // namespace

int main(int argc, char** argv) {
  const int quantidade = argc > 1 ? std::atoi(argv[1]) : 300;
  const std::vector<pid_t> filhos = IniciarProcessos(quantidade);
  QTemporaryDir pasta;
  QStringList arquivos;
  for (int i = 0; i < 10; ++i) {
    const QString caminho = pasta.filePath(QString("M%1.LCK").arg(i));
    QFile f(caminho);
    if (f.open(QIODevice::WriteOnly)) f.write("1 05 0000000012 1 003\r\n");
    arquivos << caminho;
  }
  ::usleep(200000);  // the children open their descriptors
  std::printf("%d processes running (%zu started by this bench)\n", ProcessosNaMaquina(), filhos.size());

  Medir("read lease (files' owner or CAP_LEASE)", arquivos.mid(0, 1));
  Medir("read lease (files' owner or CAP_LEASE)", arquivos);
  if (::geteuid() == 0) {
    // Another user's files: a user without the capability takes no lease on them.
    (void)::chmod(QFile::encodeName(pasta.path()).constData(), 0755);
    std::fflush(stdout);
    const pid_t outro = ::fork();
    if (outro == 0) {
      if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(1);
      Medir("no lease, as a user of its own: its own processes in /proc", arquivos.mid(0, 1));
      Medir("no lease, as a user of its own: its own processes in /proc", arquivos);
      std::fflush(stdout);
      ::_exit(0);
    }
    if (outro > 0) ::waitpid(outro, nullptr, 0);
    if (AbrirMaoDaConcessao()) {
      for (const QString& arquivo : arquivos) (void)::chown(QFile::encodeName(arquivo).constData(), 65534, 65534);
      Medir("no lease, as root: every process in /proc", arquivos.mid(0, 1));
      Medir("no lease, as root: every process in /proc", arquivos);
    }
  } else {
    std::printf("(not root: the looks through /proc without a lease are not measured)\n");
  }

  for (const pid_t pid : filhos) ::kill(pid, SIGKILL);
  for (const pid_t pid : filhos) ::waitpid(pid, nullptr, 0);
  return 0;
}
