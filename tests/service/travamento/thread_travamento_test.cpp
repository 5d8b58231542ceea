#include "service/travamento/thread_travamento.h"

#include <QElapsedTimer>
#include <QThread>

#include "service/threads/threads_servico.h"
#include "service/requisicoes_vazias.h"
#include "service/travamento/travamento.h"
#include "service/travamento_teste.h"
#include "support/escritor_tardio.h"

namespace {

// The clock of the waits for empty requests, set by the test.
QDateTime agoraDaEspera;
QDateTime AgoraDaEspera() { return agoraDaEspera; }

class ThreadTravamento : public Travamentos {
 protected:
  bool TravaNoTeste() const override { return false; }  // the lock thread takes it
  void TearDown() override {
    thread.reset();
    DefinirRelogioEspera(nullptr);
    Travamentos::TearDown();
  }

  // The waits for empty requests counted on the test's clock, from noon.
  static void RelogioDaEspera() {
    agoraDaEspera = QDateTime(QDate(2024, 3, 5), QTime(12, 0));
    DefinirRelogioEspera(&AgoraDaEspera);
  }

  void Iniciar(const QString& chave = kChaveTeste) {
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
  Soltar("pedido.SQL", ("05 0000000012 1 003 " +
                     Criptografar("update CADMESA set MES_DESCRICAO = 'x' where LOJ_CODIGO = 1 and MES_CODIGO = 20",
                                  kChaveTeste) +
                     "#\r\n")
                        .toUtf8());
  Iniciar();
  EXPECT_EQ(Esperar("PEDIDO.RET"), Bytes("05|0000000012|1|003|"));
  EXPECT_EQ(Esperar("TRAVA.RET"), Bytes("1|05|0000000012|1|003|"));
  EXPECT_EQ(ContarNoOutro("select count(*) from CADMESA where MES_DESCRICAO = 'x'"), 1);
  EXPECT_FALSE(MesaLivre(12));

  Soltar("solta.LCK", "2 05 0000000012 1 003\r\n");
  EXPECT_EQ(Esperar("SOLTA.RET"), Bytes("2|05|0000000012|1|003|"));
  EXPECT_TRUE(MesaLivre(12));
  thread->Terminate();
  thread->WaitFor();

  const QStringList linhas = LinhasCategoria("ThreadExecArquivo");
  ASSERT_GE(linhas.size(), 6);
  EXPECT_EQ(linhas.mid(0, 4),
            (QStringList{"TThreadTravamento", "TThreadTravamento - fim", "TratarExecSQL", "TratarExecSQL - fim"}));
  EXPECT_EQ(linhas.mid(4, 2), (QStringList{"TThreadTravamento", "TThreadTravamento - fim"}));
}

TEST_F(ThreadTravamento, RequestStillHeldByItsWriterIsLeftForTheNextPass) {
  TThreadTravamento passada(kPastaRequisicoes, *md, kChaveTeste);
  QFile escritor(Caminho("a.LCK"));
  ASSERT_TRUE(escritor.open(QIODevice::WriteOnly));
  passada.Passada();  // still empty: an empty request would be deleted unanswered
  escritor.write("1 05 0000000012");
  escritor.flush();
  passada.Passada();
  EXPECT_EQ(Arquivos(), QStringList{"a.LCK"});
  EXPECT_EQ(md->cdsTravamento.RecordCount(), 0);
  EXPECT_TRUE(LinhasCategoria("Travamento").isEmpty());
  EXPECT_TRUE(LinhasCategoria("ThreadExecArquivo").isEmpty()) << "a pass that only passed over held requests";

  escritor.write(" 1 003\r\n");
  escritor.close();
  passada.Passada();
  EXPECT_EQ(Retorno("A.RET"), Bytes("1|05|0000000012|1|003|"));
}

// A handheld's request made empty through the share and written 300 ms later through the same open
// file is answered: found empty, it is left in the folder and looked at again.
TEST_F(ThreadTravamento, ARequestMadeEmptyAndWrittenLaterIsAnswered) {
  Iniciar();
  for (const PedidoComResposta& p : TravaESQLDoPocket5("x")) {
    EXPECT_TRUE(EscritorTardio::EscreverDepois(Caminho(p.nome), 300, p.linha))
        << p.nome.toStdString() << " was deleted before its bytes came";
    EXPECT_EQ(Esperar(p.retorno), p.resposta) << p.nome.toStdString();
  }
  EXPECT_EQ(ContarNoOutro("select count(*) from CADMESA where MES_DESCRICAO = 'x'"), 1);
  EXPECT_FALSE(MesaLivre(12));
}

// An empty request that stays empty is waited for 15 whole seconds and then goes as an empty
// request always went: deleted, no reply, no trace line; a pass that only waits writes no lines.
TEST_F(ThreadTravamento, AnEmptyRequestThatStaysEmptyIsDeletedUnansweredOnceItsWaitIsOver) {
  RelogioDaEspera();
  TThreadTravamento passada(kPastaRequisicoes, *md, kChaveTeste);
  Soltar("v.LCK", "");
  Soltar("v.SQL", "\xEF\xBB\xBF");
  EXPECT_TRUE(passada.Passada()) << "waited-for requests are looked at again after the pause";
  agoraDaEspera = agoraDaEspera.addSecs(15);
  EXPECT_TRUE(passada.Passada());
  EXPECT_EQ(Arquivos(), (QStringList{"v.LCK", "v.SQL"}));
  EXPECT_TRUE(LinhasCategoria("ThreadExecArquivo").isEmpty());
  EXPECT_TRUE(LinhasCategoria("Execucao").isEmpty());

  agoraDaEspera = agoraDaEspera.addSecs(1);
  EXPECT_FALSE(passada.Passada());
  EXPECT_TRUE(Arquivos().isEmpty()) << Arquivos().join(",").toStdString();
  EXPECT_TRUE(LinhasCategoria("Travamento").isEmpty());
  EXPECT_EQ(LinhasCategoria("Execucao"), (QStringList{"v.SQL", "Apagou arquivo = Sim"}));
  EXPECT_EQ(LinhasCategoria("ThreadExecArquivo"),
            (QStringList{"TThreadTravamento", "TThreadTravamento - fim", "TratarExecSQL", "TratarExecSQL - fim"}));
}

// Its wait is its own: a request found empty later waits from then, and one written meanwhile is
// handled at the next look.
TEST_F(ThreadTravamento, EachEmptyRequestWaitsFromWhenItWasFoundEmpty) {
  RelogioDaEspera();
  TThreadTravamento passada(kPastaRequisicoes, *md, kChaveTeste);
  Soltar("a.LCK", "");
  Soltar("b.LCK", "");
  passada.Passada();
  agoraDaEspera = agoraDaEspera.addSecs(10);
  Soltar("c.LCK", "");
  Soltar("b.LCK", "1 05 0000000012 1 003\r\n");
  passada.Passada();
  EXPECT_EQ(Retorno("B.RET"), Bytes("1|05|0000000012|1|003|"));
  agoraDaEspera = agoraDaEspera.addSecs(6);
  passada.Passada();
  EXPECT_EQ(Arquivos(), (QStringList{"B.RET", "c.LCK"}));
  agoraDaEspera = agoraDaEspera.addSecs(10);
  passada.Passada();
  EXPECT_EQ(Arquivos(), QStringList{"B.RET"});
}

// A request the folder will not let go of is taken once and then left alone, lines and all, until
// it is gone or written anew: it never locks again what its handheld has let go since.
TEST_F(ThreadTravamento, RequestThatCannotBeDeletedIsHandledOnceThenLeftAlone) {
  TThreadTravamento passada(kPastaRequisicoes, *md, kChaveTeste);
  Soltar("t.LCK", "1 05 0000000012 1 003\r\n");
  if (!Imutavel("t.LCK", true)) GTEST_SKIP() << "this file system cannot make a file undeletable";
  passada.Passada();
  EXPECT_EQ(Retorno("T.RET"), Bytes("1|05|0000000012|1|003|"));
  QFile::remove(Caminho("T.RET"));  // the handheld read its reply
  Soltar("u.LCK", "2 05 0000000012 1 003\r\n");
  passada.Passada();
  EXPECT_EQ(Retorno("U.RET"), Bytes("2|05|0000000012|1|003|"));
  QFile::remove(Caminho("U.RET"));
  for (int i = 0; i < 3; ++i) passada.Passada();
  const bool tirou = Imutavel("t.LCK", false);
  EXPECT_EQ(Arquivos(), QStringList{"t.LCK"});
  EXPECT_EQ(md->cdsTravamento.RecordCount(), 0);
  EXPECT_TRUE(MesaLivre(12));
  EXPECT_EQ(LinhasCategoria("Travamento").size(), 2);
  EXPECT_EQ(LinhasCategoria("ThreadExecArquivo"),
            (QStringList{"TThreadTravamento", "TThreadTravamento - fim", "TThreadTravamento", "TThreadTravamento - fim"}));
  EXPECT_EQ(MainLog().count("t.LCK"), 1) << MainLog().toStdString();
  EXPECT_TRUE(MainLog().contains("TratarTravamento - Arquivo: t.LCK Erro: ")) << MainLog().toStdString();
  ASSERT_TRUE(tirou);

  // Written anew under the same name, it is a request of its own.
  Soltar("t.LCK", "1 06 0000000012 1 003\r\n");
  {
    QFile arquivo(Caminho("t.LCK"));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadWrite));
    arquivo.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
  }
  passada.Passada();
  EXPECT_EQ(Arquivos(), QStringList{"T.RET"});
  EXPECT_EQ(Retorno("T.RET"), Bytes("1|06|0000000012|1|003|"));
}

