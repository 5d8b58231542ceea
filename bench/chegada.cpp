// Requests answered as they arrive, through the real program: on a demo-like installation against
// the private server of scripts/fbserver, requests dropped one at a time at random moments (each
// written under another name and renamed into the folder, so that it appears whole) and timed from
// their appearance: a handheld lock or unlock to its reply, a table pre-bill and a production reprint
// of the table's five items (two departments) to the moment the request leaves the folder, which the
// print thread does once the last byte of its tickets is written and the items are marked. Then the
// same through the request folder's Samba share as the install guide writes it (a private smbd on
// loopback, tests/support/samba_teste.h), written by a client of the Samba client library (create,
// write, close): a lock or unlock from its create to its reply read back over the share, a print
// request from its create to the moment the share no longer shows it. Skipped, with the reason, where
// no such server can run.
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
#include "support/samba_teste.h"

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

void Pausa() { QThread::usleep(QRandomGenerator::global()->bounded(600000)); }

// The print request written through the share at a random moment of the next 600 ms: the
// milliseconds from its create until the share no longer shows it (-1 when it stayed).
double MedirImpressao(ClienteSmb& cliente, const QString& nome, const QByteArray& conteudo) {
  Pausa();
  QElapsedTimer relogio;
  relogio.start();
  if (!cliente.Gravar(nome, conteudo) || !cliente.Sumiu(nome)) return -1;
  return double(relogio.nsecsElapsed()) / 1e6;
}

struct Medidas {
  std::vector<double> travas, conferencias, producoes;
  int semResposta = 0;

  void Somar(std::vector<double>& amostras, double ms) {
    if (ms < 0) ++semResposta; else amostras.push_back(ms);
  }
  void Imprimir(const char* onde) const {
    for (const auto& [nome, amostras] :
         {std::pair<const char*, const std::vector<double>&>{"lock or unlock to its reply", travas},
          {"table pre-bill to leaving the folder", conferencias},
          {"production reprint to leaving the folder", producoes}}) {
      const Percentis p = Calcular(amostras);
      std::printf("%-6s %-42s median %8.1f ms  p99 %8.1f ms  (n=%zu)\n", onde, nome, p.mediana, p.p99,
                  amostras.size());
    }
  }
};

// The rounds through the share; false (with the reason) when no private Samba server can run.
bool MedirPeloCompartilhamento(const ProgramaInstalado& programa, int rodadas, Medidas& medidas) {
  const QString indisponivel = SambaProprio::Indisponivel();
  QString erro = indisponivel;
  SambaProprio samba(programa.Raiz(), programa.Caminho("samba"));
  if (!indisponivel.isEmpty() || !samba.Iniciar(erro)) {
    std::printf("through the share: skipped, %s\n", qPrintable(erro));
    return false;
  }
  ClienteSmb cliente(samba);
  for (int r = 0; r < rodadas && programa.Rodando(); ++r) {
    for (int operacao : {1, 2}) {
      Pausa();
      const auto resposta =
          cliente.Pedir("t.LCK", QString("%1 05 0000000101 1 003\r\n").arg(operacao).toUtf8(), "T.RET");
      medidas.Somar(medidas.travas, resposta ? resposta->ms : -1);
    }
    medidas.Somar(medidas.conferencias, MedirImpressao(cliente, "c.PRN", "3|2024/03/05|1001|7|3|4|\r\n"));
    medidas.Somar(medidas.producoes, MedirImpressao(cliente, "v.PRN", "2|2024/03/05|1001|1,2,3,4,5|S|N|\r\n"));
  }
  return true;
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

  Medidas local;
  for (int r = 0; r < rodadas && programa.Rodando(); ++r) {
    for (int operacao : {1, 2}) {
      const QString resposta = pasta + "T.RET";
      local.Somar(local.travas, Medir(pasta, "t.LCK", QString("%1 05 0000000101 1 003\r\n").arg(operacao).toUtf8(),
                                      [&] { return QFile::exists(resposta); }));
      QFile::remove(resposta);
    }
    local.Somar(local.conferencias, Medir(pasta, "c.PRN", "3|2024/03/05|1001|7|3|4|\r\n",
                                          [&] { return !QFile::exists(pasta + "c.PRN"); }));
    local.Somar(local.producoes, Medir(pasta, "v.PRN", "2|2024/03/05|1001|1,2,3,4,5|S|N|\r\n",
                                       [&] { return !QFile::exists(pasta + "v.PRN"); }));
  }
  Medidas rede;
  const bool pelaRede = MedirPeloCompartilhamento(programa, rodadas, rede);
  const int comErro = static_cast<int>(QDir(pasta).entryList({"*.err"}, QDir::Files).size());
  if (!programa.Rodando() || local.travas.empty() || local.conferencias.empty() || local.producoes.empty()) {
    std::printf("the program ended during the run\n");
    return 1;
  }
  std::printf("%d rounds; requests unanswered (20 s here, 30 s through the share): %d here, %d through the share; "
              "print requests kept as .err: %d\n",
              rodadas, local.semResposta, rede.semResposta, comErro);
  local.Imprimir("here");
  if (pelaRede) rede.Imprimir("share");
  programa.Parar();
  return 0;
}
