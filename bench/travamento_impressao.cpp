// Handheld lock latency through the real program while its print thread is busy: on a demo-like
// installation against the private server of scripts/fbserver, lock and unlock requests dropped one
// at a time (each at a random moment of the lock thread's pause) and timed from their appearance to
// their reply, in phases that take turns: one with the request folder free of print requests, one
// with six print requests kept waiting in it all the time (table pre-bills and production reprints
// of the table's five items), so that the print thread handles one after the other and holds the data module while it
// prints. Turn about, so that a noisy moment of the machine falls on both kinds of phase alike.
//   QUORIN_FB_SERVER, QUORIN_DB_PASSWORD, QUORIN_TEST_DATA as for the tests.
//   bench_travamento_impressao [phases]   (20 by default, half of them busy)
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "maquina.h"
#include "programa_instalado.h"

namespace {

constexpr int kMesas = 20;  // tables 101 to 120, each locked and unlocked once a phase

struct Percentis {
  double mediana, p99;
};

Percentis Calcular(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  const auto em = [&](double q) { return ms[std::min(ms.size() - 1, size_t(q * double(ms.size())))]; };
  return {em(0.5), em(0.99)};
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int fases = argc > 1 ? std::atoi(argv[1]) : 20;
  ProgramaInstalado programa;
  if (!programa.Montar({ProgramaInstalado::Mesas(101, kMesas)}) || !programa.Iniciar()) return 1;
  const QString pasta = programa.Requisicoes();
  ImprimirMaquina();

  // The print requests kept in the folder during a busy phase; each one the print thread takes away
  // is counted and written again.
  QList<QPair<QString, QByteArray>> impressoes;
  for (int i = 0; i < 3; ++i) {
    impressoes.append({QString("c%1.PRN").arg(i), "3|2024/03/05|1001|7|3|4|\r\n"});
    impressoes.append({QString("v%1.PRN").arg(i), "2|2024/03/05|1001|1,2,3,4,5|S|N|\r\n"});
  }
  int tratadas = 0, tratadasNasFases = 0, comErro = 0;
  double msOcupado = 0;
  // Counts the requests taken away and, while `repor`, writes them again; true when none is left.
  const auto Repor = [&](bool repor) {
    bool vazia = true;
    for (const auto& [nome, conteudo] : impressoes) {
      if (QFile::exists(pasta + nome + ".aguardando")) {
        if (QFile::exists(pasta + nome)) {
          vazia = false;
          continue;
        }
        ++tratadas;
        QFile::remove(pasta + nome + ".aguardando");
      }
      if (repor) {
        ProgramaInstalado::Gravar(pasta + nome + ".aguardando", "");
        ProgramaInstalado::Gravar(pasta + nome, conteudo);
        vazia = false;
      }
    }
    for (const QString& erro : QDir(pasta).entryList({"*.err"}, QDir::Files)) {
      ++comErro;
      QFile::remove(pasta + erro);
    }
    return vazia;
  };

  std::vector<double> livre, ocupado;
  int semResposta = 0;
  QElapsedTimer relogio, fase;
  for (int f = 0; f < fases && programa.Rodando(); ++f) {
    const bool imprimindo = f % 2 == 1;
    if (imprimindo) Repor(true);
    const int antes = tratadas;
    fase.start();
    for (int operacao : {1, 2}) {
      for (int i = 0; i < kMesas; ++i) {
        const QString nome = QString("t%1").arg(i);
        const QString resposta = pasta + QString("T%1.RET").arg(i);
        ProgramaInstalado::Gravar(pasta + nome + ".tmp",
                                  QString("%1 05 %2 1 003\r\n").arg(operacao).arg(101 + i, 10, 10, QChar('0')).toUtf8());
        QThread::usleep(QRandomGenerator::global()->bounded(50000));
        relogio.start();
        QFile::rename(pasta + nome + ".tmp", pasta + nome + ".LCK");  // the request appears whole
        while (!QFile::exists(resposta) && relogio.elapsed() < 20000) {
          if (imprimindo) Repor(true);
          QThread::usleep(200);
        }
        if (!QFile::exists(resposta)) ++semResposta;
        (imprimindo ? ocupado : livre).push_back(double(relogio.nsecsElapsed()) / 1e6);
        QFile::remove(resposta);
      }
    }
    if (imprimindo) {
      msOcupado += double(fase.elapsed());
      tratadasNasFases += tratadas - antes;
      // Lets the print thread take what is left, so that the next free phase is free.
      QElapsedTimer espera;
      espera.start();
      while (!Repor(false) && espera.elapsed() < 30000) QThread::msleep(20);
      for (const auto& [nome, conteudo] : impressoes) {
        QFile::remove(pasta + nome);
        QFile::remove(pasta + nome + ".aguardando");
      }
    }
  }
  if (!programa.Rodando() || livre.empty() || ocupado.empty()) {
    std::printf("the program ended during the run\n");
    return 1;
  }
  const Percentis l = Calcular(livre), o = Calcular(ocupado);
  std::printf("%d phases of %d locks and %d unlocks each, turn about; requests unanswered in 20 s: %d\n", fases, kMesas,
              kMesas, semResposta);
  std::printf("print requests handled in the busy phases: %d (%.1f per second), %d of them failed (.err)\n", tratadas,
              1000.0 * tratadasNasFases / std::max(1.0, msOcupado), comErro);
  std::printf("lock latency, print thread idle: median %8.1f ms  p99 %8.1f ms  (n=%zu)\n", l.mediana, l.p99, livre.size());
  std::printf("lock latency, print thread busy: median %8.1f ms  p99 %8.1f ms  (n=%zu)\n", o.mediana, o.p99,
              ocupado.size());
  std::printf("busy / idle: median %.2f, p99 %.2f\n", o.mediana / l.mediana, o.p99 / l.p99);
  programa.Parar();
  return 0;
}
