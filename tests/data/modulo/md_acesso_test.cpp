/*
 * Tests TMD's data access against a test database prepared by MDTeste, which also offers a second
 * connection for seeing what has been committed. ExecutarSQL gives 1 on success, 2 on a unique-key
 * violation and 3 on other failures and refusals. Its transaction mode and selector decide where a
 * statement runs and whether it is committed. Selectors 1 and 2 name the main and second
 * transactions, and 11 to 60 name pool slots 1 to 50. The file also checks query field access, the
 * transaction pool, the CONTROLE and CONTROLEDATA counters, and the death tests for the lock rule.
 */
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include "data/janelas.h"
#include "support/md_teste.h"

namespace {

// TESTE has three separate uniqueness rules (primary key, named constraint, plain unique index),
// so each kind of violation can be tested. The two alter statements add the CTR_TESTE counter
// column the counter tests use.
const char kTabelas[] = R"(
create table TESTE (ID integer not null primary key, NOME varchar(20), VALOR numeric(18,4),
                    CODIGO integer, APELIDO varchar(10), constraint UQ_TESTE_CODIGO unique (CODIGO));
create unique index IX_TESTE_APELIDO on TESTE (APELIDO);
alter table CONTROLE add CTR_TESTE integer default 0;
alter table CONTROLEDATA add CTR_TESTE integer default 0;
)";

class DataAccess : public MDTeste {
 protected:
  QStringList ScriptsExtras() const override { return {kTabelas}; }
  // Counts through the other connection, so only committed rows show up.
  int Visiveis() { return ContarNoOutro("select count(*) from TESTE"); }
  // Counts through md in the chosen transaction, so that transaction's uncommitted rows are
  // included. The alias N is read as "n", since field names are matched regardless of case.
  int VistosPeloMD(quint8 selector) {
    std::unique_ptr<TConsulta> q;
    EXPECT_EQ(md->Consultar("select count(*) as N from TESTE", q, selector), 1);
    return q->FieldByName("n").AsInteger();
  }
};

struct CasoTransacao {
  quint8 transacao;
  quint8 selector;
  quint8 resultado;
  bool ativaDepois;  // the selected (or default) transaction is still active
  bool confirmada;   // the other connection sees the row
};

void PrintTo(const CasoTransacao& c, std::ostream* os) {
  *os << "transacao " << int(c.transacao) << ", selector " << int(c.selector) << ": result " << int(c.resultado)
      << (c.ativaDepois ? ", still active" : "") << (c.confirmada ? ", committed" : "");
}

class TransactionModes : public DataAccess, public ::testing::WithParamInterface<CasoTransacao> {};

TEST_P(TransactionModes, RunStartAndCommitAsAsked) {
  const CasoTransacao c = GetParam();
  if (c.selector >= 11 && c.selector <= 60) {
    // A pool selector needs its slot to exist: slots 1 to selector-10 are created first. Each call
    // hands back the next slot number, so selector 60 creates 50 slots.
    for (int slot = 1; slot <= c.selector - 10; ++slot) ASSERT_EQ(md->CriarTransacao(), slot);
  }
  EXPECT_EQ(md->ExecutarSQL("insert into TESTE (ID) values (1)", c.transacao, c.selector), c.resultado);
  // Selectors 0, 61 and 99 name no transaction, so their state is read from the main transaction,
  // selector 1.
  const bool nomeiaTransacao = c.selector == 1 || c.selector == 2 || (c.selector >= 11 && c.selector <= 60);
  EXPECT_EQ(md->TransacaoAtiva(nomeiaTransacao ? c.selector : 1), c.ativaDepois);
  EXPECT_EQ(Visiveis(), c.confirmada ? 1 : 0);
}

// Modes 0 and 1 leave the work in an active, uncommitted transaction. Modes 2 and 3 commit it, and
// modes 4 and 255 are refused with 3. For example, {3, 61} returns 1, yet the row stays
// uncommitted in the main transaction.
INSTANTIATE_TEST_SUITE_P(
    ExecutarSQL, TransactionModes,
    ::testing::Values(CasoTransacao{0, 1, 1, true, false}, CasoTransacao{1, 1, 1, true, false},
                      CasoTransacao{2, 1, 1, false, true}, CasoTransacao{3, 1, 1, false, true},
                      CasoTransacao{4, 1, 3, false, false}, CasoTransacao{255, 2, 3, false, false},
                      CasoTransacao{3, 2, 1, false, true}, CasoTransacao{0, 2, 1, true, false},
                      CasoTransacao{3, 11, 1, false, true}, CasoTransacao{1, 60, 1, true, false},
                      // selectors naming no transaction run in the main one and never commit it
                      CasoTransacao{3, 0, 1, true, false}, CasoTransacao{2, 99, 1, true, false},
                      CasoTransacao{3, 61, 1, true, false}),
    [](const ::testing::TestParamInfo<CasoTransacao>& info) {
      return "mode" + std::to_string(info.param.transacao) + "_selector" + std::to_string(info.param.selector);
    });

