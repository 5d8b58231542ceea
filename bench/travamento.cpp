// Handheld locks and unlocks of many tables by request files, against the private server of
// scripts/fbserver: the latency from a request file's appearance to its reply's final name through
// the running lock thread, and the handling time of one request alone.
//   QUORIN_FB_SERVER, QUORIN_DB_PASSWORD, QUORIN_TEST_DATA as for the tests.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QRandomGenerator>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <mutex>
#include <vector>

#include "maquina.h"
#include "data/funcoes/funcoes_log.h"
#include "data/modulo/md.h"
#include "platform/caminhos.h"
#include "platform/compartilhamento.h"
#include "platform/espera_sem_trava.h"
#include "service/travamento/thread_travamento.h"
#include "service/travamento/travamento.h"
#include "support/arquivos_teste.h"
#include "support/banco_teste.h"

namespace {

constexpr int kMesas = 40;
constexpr int kRodadasThread = 5;    // each: lock every table, then unlock every table
constexpr int kRodadasDiretas = 50;
const QString kPasta = QStringLiteral("C:\\quorinwin\\Arquivos\\");

QByteArray Pedido(int operacao, int mesa) {
  return QString("%1 05 %2 1 003\r\n").arg(operacao).arg(mesa, 10, 10, QChar('0')).toUtf8();
}

void Escrever(const QString& caminho, const QByteArray& conteudo) {
  QFile arquivo(caminho);
  if (arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate)) arquivo.write(conteudo);
}

void Relatar(const char* titulo, std::vector<double> micros) {
  std::sort(micros.begin(), micros.end());
  const auto em = [&](double q) { return micros[std::min(micros.size() - 1, size_t(q * double(micros.size())))]; };
  std::printf("%-58s n=%5zu  median %9.1f us  p99 %9.1f us  max %9.1f us\n", titulo, micros.size(), em(0.5), em(0.99),
              micros.back());
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ImprimirMaquina();
  PastaDeTeste raiz;
  DefinirPastaLog(raiz.Caminho("Log/"));
  QString script;
  for (int mesa = 1; mesa <= kMesas; ++mesa)
    script += QString("insert into CADMESA (LOJ_CODIGO, MES_CODIGO) values (1, %1);\n").arg(mesa);
  const QString banco = banco_teste::Criar("bench_travamento", {script});
  TMD md;
  md.ibdConexao.Abrir(banco, "SYSDBA", banco_teste::Senha());
  md.VTInicializar();
  md.iLOJ_CODIGO = 1;
  const QString pasta = CaminhoLocal(kPasta);
  QDir().mkpath(pasta);

  // The handling alone: each request handled at once under the data module's lock. In the same
  // rounds, for comparison, the database's part of each alone: a pooled transaction takes the
  // table's lock statement, and its commit is the unlock.
  std::vector<double> travar, destravar, bancoTravar, bancoDestravar;
  QElapsedTimer relogio;
  for (int rodada = 0; rodada < kRodadasDiretas; ++rodada) {
    for (int operacao : {1, 2}) {
      for (int mesa = 1; mesa <= kMesas; ++mesa) {
        const QString nome = QString("m%1.LCK").arg(mesa);
        Escrever(pasta + nome, Pedido(operacao, mesa));
        relogio.start();
        {
          TravaLiberadaNasEsperas trava(md.Trava());
          TratarTravamento(md, kPasta, nome);
        }
        (operacao == 1 ? travar : destravar).push_back(double(relogio.nsecsElapsed()) / 1000.0);
        QFile::remove(pasta + QString("M%1.RET").arg(mesa));
      }
    }
    for (int mesa = 1; mesa <= kMesas; ++mesa) {
      TravaLiberadaNasEsperas trava(md.Trava());
      relogio.start();
      const int slot = md.CriarTransacao();
      md.ExecutarSQL(InstrucaoTravamento("M", 1, mesa), 1, static_cast<quint8>(slot + 10));
      bancoTravar.push_back(double(relogio.nsecsElapsed()) / 1000.0);
      relogio.start();
      md.ConfirmarTransacao(static_cast<quint8>(slot + 10));
      md.LiberarTransacao(slot);
      bancoDestravar.push_back(double(relogio.nsecsElapsed()) / 1000.0);
    }
  }
  Relatar("handling alone, lock (file read, statement, reply)", travar);
  Relatar("database alone, lock (pooled transaction, statement)", bancoTravar);
  Relatar("handling alone, unlock (file read, commit, reply)", destravar);
  Relatar("database alone, unlock (commit, transaction back)", bancoDestravar);

  // The look at the open files that each pass with requests makes before handling them.
  std::vector<double> emUso;
  Escrever(pasta + "x.LCK", Pedido(1, 1));
  for (int i = 0; i < 200; ++i) {
    relogio.start();
    ArquivosTravadosPorOutro({pasta + "x.LCK"});
    emUso.push_back(double(relogio.nsecsElapsed()) / 1000.0);
  }
  QFile::remove(pasta + "x.LCK");
  Relatar("open-file check of one pass (outside the data-module lock)", emUso);

  // Through the running thread, one request at a time.
  std::vector<double> latencia;
  int perdidas = 0;  // replies that did not come within 5 s: counted apart, not as samples
  TThreadTravamento thread(kPasta, md, QStringLiteral("chave"));
  thread.Start();
  for (int rodada = 0; rodada < kRodadasThread; ++rodada) {
    for (int operacao : {1, 2}) {
      for (int mesa = 1; mesa <= kMesas; ++mesa) {
        const QString temporario = pasta + QString("t%1.tmp").arg(mesa);
        const QString resposta = pasta + QString("T%1.RET").arg(mesa);
        Escrever(temporario, Pedido(operacao, mesa));
        // Requests come at any moment of the thread's pause, not just after its last reply.
        QThread::usleep(QRandomGenerator::global()->bounded(50000));
        relogio.start();
        QFile::rename(temporario, pasta + QString("t%1.LCK").arg(mesa));  // the request appears whole
        while (!QFile::exists(resposta) && relogio.elapsed() < 5000) QThread::usleep(100);
        if (QFile::exists(resposta))
          latencia.push_back(double(relogio.nsecsElapsed()) / 1000.0);
        else
          ++perdidas;
        QFile::remove(resposta);
      }
    }
  }
  thread.Terminate();
  thread.WaitFor();
  if (!latencia.empty()) Relatar("appearance to final reply name, through the lock thread", latencia);
  std::printf("replies lost (none within 5 s): %d of %d requests\n", perdidas, perdidas + int(latencia.size()));
  std::printf("(on a watched folder the request's arrival ends the lock thread's pause: the rest is its handling)\n");
  md.FinalizarTransacoesDoPool();
  return 0;
}
