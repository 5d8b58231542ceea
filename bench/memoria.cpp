// The real program's resident memory under a long mixed load: on a demo-like installation against
// the private server of scripts/fbserver, rounds of requests dropped together into its request folder
// (presence probes, handheld locks of ten tables, a remote-SQL statement under each lock, the unlocks,
// and print requests: a table pre-bill and a pre-sale reprint), each round waited for until every
// request is answered, and at the end a print, a lock and a remote-SQL request of 2 GiB each. The
// resident set (VmRSS of /proc/<pid>/status) is sampled along the way.
//   QUORIN_FB_SERVER, QUORIN_DB_PASSWORD, QUORIN_TEST_DATA as for the tests.
//   bench_memoria [requests]   (10000 by default)
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "maquina.h"
#include "programa_instalado.h"
#include "service/travamento_teste.h"

namespace {

constexpr int kMesas = 10;      // tables 101 to 110, locked, written to and unlocked each round
constexpr int kSondas = 10;     // presence probes per round
constexpr int kImpressoes = 2;  // print requests per round
constexpr int kAmostra = 500;   // requests between two samples

// A field of /proc/<pid>/status in kB ("VmRSS", "VmHWM").
long long Status(qint64 pid, const char* campo) {
  QFile status(QString("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& linha : status.readAll().split('\n'))
    if (linha.startsWith(campo)) return linha.mid(linha.indexOf(':') + 1).trimmed().split(' ').front().toLongLong();
  return -1;
}

// Removes the replies; false when a lock or remote-SQL reply is not a success (".. |1|003|"; a probe's
// reply is the probe itself).
bool Recolher(const QStringList& respostas) {
  bool todas = true;
  for (const QString& r : respostas) {
    if (!QFileInfo(r).fileName().startsWith(QLatin1Char('p')) &&
        !LerArquivo(r).contains("|1|003|"))
      todas = false;
    QFile::remove(r);
  }
  return todas;
}

// Waits until none of the files exists (the print requests) or all of them exist (the replies).
bool Esperar(const QStringList& caminhos, bool existir, int limiteMs) {
  QElapsedTimer relogio;
  relogio.start();
  for (;;) {
    bool pronto = true;
    for (const QString& caminho : caminhos)
      if (QFile::exists(caminho) != existir) {
        pronto = false;
        break;
      }
    if (pronto) return true;
    if (relogio.elapsed() > limiteMs) return false;
    QThread::msleep(5);
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int total = argc > 1 ? std::atoi(argv[1]) : 10000;
  ProgramaInstalado programa;
  if (!programa.Montar({ProgramaInstalado::Mesas(101, kMesas)}) || !programa.Iniciar()) return 1;
  const qint64 pid = programa.Pid();
  const QString pasta = programa.Requisicoes();
  ImprimirMaquina();
  std::printf("program pid %lld; %d requests in rounds of %d probes, %d locks, %d remote SQL, %d unlocks, %d prints\n",
              static_cast<long long>(pid), total, kSondas, kMesas, kMesas, kMesas, kImpressoes);
  std::printf("%10s %10s\n", "requests", "VmRSS MB");
  const long long inicio = Status(pid, "VmRSS");
  std::printf("%10d %10.1f\n", 0, double(inicio) / 1024.0);

  std::vector<long long> amostras;
  int feitos = 0, proximaAmostra = kAmostra, impressas = 0, falhas = 0;
  bool imprime = true;
  const auto Mesa = [](int i) { return QString("%1").arg(101 + i, 10, 10, QChar('0')); };
  while (feitos < total && programa.Rodando()) {
    // Probes, locks, remote SQL and prints dropped together; the SQL waits for its lock's reply.
    QStringList respostas, impressoes;
    for (int i = 0; i < kSondas; ++i) {
      ProgramaInstalado::Gravar(pasta + QString("p%1.TST").arg(i), "");
      respostas << pasta + QString("p%1.RET").arg(i);
    }
    for (int i = 0; i < kMesas; ++i) {
      ProgramaInstalado::Gravar(pasta + QString("l%1.LCK").arg(i), ("1 05 " + Mesa(i) + " 1 003\r\n").toUtf8());
      respostas << pasta + QString("L%1.RET").arg(i);
    }
    if (imprime) {
      ProgramaInstalado::Gravar(pasta + "c.PRN", "3|2024/03/05|1001|7|3|4|\r\n");
      ProgramaInstalado::Gravar(pasta + "v.PRN", "1|2024/03/05|2001|1,2|S|N|\r\n");
      impressoes << pasta + "c.PRN" << pasta + "v.PRN";
    }
    if (!Esperar(respostas, true, 20000) || !Recolher(respostas)) ++falhas;
    respostas.clear();
    for (int i = 0; i < kMesas; ++i) {
      const QString sql = QString("update CADMESA set MES_DESCRICAO = 'bench %1' where LOJ_CODIGO = 1 and MES_CODIGO = %2")
                              .arg(feitos)
                              .arg(101 + i);
      ProgramaInstalado::Gravar(pasta + QString("s%1.SQL").arg(i),
                                ("05 " + Mesa(i) + " 0 003 " + Criptografar(sql, ProgramaInstalado::kChave) + "#\r\n")
                                    .toUtf8());
      respostas << pasta + QString("S%1.RET").arg(i);
    }
    if (!Esperar(respostas, true, 20000) || !Recolher(respostas)) ++falhas;
    respostas.clear();
    for (int i = 0; i < kMesas; ++i) {
      ProgramaInstalado::Gravar(pasta + QString("u%1.LCK").arg(i), ("2 05 " + Mesa(i) + " 1 003\r\n").toUtf8());
      respostas << pasta + QString("U%1.RET").arg(i);
    }
    if (!Esperar(respostas, true, 20000) || !Recolher(respostas)) ++falhas;
    if (imprime) {
      if (Esperar(impressoes, false, 20000)) {
        impressas += kImpressoes;
      } else {
        // A program without a print thread leaves them: the rest of the run goes without them.
        std::printf("(print requests not taken by this program: the run goes on without them)\n");
        for (const QString& r : impressoes) QFile::remove(r);
        imprime = false;
      }
      for (const QString& r : QDir(pasta).entryList({"*.err"}, QDir::Files)) {
        ++falhas;
        QFile::remove(pasta + r);
      }
    }
    feitos += kSondas + 3 * kMesas + (imprime ? kImpressoes : 0);
    if (feitos >= proximaAmostra || feitos >= total) {
      amostras.push_back(Status(pid, "VmRSS"));
      std::printf("%10d %10.1f\n", feitos, double(amostras.back()) / 1024.0);
      std::fflush(stdout);
      proximaAmostra += kAmostra;
    }
  }
  if (!programa.Rodando()) {
    std::printf("the program ended during the run\n");
    return 1;
  }
  const long long fim = amostras.back(), meio = amostras[amostras.size() / 2];
  std::printf("requests %d (print requests %d), request groups with one unanswered or refused: %d\n", feitos, impressas,
              falhas);
  std::printf("VmRSS at the start %.1f MB, after %d requests %.1f MB, peak (VmHWM) %.1f MB\n", double(inicio) / 1024.0,
              feitos, double(fim) / 1024.0, double(Status(pid, "VmHWM")) / 1024.0);
  std::printf("growth over the second half of the run: %+.1f MB (%.3f of its middle)\n", double(fim - meio) / 1024.0,
              double(fim) / double(meio));

  // Then one request of 2 GiB of each read kind (sparse files without a line end), dropped together;
  // the resident set is sampled every 5 ms until the program has taken them all.
  constexpr qint64 kGrande = qint64(2) << 30;
  const QStringList grandes{pasta + "g.PRN", pasta + "g.LCK", pasta + "g.SQL"};
  const long long antesGrandes = Status(pid, "VmRSS");
  for (const QString& caminho : grandes) {
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly) || !arquivo.resize(kGrande)) {
      std::printf("cannot make %s\n", qPrintable(caminho));
      return 1;
    }
  }
  long long maior = antesGrandes;
  QElapsedTimer relogio;
  relogio.start();
  while (relogio.elapsed() < 60000 && programa.Rodando()) {
    maior = std::max(maior, Status(pid, "VmRSS"));
    bool restam = false;
    for (const QString& caminho : grandes) restam = restam || QFile::exists(caminho);
    if (!restam) break;
    QThread::msleep(5);
  }
  const bool err = QFile::exists(pasta + "g.err");
  for (const QString& caminho : grandes) QFile::remove(caminho);
  QFile::remove(pasta + "g.err");
  std::printf("requests of 2 GiB (print, lock, remote SQL) taken in %lld ms; print request kept as .err: %s\n",
              static_cast<long long>(relogio.elapsed()), err ? "yes" : "no");
  std::printf("VmRSS before them %.1f MB, highest while they were taken %.1f MB, after %.1f MB\n",
              double(antesGrandes) / 1024.0, double(maior) / 1024.0, double(Status(pid, "VmRSS")) / 1024.0);
  if (!programa.Rodando()) {
    std::printf("the program ended while it took them\n");
    return 1;
  }
  programa.Parar();
  return 0;
}