// The refusal runs nothing and writes nothing to the log.
TEST_F(DataAccess, ModeFourRunsNothing) {
  EXPECT_EQ(md->ExecutarSQL("insert into TESTE (ID) values (1)", 4, 1), 3);
  EXPECT_EQ(VistosPeloMD(1), 0);
  EXPECT_EQ(MainLog(), "");
}

// The row count is written even when the statement fails: a duplicate insert gives 2 and turns the
// 99 into 0.
TEST_F(DataAccess, StatementsTellTheRowsTheyChanged) {
  quint64 linhas = 99;
  ASSERT_EQ(md->ExecutarSQL("insert into TESTE (ID) values (1)", 0, 1, &linhas), 1);
  EXPECT_EQ(linhas, 1u);
  ASSERT_EQ(md->ExecutarSQL("insert into TESTE (ID) values (2)", 0, 1), 1);
  ASSERT_EQ(md->ExecutarSQL("update TESTE set NOME = 'x'", 0, 1, &linhas), 1);
  EXPECT_EQ(linhas, 2u);
  ASSERT_EQ(md->ExecutarSQL("update TESTE set NOME = 'x' where ID = 3", 0, 1, &linhas), 1);
  EXPECT_EQ(linhas, 0u);
  linhas = 99;
  EXPECT_EQ(md->ExecutarSQL("insert into TESTE (ID) values (1)", 0, 1, &linhas), 2);
  EXPECT_EQ(linhas, 0u);
}

// Statements that would end or reset their transaction are refused with 3, even when a comment
// comes first. The transaction stays active and still holds its row, and the slot goes on working
// until releasing it commits both rows.
TEST_F(DataAccess, StatementsThatEndTheirTransactionAreRefused) {
  const int slot = md->CriarTransacao();
  const quint8 sel = static_cast<quint8>(slot + 10);
  ASSERT_EQ(md->ExecutarSQL("insert into TESTE (ID) values (1)", 1, sel), 1);
  for (const char* sql : {"commit", "/* x */ rollback", "commit retain", "set transaction read only"}) {
    EXPECT_EQ(md->ExecutarSQL(sql, 0, sel), 3) << sql;
    EXPECT_TRUE(md->TransacaoAtiva(sel)) << sql;
  }
  EXPECT_EQ(Visiveis(), 0);
  ASSERT_EQ(md->ExecutarSQL("insert into TESTE (ID) values (2)", 0, sel), 1);
  md->LiberarTransacao(slot);
  EXPECT_EQ(Visiveis(), 2);
}

TEST_F(DataAccess, StartRollsBackWhatTheTransactionHeld) {
  ASSERT_EQ(md->ExecutarSQL("insert into TESTE (ID) values (1)", 0, 2), 1);
  EXPECT_EQ(VistosPeloMD(2), 1);
  // Starting a transaction that is already active rolls back what it held, so row 1 disappears and
  // only row 2 is committed later.
  md->IniciarTransacao(2);
  EXPECT_TRUE(md->TransacaoAtiva(2));
  EXPECT_EQ(VistosPeloMD(2), 0);
  EXPECT_EQ(md->ExecutarSQL("insert into TESTE (ID) values (2)", 1, 2), 1);
  md->ConfirmarTransacao(2);
  EXPECT_EQ(Visiveis(), 1);
}