// A remote-SQL request the folder will not let go of is never run, and read only once.
TEST_F(ThreadTravamento, RemoteSqlThatCannotBeDeletedIsReadOnceAndNeverRun) {
  TThreadTravamento passada(kPastaRequisicoes, *md, kChaveTeste);
  Soltar("trava.LCK", "1 05 0000000012 1 003\r\n");
  passada.Passada();
  QFile::remove(Caminho("TRAVA.RET"));
  const QString sql = "update CADMESA set MES_DESCRICAO = 'x' where LOJ_CODIGO = 1 and MES_CODIGO = 20";
  Soltar("r.sql", ("05 0000000012 1 003 " + Criptografar(sql, kChaveTeste) + "#\r\n").toUtf8());
  if (!Imutavel("r.sql", true)) GTEST_SKIP() << "this file system cannot make a file undeletable";
  for (int i = 0; i < 3; ++i) passada.Passada();
  const bool tirou = Imutavel("r.sql", false);
  EXPECT_EQ(Arquivos(), QStringList{"r.sql"});
  EXPECT_EQ(ContarNoOutro("select count(*) from CADMESA where MES_DESCRICAO = 'x'"), 0);
  EXPECT_EQ(LinhasCategoria("Execucao"), (QStringList{"r.sql", "Apagou arquivo = Não"}));
  EXPECT_EQ(MainLog().count("r.sql"), 1) << MainLog().toStdString();
  ASSERT_TRUE(tirou);
}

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
    TravaLiberadaNasEsperas trava(md->Trava());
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

