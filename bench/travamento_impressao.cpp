// Handheld lock latency through the real program while its print thread is busy: on a demo-like
// installation against the private server of scripts/fbserver, lock and unlock requests dropped one
// at a time (each at a random moment of the lock thread's pause) and timed from their appearance to
// their reply, in phases of four kinds that take turns:
//   - idle: the request folder free of print requests;
//   - busy: six print requests kept waiting in it all the time (table pre-bills and production
//     reprints of the table's five items), so that the print thread handles one after the other;
//   - dead printer: the three production reprints kept waiting while the bar printer's port cannot
//     open (four tries with 5 s pauses for each request);
//   - silent print server: the same while the bar printer's port is a print queue on a server
//     (127.0.0.2) that accepts the connection and never reads nor answers (10 s for each try).
// Turn about, so that a noisy moment of the machine falls on every kind of phase alike.
//   QUORIN_FB_SERVER, QUORIN_DB_PASSWORD, QUORIN_TEST_DATA as for the tests.
//   bench_travamento_impressao [phases]   (20 by default, a quarter of each kind)
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QThread>
#include <poll.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "data/banco/consulta.h"
#include "data/banco/firebird.h"
#include "maquina.h"
#include "percentis.h"
#include "programa_instalado.h"
#include "support/servidor_tcp_teste.h"

namespace {

constexpr int kMesas = 20;  // tables 101 to 120, each locked and unlocked once a phase

enum Fase { kLivre, kOcupada, kImpressoraMorta, kServidorMudo, kFases };
const char* const kNomes[kFases] = {"print thread idle", "print thread busy", "dead printer (port cannot open)",
                                    "silent print server"};
const char* const kPortaBar = R"(C:\QuorinWin\Impressoras\bar.txt)";
const char* const kPortaMorta = R"(C:\QuorinWin\SemImpressora\bar.txt)";
const char* const kPortaServidorMudo = R"(\\127.0.0.2\BAR)";

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int fases = argc > 1 ? std::atoi(argv[1]) : 20;
  // The silent print server: it takes each connection and holds it, reading nothing, until the
  // other side goes. The program reaches it on the print system's port, which IPP_PORT names.
  std::atomic<bool> parar{false};
  ServidorTcpTeste servidorMudo(
      [&parar](int fd) {
        while (!parar) {
          pollfd p{fd, POLLRDHUP, 0};
          if (::poll(&p, 1, 50) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR))) return;
        }
      },
      "127.0.0.2");
  qputenv("IPP_PORT", QByteArray::number(servidorMudo.Porta()));

  ProgramaInstalado programa;
  if (!programa.Montar({ProgramaInstalado::Mesas(101, kMesas)}) || !programa.Iniciar()) return 1;
  const QString pasta = programa.Requisicoes();
  ImprimirMaquina();

  // The bar printer's port, set from outside as the installation's back office would.
  FbConexao outro;
  outro.Abrir(programa.Banco(), "SYSDBA", banco_teste::Senha());
  const auto PortaDoBar = [&outro](const char* porta) {
    FbTransacao transacao(outro);
    TConsulta(outro, transacao, QString("update RELIMPRPDV set IMP_PORTA = '%1' where IMP_CODIGO = 2").arg(porta))
        .ExecSQL();
    transacao.Confirmar();
  };

  // The print requests kept in the folder during a phase that is not idle (the pre-bills only in a
  // busy one); each one the print thread takes away is counted and written again.
  struct Impressao {
    QString nome;
    QByteArray conteudo;
    bool producao;
  };
  QList<Impressao> impressoes;
  for (int i = 0; i < 3; ++i) {
    impressoes.append({QString("c%1.PRN").arg(i), "3|2024/03/05|1001|7|3|4|\r\n", false});
    impressoes.append({QString("v%1.PRN").arg(i), "2|2024/03/05|1001|1,2,3,4,5|S|N|\r\n", true});
  }
  int tratadas = 0;  // print requests taken away so far
  std::array<int, kFases> tratadasNaFase{}, comErro{};
  std::array<double, kFases> msFase{};
  int fase = kLivre;
  // Counts the requests taken away and, while `repor`, writes those of the phase again; true when
  // none is left.
  const auto Repor = [&](bool repor) {
    bool vazia = true;
    for (const auto& [nome, conteudo, producao] : impressoes) {
      if (QFile::exists(pasta + nome + ".aguardando")) {
        if (QFile::exists(pasta + nome)) {
          vazia = false;
          continue;
        }
        ++tratadas;
        QFile::remove(pasta + nome + ".aguardando");
      }
      if (repor && (producao || fase == kOcupada)) {
        ProgramaInstalado::Gravar(pasta + nome + ".aguardando", "");
        ProgramaInstalado::Gravar(pasta + nome, conteudo);
        vazia = false;
      }
    }
    for (const QString& erro : QDir(pasta).entryList({"*.err"}, QDir::Files)) {
      ++comErro[fase];
      QFile::remove(pasta + erro);
    }
    return vazia;
  };

  std::array<std::vector<double>, kFases> latencias;
  int semResposta = 0;
  QElapsedTimer relogio, duracao;
  for (int f = 0; f < fases && programa.Rodando(); ++f) {
    fase = f % kFases;
    const bool imprimindo = fase != kLivre;
    PortaDoBar(fase == kImpressoraMorta ? kPortaMorta : fase == kServidorMudo ? kPortaServidorMudo : kPortaBar);
    if (imprimindo) Repor(true);
    const int antes = tratadas;
    duracao.start();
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
        if (!QFile::exists(resposta))
          ++semResposta;  // counted apart, not as a sample
        else
          latencias[fase].push_back(double(relogio.nsecsElapsed()) / 1e6);
        QFile::remove(resposta);
      }
    }
    if (imprimindo) {
      msFase[fase] += double(duracao.elapsed());
      tratadasNaFase[fase] += tratadas - antes;
      // Lets the print thread take what is left, so that the next idle phase is idle: the request
      // in hand ends its tries (up to a minute against the silent server), the others print.
      PortaDoBar(kPortaBar);
      QElapsedTimer espera;
      espera.start();
      while (!Repor(false) && espera.elapsed() < 120000) QThread::msleep(20);
      for (const auto& [nome, conteudo, producao] : impressoes) {
        QFile::remove(pasta + nome);
        QFile::remove(pasta + nome + ".aguardando");
      }
    }
  }
  parar = true;
  bool todas = true;
  for (const auto& l : latencias) todas = todas && !l.empty();
  if (!programa.Rodando() || !todas) {
    std::printf("the program ended during the run\n");
    return 1;
  }
  std::printf("%d phases of %d locks and %d unlocks each, turn about; requests unanswered in 20 s: %d\n", fases, kMesas,
              kMesas, semResposta);
  const Percentis livre = Calcular(latencias[kLivre]);
  for (int k = 0; k < kFases; ++k) {
    const Percentis p = Calcular(latencias[k]);
    std::printf("lock latency, %-32s median %8.1f ms  p99 %8.1f ms  (n=%zu)", kNomes[k], p.mediana, p.p99,
                latencias[k].size());
    if (k != kLivre) {
      std::printf("  / idle: median %.2f, p99 %.2f; print requests handled in the phases %d (%.1f per second), failed %d",
                  p.mediana / livre.mediana, p.p99 / livre.p99, tratadasNaFase[k],
                  1000.0 * tratadasNaFase[k] / std::max(1.0, msFase[k]), comErro[k]);
    }
    std::printf("\n");
  }
  programa.Parar();
  return 0;
}