TEST_F(DataAccess, FailedStatementLeavesItsTransactionAsItWas) {
  ASSERT_EQ(md->ExecutarSQL("insert into TESTE (ID) values (1)", 1, 1), 1);
  // Mode 2 would commit, but the duplicate fails with 2 and neither commits nor rolls back: row 1
  // stays visible to md and hidden from the other connection.
  EXPECT_EQ(md->ExecutarSQL("insert into TESTE (ID) values (1)", 2, 1), 2);
  EXPECT_TRUE(md->TransacaoAtiva(1));
  EXPECT_EQ(VistosPeloMD(1), 1);
  EXPECT_EQ(Visiveis(), 0);
  md->CancelarTransacao(1);
  EXPECT_FALSE(md->TransacaoAtiva(1));
  EXPECT_EQ(VistosPeloMD(1), 0);
}

TEST_F(DataAccess, EveryUniqueViolationGivesTwoAndOtherErrorsThree) {
  ASSERT_EQ(md->ExecutarSQL("insert into TESTE (ID, CODIGO, APELIDO) values (1, 10, 'A')", 3, 1), 1);
  struct Caso { const char* sql; quint8 resultado; };
  const Caso casos[] = {
      {"insert into TESTE (ID) values (1)", 2},                 // primary key
      {"insert into TESTE (ID, CODIGO) values (2, 10)", 2},     // unique constraint
      {"insert into TESTE (ID, APELIDO) values (3, 'A')", 2},   // plain unique index
      {"insert into NAO_EXISTE (ID) values (1)", 3},
      {"insert into TESTE (ID, NOME) values (4, 'texto longo demais para a coluna')", 3},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(md->ExecutarSQL(c.sql, 0, 1), c.resultado) << c.sql;
    // Each failure logs the statement after " Intrução SQL: ", followed by CRLF.
    EXPECT_TRUE(MainLog().contains(QString(" Intrução SQL: %1\r\n").arg(c.sql))) << c.sql;
  }
  EXPECT_TRUE(MainLog().contains("Erro ao executar a função ExecutarSQL. Msg: violation of PRIMARY or UNIQUE KEY constraint"));
  std::unique_ptr<TConsulta> q;
  EXPECT_EQ(md->Consultar("select X from TESTE", q, 1), 3);
  EXPECT_TRUE(MainLog().contains("Erro ao executar a função Consultar. Msg: "));
}

// Field names are matched regardless of case. NULL reads as 0 or an empty string, and
// numeric(18,4) comes back as currency, so 12.3456 equals DeEscalado(123456). An unknown field
// throws even after the last row.
TEST_F(DataAccess, QueryReadsFieldsByNameWithTheInstallationsConversions) {
  ASSERT_EQ(md->ExecutarSQL("insert into TESTE (ID, NOME, VALOR) values (1, 'Pão de queijo', 12.3456)", 3, 1), 1);
  ASSERT_EQ(md->ExecutarSQL("insert into TESTE (ID) values (2)", 3, 1), 1);
  std::unique_ptr<TConsulta> q;
  ASSERT_EQ(md->Consultar("select ID, NOME, VALOR, CODIGO from TESTE order by ID", q, 1), 1);
  EXPECT_EQ(q->RecordCount(), 2);
  EXPECT_EQ(q->FieldByName("nome").AsString(), QString::fromUtf8("Pão de queijo"));
  EXPECT_EQ(q->FieldByName("Valor").AsCurrency(), Moeda::DeEscalado(123456));
  q->Next();
  EXPECT_FALSE(q->Eof());
  EXPECT_EQ(q->FieldByName("ID").AsInteger(), 2);
  EXPECT_EQ(q->FieldByName("CODIGO").AsInteger(), 0);
  EXPECT_EQ(q->FieldByName("NOME").AsString(), "");
  q->Next();
  EXPECT_TRUE(q->Eof());
  EXPECT_THROW(q->FieldByName("NAO_EXISTE"), ErroDataset);
}

// A failed query still hands back an object, but it is inactive and any field access throws.
TEST_F(DataAccess, InvalidQueryGivesThreeAndAClosedQuery) {
  std::unique_ptr<TConsulta> q;
  EXPECT_EQ(md->Consultar("select * from NAO_EXISTE", q, 1), 3);
  ASSERT_NE(q, nullptr);
  EXPECT_FALSE(q->Active());
  EXPECT_THROW(q->FieldByName("ID"), ErroDataset);
}

