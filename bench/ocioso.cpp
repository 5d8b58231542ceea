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
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <cstdlib>

#include "support/banco_teste.h"

namespace {

void Gravar(const QString& caminho, const QByteArray& conteudo) {
  QDir().mkpath(QFileInfo(caminho).path());
  QFile f(caminho);
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(conteudo);
}

// User plus system time of the whole process, in clock ticks.
long long Tiques(qint64 pid) {
  QFile stat(QString("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return -1;
  const QByteArray linha = stat.readAll();
  const QList<QByteArray> campos = linha.mid(linha.lastIndexOf(')') + 2).split(' ');
  return campos.size() > 12 ? campos[11].toLongLong() + campos[12].toLongLong() : -1;
}

int Threads(qint64 pid) { return int(QDir(QString("/proc/%1/task").arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size()); }

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int segundos = argc > 1 ? std::atoi(argv[1]) : 60;
  QTemporaryDir pasta;

  // The installation's database behind the name "<server>:\QuorinWin\Dados\Quorin.fdb".
  const QString conexao = banco_teste::Criar("ocioso", {banco_teste::DadosDemo()});
  const QString destino = qEnvironmentVariable("QUORIN_TEST_DATA") + "/Quorin.fdb";
  QFile::remove(destino);
  if (!QFile::copy(conexao.mid(conexao.indexOf(u':') + 1), destino)) {
    std::fprintf(stderr, "cannot place the database at %s\n", qPrintable(destino));
    return 1;
  }

  // The demo's layout: the Windows root, the terminal INI file, the request and log folders, the
  // program's folder with Quorin.Ini.
  const QString raiz = pasta.filePath("raiz");
  const QString win = raiz + "/c/QuorinWin";
  Gravar(win + "/PDVQuorin/PDVQuorin.INI", "[Configuracoes]\r\nNumPDV=1\r\n");
  QDir().mkpath(win + "/Arquivos");
  QDir().mkpath(win + "/Log/LogMobileExt");
  const QString programa = pasta.filePath("programa/GerenciadorQuorinMobile");
  QDir().mkpath(pasta.filePath("programa"));
  QFile::copy(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(QUORIN_EXECUTABLE), programa);
  Gravar(pasta.filePath("programa/Quorin.Ini"),
         "[Configuracoes]\r\nServidor=" + banco_teste::Servidor().toUtf8() + "\r\nLojaPadrao=1\r\n");
  QDir().mkpath(pasta.filePath("atual"));

  QProcess servico;
  QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
  ambiente.insert("QUORIN_ROOT", raiz);
  if (!ambiente.contains("QT_QPA_PLATFORM")) ambiente.insert("QT_QPA_PLATFORM", "offscreen");
  servico.setProcessEnvironment(ambiente);
  servico.setWorkingDirectory(pasta.filePath("atual"));
  servico.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  servico.start(programa, {});
  if (!servico.waitForStarted(10000)) {
    std::fprintf(stderr, "the program did not start\n");
    return 1;
  }
  const qint64 pid = servico.processId();
  QThread::sleep(5);  // the start: connection, configuration, window, threads
  if (servico.state() != QProcess::Running) {
    std::fprintf(stderr, "the program ended during its start\n");
    return 1;
  }
  const long hz = ::sysconf(_SC_CLK_TCK);
  std::printf("program pid %lld, %d threads, idle for 2 x %d s\n", static_cast<long long>(pid), Threads(pid), segundos);

  const long long antes = Tiques(pid);
  QThread::sleep(static_cast<unsigned long>(segundos));
  const long long depois = Tiques(pid);
  std::printf("CPU: %.3f %% of one core (%lld ticks of 1/%ld s in %d s)\n",
              100.0 * double(depois - antes) / double(hz) / double(segundos), depois - antes, hz, segundos);

  const QString strace = QStandardPaths::findExecutable("strace");
  if (strace.isEmpty()) {
    std::printf("system calls: strace not found (scripts/install-deps installs it)\n");
  } else {
    const QString contagem = pasta.filePath("strace.txt");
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

  servico.terminate();
  if (!servico.waitForFinished(20000)) servico.kill();
  servico.waitForFinished(5000);
  return 0;
}
