/*
 * Checks TThreadTravamento, which answers lock files (".LCK") and remote statements (".SQL") in
 * the requests folder with ".RET" replies whose fields are joined by '|'. Locks take transaction
 * slots in md->cdsTravamento and stay held after the thread stops, until the pool's transactions
 * are finished. A failed request gets no reply, and later ones are still answered. The last test
 * runs the same work through ThreadsServico with the probe thread, with MD set only for the run.
 */
#include "service/thread_travamento.h"

#include <QElapsedTimer>
#include <QThread>

#include "service/threads_servico.h"
#include "service/travamento.h"
#include "service/travamento_teste.h"

namespace {

class ThreadTravamento : public Travamentos {
 protected:
  // The thread is destroyed before the base fixture's teardown, so it no longer touches the folder
  // or md while those are taken down.
  void TearDown() override {
    thread.reset();
    Travamentos::TearDown();
  }

  void Iniciar(const QString& chave = kChaveTeste) {
    // Each start makes a new thread on the fixture's folder and md, using the key the statements
    // are encrypted with.
    thread = std::make_unique<TThreadTravamento>(kPastaRequisicoes, *md, chave);
    thread->Start();
  }

  // Waits (up to 10 s) for a file of the folder to appear, and reads it.
  QByteArray Esperar(const QString& nome) {
    QElapsedTimer relogio;
    relogio.start();
    while (!Existe(nome) && relogio.elapsed() < 10000) QThread::msleep(5);
    return Retorno(nome);
  }