// Slots run from 1 to kTamanhoPool. A full pool throws, and the freed slot 7 is the one handed out
// next. FinalizarTransacoesDoPool commits all the slots and frees them, so numbering starts again
// at 1.
TEST_F(DataAccess, PoolHandsOutTheLowestFreeSlot) {
  for (int i = 1; i <= kTamanhoPool; ++i) ASSERT_EQ(md->CriarTransacao(), i);
  EXPECT_THROW(md->CriarTransacao(), ErroPoolTransacoes);
  md->LiberarTransacao(7);
  EXPECT_EQ(md->CriarTransacao(), 7);
  EXPECT_THROW(md->CriarTransacao(), ErroPoolTransacoes);
  // every slot still works after the refusals
  for (int i = 1; i <= kTamanhoPool; ++i) {
    ASSERT_EQ(md->ExecutarSQL(QString("insert into TESTE (ID) values (%1)").arg(i), 0, static_cast<quint8>(i + 10)), 1);
  }
  md->FinalizarTransacoesDoPool();
  EXPECT_EQ(Visiveis(), kTamanhoPool);
  EXPECT_EQ(md->CriarTransacao(), 1);
}

// A TMD that MDTeste has not prepared keeps its pool closed, so creating a transaction throws.
TEST_F(DataAccess, PoolIsClosedUntilPrepared) {
  TMD naoIniciado;
  EXPECT_THROW(naoIniciado.CriarTransacao(), ErroPoolTransacoes);
}

// Releasing a slot whose transaction is still active commits that transaction, so the row becomes
// visible to the other connection.
TEST_F(DataAccess, ReleasingAnActivePooledTransactionCommitsIt) {
  const int slot = md->CriarTransacao();
  ASSERT_EQ(md->ExecutarSQL("insert into TESTE (ID) values (1)", 1, static_cast<quint8>(slot + 10)), 1);
  EXPECT_EQ(Visiveis(), 0);
  md->LiberarTransacao(slot);
  EXPECT_EQ(Visiveis(), 1);
}

// A slot given back holds no transaction: work sent to it must not land in the main transaction,
// where nothing would commit it.
TEST_F(DataAccess, FreedSlotRunsNothing) {
  const int slot = md->CriarTransacao();
  md->LiberarTransacao(slot);
  std::unique_ptr<TConsulta> q;
  // Both calls throw; the checks that follow show the main transaction was not started and saw no
  // row.
  EXPECT_ANY_THROW(md->ExecutarSQL("insert into TESTE (ID) values (1)", 3, static_cast<quint8>(slot + 10)));
  EXPECT_ANY_THROW(md->Consultar("select count(*) from TESTE", q, static_cast<quint8>(slot + 10)));
  EXPECT_FALSE(md->TransacaoAtiva(1));
  EXPECT_EQ(VistosPeloMD(1), 0);
}

TEST_F(DataAccess, RowHeldByAPooledTransactionRefusesOthersAtOnce) {
  ExecutarNoOutro("insert into TESTE (ID, NOME) values (1, 'livre')");
  const int slot = md->CriarTransacao();
  const quint8 sel = static_cast<quint8>(slot + 10);
  ASSERT_EQ(md->ExecutarSQL("update TESTE set NOME = NOME where ID = 1", 1, sel), 1);
  // The other connection's update fails at once instead of waiting for the row. Cancelling its
  // transaction afterwards lets it run statements again.
  EXPECT_THROW(ExecutarNoOutro("update TESTE set NOME = 'outro' where ID = 1"), ErroBanco);
  outroTransacao->Cancelar();
  // commit retaining commits the work and keeps the transaction usable: the row is held again by
  // running the statement once more in the same transaction
  ASSERT_EQ(md->ExecutarSQL("insert into TESTE (ID) values (2)", 0, sel), 1);
  md->ConfirmarTransacaoMantendo(sel);
  EXPECT_TRUE(md->TransacaoAtiva(sel));
  EXPECT_EQ(Visiveis(), 2);
  ASSERT_EQ(md->ExecutarSQL("update TESTE set NOME = NOME where ID = 1", 0, sel), 1);
  EXPECT_THROW(ExecutarNoOutro("update TESTE set NOME = 'outro' where ID = 1"), ErroBanco);
  outroTransacao->Cancelar();
  md->LiberarTransacao(slot);
  // Once the slot is released, the row is free and the other connection's update goes through.
  ExecutarNoOutro("update TESTE set NOME = 'outro' where ID = 1");
}