// On a watched folder an idle lock thread sleeps until a request comes (here for up to an hour), and
// answers it then.
TEST_F(ThreadTravamento, AnIdleThreadAnswersALockAsItArrives) {
  thread = std::make_unique<TThreadTravamento>(kPastaRequisicoes, *md, kChaveTeste);
  thread->Pasta().PausaOciosaMs = 3600000;
  Soltar("a.LCK", "1 05 0000000012 1 003\r\n");
  thread->Start();
  EXPECT_EQ(Esperar("A.RET"), Bytes("1|05|0000000012|1|003|"));  // the first pass; it sleeps now
  Soltar("b.LCK", "2 05 0000000012 1 003\r\n");
  EXPECT_EQ(Esperar("B.RET"), Bytes("2|05|0000000012|1|003|")) << "the sleeping thread did not wake";
  EXPECT_TRUE(MesaLivre(12));
}

}  // namespace

namespace {

TEST_F(ThreadTravamento, ProgramsThreadsAnswerProbesAndLocks) {
  MD = md.get();
  {
    ThreadsServico servico;
    servico.Iniciar(kPastaRequisicoes);
    Soltar("A.TST", "");
    Soltar("b.LCK", "1 05 0000000012 1 003");
    EXPECT_TRUE(Esperar("A.RET").isEmpty());
    EXPECT_TRUE(Existe("A.RET"));
    EXPECT_EQ(Esperar("B.RET"), Bytes("1|05|0000000012|1|003|"));
    servico.PararEAguardar();
  }
  MD = nullptr;
  EXPECT_FALSE(MesaLivre(12));  // held until the pool is finished at the stop
}

}  // namespace