  std::unique_ptr<TThreadTravamento> thread;
};

TEST_F(ThreadTravamento, LockThenRemoteSqlOfOnePassThenUnlock) {
  // Both requests wait before the thread starts: the lock is handled before the statement.
  Soltar("trava.LCK", "1 05 0000000012 1 003\r\n");
  // The statement text is encrypted with the thread's key and ends with '#'; the reply repeats the
  // four fields in front of it, as "05|0000000012|1|003|".
  Soltar("pedido.SQL", ("05 0000000012 1 003 " +
                     Criptografar("update CADMESA set MES_DESCRICAO = 'x' where LOJ_CODIGO = 1 and MES_CODIGO = 20",
                                  kChaveTeste) +
                     "#\r\n")
                        .toUtf8());
  Iniciar();
  // A lock "1 05 0000000012 1 003" is answered with its five fields joined by '|' and a trailing
  // '|', as in "1|05|0000000012|1|003|".
  EXPECT_EQ(Esperar("PEDIDO.RET"), Bytes("05|0000000012|1|003|"));
  EXPECT_EQ(Esperar("TRAVA.RET"), Bytes("1|05|0000000012|1|003|"));
  EXPECT_EQ(ContarNoOutro("select count(*) from CADMESA where MES_DESCRICAO = 'x'"), 1);
  // Table 12 of the request, 0000000012, stays locked until the unlock with leading field 2 comes.
  EXPECT_FALSE(MesaLivre(12));

  Soltar("solta.LCK", "2 05 0000000012 1 003\r\n");
  EXPECT_EQ(Esperar("SOLTA.RET"), Bytes("2|05|0000000012|1|003|"));
  EXPECT_TRUE(MesaLivre(12));
  thread->Terminate();
  thread->WaitFor();

  // The first pass logs the lock and then the statement's own pair; the second pass, for the
  // unlock, logs one more pair.
  const QStringList linhas = LinhasCategoria("ThreadExecArquivo");
  ASSERT_GE(linhas.size(), 6);
  EXPECT_EQ(linhas.mid(0, 4),
            (QStringList{"TThreadTravamento", "TThreadTravamento - fim", "TratarExecSQL", "TratarExecSQL - fim"}));
  EXPECT_EQ(linhas.mid(4, 2), (QStringList{"TThreadTravamento", "TThreadTravamento - fim"}));
}

TEST_F(ThreadTravamento, RequestStillHeldByItsWriterIsLeftForTheNextPass) {
  // Passada is called directly, without Start, so each pass runs exactly when the test wants it.
  TThreadTravamento passada(kPastaRequisicoes, *md, kChaveTeste);
  QFile escritor(Caminho("a.LCK"));
  ASSERT_TRUE(escritor.open(QIODevice::WriteOnly));
  passada.Passada();  // still empty: an empty request would be deleted unanswered
  escritor.write("1 05 0000000012");
  escritor.flush();
  passada.Passada();
  // A file still open for writing is neither renamed nor answered, and takes no lock slot.
  EXPECT_EQ(Arquivos(), QStringList{"a.LCK"});
  EXPECT_EQ(md->cdsTravamento.RecordCount(), 0);
  EXPECT_TRUE(LinhasCategoria("Travamento").isEmpty());

  escritor.write(" 1 003\r\n");
  escritor.close();
  passada.Passada();
  EXPECT_EQ(Retorno("A.RET"), Bytes("1|05|0000000012|1|003|"));
}

// Stopping the thread releases nothing; only FinalizarTransacoesDoPool frees table 12.
TEST_F(ThreadTravamento, HeldLocksOutliveTheThreadUntilThePoolIsFinished) {
  Iniciar();
  Soltar("a.LCK", "1 05 0000000012 1 003");
  EXPECT_EQ(Esperar("A.RET"), Bytes("1|05|0000000012|1|003|"));
  thread->Terminate();
  thread->WaitFor();
  EXPECT_FALSE(MesaLivre(12));
  md->FinalizarTransacoesDoPool();
  EXPECT_TRUE(MesaLivre(12));
}

TEST_F(ThreadTravamento, FailureOfOneRequestEndsOnlyThatRequest) {
  // With the connection closed, the lock request fails: its error goes to the main log, no reply
  // is written, and the Travamento category still shows the attempt.
  md->ibdConexao.Fechar();
  Soltar("a.LCK", "1 05 0000000012 1 003");
  Iniciar();
  QElapsedTimer relogio;
  relogio.start();
  while (!MainLog().contains("TratarTravamento - Arquivo: a.LCK Erro: ") && relogio.elapsed() < 10000)
    QThread::msleep(5);
  EXPECT_TRUE(MainLog().contains("TratarTravamento - Arquivo: a.LCK Erro: ")) << MainLog().toStdString();
  EXPECT_FALSE(Existe("A.RET"));
  EXPECT_TRUE(LinhasCategoria("Travamento").last().endsWith(" >> Pocket = 5 >> Travar"));

  {
    // The connection is reopened under md->Trava() while the thread is running; b.LCK is then
    // answered as usual.
    std::lock_guard<std::mutex> trava(md->Trava());
    md->ibdConexao.Abrir(conexao, "SYSDBA", banco_teste::Senha());
  }
  Soltar("b.LCK", "1 05 0000000012 1 003");
  EXPECT_EQ(Esperar("B.RET"), Bytes("1|05|0000000012|1|003|"));
  thread->Terminate();
  thread->WaitFor();
  ASSERT_NE(md->cdsTravamento.Localizar("M", 12), nullptr);
  EXPECT_EQ(md->cdsTravamento.Localizar("M", 12)->Transacao, 1);  // the failed request's slot came back
  EXPECT_FALSE(MesaLivre(12));
}

}  // namespace

namespace {

TEST_F(ThreadTravamento, ProgramsThreadsAnswerProbesAndLocks) {
  // The shared MD is pointed at the fixture's md only for the service's lifetime and cleared
  // before md is torn down.
  MD = md.get();
  {
    ThreadsServico servico;
    servico.Iniciar(kPastaRequisicoes);
    Soltar("A.TST", "");
    Soltar("b.LCK", "1 05 0000000012 1 003");
    // An empty probe gets an empty reply, so the file's existence is checked on its own: an empty
    // read cannot tell an empty reply from a missing one.
    EXPECT_TRUE(Esperar("A.RET").isEmpty());
    EXPECT_TRUE(Existe("A.RET"));
    EXPECT_EQ(Esperar("B.RET"), Bytes("1|05|0000000012|1|003|"));
    servico.PararEAguardar();
  }
  MD = nullptr;
  EXPECT_FALSE(MesaLivre(12));  // held until the pool is finished at the stop
}

}  // namespace