// Trace with the stored value 9: 5 without overwrite keeps 9 and leaves the row unchanged, 5 with
// overwrite stores 5, 0 increments to 6, and 12 without overwrite is higher, so it is taken. A
// store with no row starts at 1. A negative overwrite and a field name that is not a plain column
// both give -1.
TEST_F(DataAccess, CountersNeverGoDownWithoutOverwrite) {
  ASSERT_EQ(md->ExecutarSQL("insert into CONTROLE (LOJ_CODIGO, CTR_TESTE) values (1, 9)", 3, 1), 1);
  EXPECT_EQ(md->GerarControle(1, "CTR_TESTE", 5, false), 9);
  EXPECT_EQ(ContarNoOutro("select CTR_TESTE from CONTROLE where LOJ_CODIGO = 1"), 9);
  EXPECT_EQ(md->GerarControle(1, "CTR_TESTE", 5, true), 5);
  EXPECT_EQ(md->GerarControle(1, "CTR_TESTE", 0, false), 6);
  EXPECT_EQ(md->GerarControle(1, "CTR_TESTE", 12, false), 12);
  EXPECT_EQ(ContarNoOutro("select CTR_TESTE from CONTROLE where LOJ_CODIGO = 1"), 12);
  // a store without a row gets one
  EXPECT_EQ(md->GerarControle(2, "CTR_TESTE", 0, false), 1);
  EXPECT_EQ(md->GerarControle(2, "CTR_TESTE", -3, true), -1);
  EXPECT_EQ(md->GerarControle(1, "CTR_TESTE; delete from CONTROLE", 0, false), -1);
}

// Each store and day keeps its own counter, whatever the time of day. ExibirControleData reads the
// counter without changing it and gives 0 for a day that has no row.
TEST_F(DataAccess, DateCountersKeepOneRowPerDay) {
  const QDateTime dia1(QDate(2024, 3, 5), QTime(10, 0));
  const QDateTime dia2(QDate(2024, 3, 6), QTime(0, 0));
  EXPECT_EQ(md->GerarControleData(1, dia1, "CTR_TESTE", 0, false), 1);
  EXPECT_EQ(md->GerarControleData(1, dia1, "CTR_TESTE", 0, false), 2);
  EXPECT_EQ(md->GerarControleData(1, dia2, "CTR_TESTE", 7, false), 7);
  EXPECT_EQ(md->ExibirControleData(1, dia1, "CTR_TESTE"), 2);
  EXPECT_EQ(md->ExibirControleData(1, dia2, "CTR_TESTE"), 7);
  EXPECT_EQ(md->ExibirControleData(1, QDateTime(QDate(2024, 3, 7), QTime(0, 0)), "CTR_TESTE"), 0);
}

// The data access and the data module's in-memory tables check the lock rule in the test builds:
// a call without the data module's lock, or inside a marked wait, ends the program naming the call.
TEST(DataAccessDeathTest, CallsWithoutTheLockOrInsideAWaitEndTheProgram) {
  // The threadsafe style re-runs the test binary for each death check, since the Qt process may
  // already have threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  TMD md;
  std::unique_ptr<TConsulta> q;
  EXPECT_DEATH(md.Consultar("SELECT 1 FROM RDB$DATABASE", q, kTransacaoPrincipal),
               "TMD::Consultar called without the lock that guards it");
  EXPECT_DEATH(md.ExecutarSQL("DELETE FROM CONFIG", 0, kTransacaoPrincipal),
               "TMD::ExecutarSQL called without the lock that guards it");
  EXPECT_DEATH(md.cdsImpressao.CreateDataSet({{"VIT_NUMLANCTO", TipoCampo::Inteiro}}),
               "TTabelaMemoria::CreateDataSet called without the lock that guards it");
  EXPECT_DEATH(md.cdsTravamento.Limpar(), "TTabelaTravamento::Limpar called without the lock that guards it");
  EXPECT_DEATH(
      {
        TravaLiberadaNasEsperas trava(md.Trava());
        EsperaMarcada espera;
        md.Consultar("SELECT 1 FROM RDB$DATABASE", q, kTransacaoPrincipal);
      },
      "TMD::Consultar called inside a marked wait");
  // Inside a wait that runs outside the lock, an in-memory table call is treated as a call without
  // the lock.
  EXPECT_DEATH(
      {
        TravaLiberadaNasEsperas trava(md.Trava());
        EsperaForaDaTrava espera;
        md.cdsImpressaoObs.EmptyDataSet();
      },
      "TTabelaMemoria::EmptyDataSet called without the lock that guards it");
}

}  // namespace
