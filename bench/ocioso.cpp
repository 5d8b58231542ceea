// The real program with nothing to do: started on a demo-like installation (the demo data, the
// terminal INI file, the request folder, Quorin.Ini beside a copy of the executable) against the
// private server of scripts/fbserver, left idle, and measured: the CPU time of all its threads over
// the window (as a share of one core, from /proc/<pid>/stat), then, over a second window of the same
// length, its system calls per second counted by strace (which slows what it traces, hence the
// separate window), with the calls that were made.
//   QUORIN_FB_SERVER, QUORIN_DB_PASSWORD, QUORIN_TEST_DATA as for the tests.
//   bench_ocioso [seconds [program]]   (60 s and the program of this build by default; another
//   build's program can be measured for comparison)
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "maquina.h"
#include "programa_instalado.h"

namespace {

// User plus system time of a process or thread (/proc/<pid> or /proc/<pid>/task/<tid>), in clock ticks.
long long Tiques(const QString& pasta) {
  QFile stat(pasta + "/stat");
  if (!stat.open(QIODevice::ReadOnly)) return -1;
  const QByteArray linha = stat.readAll();
  const QList<QByteArray> campos = linha.mid(linha.lastIndexOf(')') + 2).split(' ');
  return campos.size() > 12 ? campos[11].toLongLong() + campos[12].toLongLong() : -1;
}

QStringList Threads(qint64 pid) {
  return QDir(QString("/proc/%1/task").arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
}

// The ticks of each thread, by thread id.
std::map<QString, long long> TiquesPorThread(qint64 pid) {
  std::map<QString, long long> tiques;
  for (const QString& tid : Threads(pid)) tiques[tid] = Tiques(QString("/proc/%1/task/%2").arg(pid).arg(tid));
  return tiques;
}

QString NomeDaThread(qint64 pid, const QString& tid) {
  QFile comm(QString("/proc/%1/task/%2/comm").arg(pid).arg(tid));
  return comm.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(comm.readAll()).trimmed() : QString();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ImprimirMaquina();
  const int segundos = argc > 1 ? std::atoi(argv[1]) : 60;
  ProgramaInstalado programa;
  if (!programa.Montar({}, argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(QUORIN_EXECUTABLE)) ||
      !programa.Iniciar())
    return 1;
  const qint64 pid = programa.Pid();
  const long hz = ::sysconf(_SC_CLK_TCK);
  std::printf("program pid %lld, %lld threads, idle for 2 x %d s\n", static_cast<long long>(pid),
              static_cast<long long>(Threads(pid).size()), segundos);

  const QString processo = QString("/proc/%1").arg(pid);
  const long long antes = Tiques(processo);
  const std::map<QString, long long> antesPorThread = TiquesPorThread(pid);
  QThread::sleep(static_cast<unsigned long>(segundos));
  const long long depois = Tiques(processo);
  std::printf("CPU: %.3f %% of one core (%lld ticks of 1/%ld s in %d s)\n",
              100.0 * double(depois - antes) / double(hz) / double(segundos), depois - antes, hz, segundos);
  for (const auto& [tid, tiques] : TiquesPorThread(pid)) {
    const auto antesDela = antesPorThread.find(tid);
    const long long gastos = tiques - (antesDela == antesPorThread.end() ? 0 : antesDela->second);
    if (gastos > 0) std::printf("  thread %s (%s): %lld ticks\n", qPrintable(tid), qPrintable(NomeDaThread(pid, tid)), gastos);
  }

  const QString strace = QStandardPaths::findExecutable("strace");
  if (strace.isEmpty()) {
    std::printf("system calls: strace not found (scripts/install-deps installs it)\n");
  } else {
    const QString contagem = programa.Caminho("strace.txt");
    QProcess rastreio;
    rastreio.setProcessChannelMode(QProcess::ForwardedChannels);
    rastreio.start(strace, {"-f", "-c", "-o", contagem, "-p", QString::number(pid)});
    rastreio.waitForStarted(10000);
    QThread::sleep(static_cast<unsigned long>(segundos));
    ::kill(static_cast<pid_t>(rastreio.processId()), SIGINT);
    rastreio.waitForFinished(10000);
    QFile arquivo(contagem);
    arquivo.open(QIODevice::ReadOnly);
    const QByteArray texto = arquivo.readAll();
    long long total = 0;
    for (const QByteArray& linha : texto.split('\n')) {
      const QList<QByteArray> campos = linha.simplified().split(' ');
      if (campos.size() >= 5 && campos.last() == "total") total = campos[3].toLongLong();
    }
    std::printf("system calls: %.1f per second (%lld in %d s)\n%s", double(total) / double(segundos), total, segundos,
                texto.constData());
  }

  programa.Parar();
  return 0;
}
