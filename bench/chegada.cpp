// Requests answered as they arrive, through the real program: on a demo-like installation against
// the private server of scripts/fbserver, requests dropped one at a time at random moments (each
// written under another name and renamed into the folder, so that it appears whole) and timed from
// their appearance: a handheld lock or unlock to its reply, a table pre-bill and a production reprint
// of the table's five items (two departments) to the moment the request leaves the folder, which the
// print thread does once the last byte of its tickets is written and the items are marked.
//   QUORIN_FB_SERVER, QUORIN_DB_PASSWORD, QUORIN_TEST_DATA as for the tests.
//   bench_chegada [rounds [program]]   (100 rounds by default; the program of this build unless given)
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
#include "percentis.h"
#include "programa_instalado.h"

namespace {

// Drops `conteudo` as `nome` at a random moment of the next 600 ms and answers the milliseconds from
// its appearance until `pronto` holds (-1 after 20 s).
template <typename Pronto>
double Medir(const QString& pasta, const QString& nome, const QByteArray& conteudo, Pronto pronto) {
  ProgramaInstalado::Gravar(pasta + nome + ".tmp", conteudo);
  QThread::usleep(QRandomGenerator::global()->bounded(600000));
  QElapsedTimer relogio;
  relogio.start();
  QFile::rename(pasta + nome + ".tmp", pasta + nome);
  while (!pronto() && relogio.elapsed() < 20000) QThread::usleep(100);
  return pronto() ? double(relogio.nsecsElapsed()) / 1e6 : -1;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int rodadas = argc > 1 ? std::atoi(argv[1]) : 100;
  ProgramaInstalado programa;
  const QString executavel = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(QUORIN_EXECUTABLE);
  if (!programa.Montar({ProgramaInstalado::Mesas(101, 1)}, executavel) || !programa.Iniciar()) return 1;
  const QString pasta = programa.Requisicoes();
  ImprimirMaquina();

  std::vector<double> travas, conferencias, producoes;
  int semResposta = 0;
  for (int r = 0; r < rodadas && programa.Rodando(); ++r) {
    for (int operacao : {1, 2}) {
      const QString resposta = pasta + "T.RET";
      const double ms = Medir(pasta, "t.LCK", QString("%1 05 0000000101 1 003\r\n").arg(operacao).toUtf8(),
                              [&] { return QFile::exists(resposta); });
      if (ms < 0) ++semResposta; else travas.push_back(ms);
      QFile::remove(resposta);
    }
    const double conferencia =
        Medir(pasta, "c.PRN", "3|2024/03/05|1001|7|3|4|\r\n", [&] { return !QFile::exists(pasta + "c.PRN"); });
    if (conferencia < 0) ++semResposta; else conferencias.push_back(conferencia);
    const double producao = Medir(pasta, "v.PRN", "2|2024/03/05|1001|1,2,3,4,5|S|N|\r\n",
                                  [&] { return !QFile::exists(pasta + "v.PRN"); });
    if (producao < 0) ++semResposta; else producoes.push_back(producao);
  }
  const int comErro = static_cast<int>(QDir(pasta).entryList({"*.err"}, QDir::Files).size());
  if (!programa.Rodando() || travas.empty() || conferencias.empty() || producoes.empty()) {
    std::printf("the program ended during the run\n");
    return 1;
  }
  std::printf("%d rounds; requests unanswered in 20 s: %d; print requests kept as .err: %d\n", rodadas, semResposta,
              comErro);
  for (const auto& [nome, amostras] : {std::pair<const char*, std::vector<double>&>{"lock or unlock to its reply", travas},
                                       {"table pre-bill to leaving the folder", conferencias},
                                       {"production reprint to leaving the folder", producoes}}) {
    const Percentis p = Calcular(amostras);
    std::printf("%-42s median %8.1f ms  p99 %8.1f ms  (n=%zu)\n", nome, p.mediana, p.p99, amostras.size());
  }
  programa.Parar();
  return 0;
}
