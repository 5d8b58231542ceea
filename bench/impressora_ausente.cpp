// A department printer that does not answer, through the real program on a demo-like installation
// against the private server of scripts/fbserver. The kitchen's port is made a named pipe nobody
// reads (its opening fails at once, as a printer switched off) and a file again (the printer back).
// Timed from the request's appearance (written under another name and renamed into the folder) to
// the moment it leaves the folder, which the print thread does once its tickets are written and its
// items marked:
//   - a reprint of the table's caipirinha (the bar alone), the kitchen's printer answering;
//   - the same dropped just after a kitchen request, while that request's first try finds that the
//     kitchen's printer does not answer (its port's tries and pauses);
//   - the same once the kitchen request waits, its printer known not to answer;
// and, for the healing, from the moment the kitchen's printer answers again to the moment the
// waiting kitchen request leaves the folder, the printer brought back at a random moment of the
// first 30 s of the wait.
//   QUORIN_FB_SERVER, QUORIN_DB_PASSWORD, QUORIN_TEST_DATA as for the tests.
//   bench_impressora_ausente [rounds [program]]   (20 rounds by default; the program of this build unless given)
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "maquina.h"
#include "percentis.h"
#include "programa_instalado.h"

namespace {

constexpr int kLimiteMs = 180000;

// Drops `conteudo` as `nome` and answers the milliseconds from its appearance until it left the
// folder (-1 after the limit).
double AteSair(const QString& pasta, const QString& nome, const QByteArray& conteudo) {
  ProgramaInstalado::Gravar(pasta + nome + ".tmp", conteudo);
  QElapsedTimer relogio;
  relogio.start();
  QFile::rename(pasta + nome + ".tmp", pasta + nome);
  while (QFile::exists(pasta + nome) && relogio.elapsed() < kLimiteMs) QThread::usleep(200);
  return QFile::exists(pasta + nome) ? -1 : double(relogio.nsecsElapsed()) / 1e6;
}

void Imprimir(const char* nome, const std::vector<double>& amostras) {
  const Percentis p = Calcular(amostras);
  std::printf("%-56s median %9.1f ms  p99 %9.1f ms  (n=%zu)\n", nome, p.mediana, p.p99, amostras.size());
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int rodadas = argc > 1 ? std::atoi(argv[1]) : 20;
  ProgramaInstalado programa;
  const QString executavel = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(QUORIN_EXECUTABLE);
  if (!programa.Montar({}, executavel) || !programa.Iniciar()) return 1;
  const QString pasta = programa.Requisicoes();
  const QByteArray cozinha = QFile::encodeName(programa.Portas() + "/cozinha.txt");
  const auto desligar = [&] {
    ::unlink(cozinha.constData());
    ::mkfifo(cozinha.constData(), 0600);
  };
  const auto ligar = [&] { ::unlink(cozinha.constData()); };
  ImprimirMaquina();

  const QByteArray bar = "2|2024/03/05|1001|3,|S|S|\r\n";     // the caipirinha again: the bar alone
  const QByteArray mesa = "2|2024/03/05|1001|1,2,|S|S|\r\n";  // the kitchen's two items again
  const QString log = programa.Caminho("programa/Log/GerenciadorQuorinMobile.LOG");
  const auto aguarda = [&] {
    QFile arquivo(log);
    return arquivo.open(QIODevice::ReadOnly) && arquivo.readAll().contains("Arquivo: k.PRN aguarda ");
  };
  std::vector<double> viva, primeira, morta, cura;
  int perdidas = 0;
  for (int r = 0; r < rodadas && programa.Rodando(); ++r) {
    const double ms = AteSair(pasta, "b.PRN", bar);
    if (ms < 0)
      ++perdidas;
    else
      viva.push_back(ms);
  }
  for (int r = 0; r < rodadas && programa.Rodando(); ++r) {
    desligar();
    ProgramaInstalado::Gravar(pasta + "k.tmp", mesa);
    QFile::rename(pasta + "k.tmp", pasta + "k.PRN");
    QThread::msleep(200);  // its first try has begun
    double ms = AteSair(pasta, "b.PRN", bar);
    if (ms < 0)
      ++perdidas;
    else
      primeira.push_back(ms);
    QElapsedTimer espera;
    espera.start();
    while (!aguarda() && espera.elapsed() < kLimiteMs) QThread::msleep(20);
    ms = AteSair(pasta, "b.PRN", bar);
    if (ms < 0)
      ++perdidas;
    else
      morta.push_back(ms);
    QFile::remove(log);  // the next round's line is its own
    QThread::msleep(QRandomGenerator::global()->bounded(30000));
    QElapsedTimer relogio;
    relogio.start();
    ligar();
    while (QFile::exists(pasta + "k.PRN") && relogio.elapsed() < kLimiteMs) QThread::usleep(200);
    if (QFile::exists(pasta + "k.PRN")) {
      ++perdidas;
      QFile::remove(pasta + "k.PRN");
    } else {
      cura.push_back(double(relogio.nsecsElapsed()) / 1e6);
    }
  }
  const int comErro = static_cast<int>(QDir(pasta).entryList({"*.err"}, QDir::Files).size());
  if (!programa.Rodando() || viva.empty() || primeira.empty() || morta.empty() || cura.empty()) {
    std::printf("the program ended during the run, or no request printed (kept as .err: %d)\n", comErro);
    return 1;
  }
  std::printf("%d rounds; requests that did not leave the folder within %d s: %d; kept as .err: %d\n", rodadas,
              kLimiteMs / 1000, perdidas, comErro);
  Imprimir("bar alone, the kitchen's printer answering", viva);
  Imprimir("bar alone, during the kitchen's first failing try", primeira);
  Imprimir("bar alone, the kitchen's printer known not to answer", morta);
  Imprimir("kitchen request, from its printer's return to leaving", cura);
  programa.Parar();
  return 0;
}
