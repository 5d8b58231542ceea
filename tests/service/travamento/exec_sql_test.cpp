/*
 * Tests the remote-SQL requests that a pocket sends while it holds a table or card lock. Each
 * request is a file of fixed columns and a scrambled statement. The handler runs the statement in
 * the transaction of the matching lock and answers with a reply file whose third field is the
 * result. The fixture first takes two locks through the lock handling. The tests then check how
 * the commit flag, failures, time bounds, refused statements and unreadable or unmatched requests
 * change what other connections can see and which rows stay locked.
 */
#include "service/travamento/travamento.h"

#include <chrono>

#include "service/travamento_teste.h"
#include "support/prazos_teste.h"

namespace {

using namespace std::chrono_literals;

// Every test starts with pocket 5 holding table 12 and card 30, so a request's columns decide
// whether it finds a lock's transaction.
class ExecSQL : public Travamentos {
 protected:
  void SetUp() override {
    Travamentos::SetUp();
    Travar("1 05 0000000012 1 003");  // table 12 for pocket 5
    Travar("1 05 0000000030 1 004");  // card 30 for pocket 5
    // The two lock requests leave their replies in the folder, and these are cleared so that the
    // Arquivos() checks see only what the SQL request left.
    for (const QString& nome : Arquivos()) QFile::remove(Caminho(nome));
  }

  // Each call reuses t.LCK, so the lock handling's reply to it is named T.RET.
  void Travar(const QByteArray& linha) {
    Soltar("t.LCK", linha);
    TratarTravamento(*md, kPastaRequisicoes, "t.LCK");
  }

  // The request line: the fixed columns, the scrambled statement and one closing character.
  static QByteArray Linha(const QString& colunas, const QString& sql) {
    return (colunas + " " + Criptografar(sql, kChaveTeste) + "#").toUtf8();
  }

  // Empty content gets no line break, so the empty-request case really hands over an empty file.
  // An empty QString key reaches the handler as-is, which is how the missing-key test is built.
  void Pedir(const QByteArray& linha, const QString& chave = kChaveTeste) {
    Soltar("r.sql", linha.isEmpty() ? linha : linha + "\r\n");
    TratarExecSQL(*md, kPastaRequisicoes, "r.sql", chave);
  }

  // A request named r.sql is answered in R.RET, with the base name in capitals.
  QByteArray Resposta() const { return Retorno("R.RET"); }
  // The count runs on the other connection, so it sees only committed rows; a zero here means the
  // work is still held in the lock's transaction.
  int Descricoes(const QString& texto) {
    return ContarNoOutro("select count(*) from CADMESA where MES_DESCRICAO = '" + texto + "'");
  }
};

// Table 20 is not locked by any pocket, so MesaLivre(20) shows whether the statement's own row
// lock is still held.
const QString kAtualizaMesa20 = "update CADMESA set MES_DESCRICAO = 'pocket' where LOJ_CODIGO = 1 and MES_CODIGO = 20";

TEST_F(ExecSQL, WorkWithoutCommitStaysInvisibleUntilUnlock) {
  // The fourth column is 0, so the statement runs without commit: the reply is 1 but the update
  // stays invisible.
  Pedir(Linha("05 0000000012 0 003", kAtualizaMesa20));
  EXPECT_EQ(Arquivos(), QStringList{"R.RET"});
  EXPECT_EQ(Resposta(), Bytes("05|0000000012|1|003|"));
  EXPECT_EQ(Descricoes("pocket"), 0);
  EXPECT_FALSE(MesaLivre(20));  // the statement's own row lock
  EXPECT_FALSE(MesaLivre(12));

  // The unlock of table 12 ends the lock's transaction, and only then does the update become
  // visible and both rows free.
  Travar("2 05 0000000012 0 003");
  EXPECT_EQ(Descricoes("pocket"), 1);
  EXPECT_TRUE(MesaLivre(12));
  EXPECT_EQ(LinhasCategoria("Execucao"),
            (QStringList{"r.sql", "Apagou arquivo = Sim", "Abriu arquivo", "sSQL = " + kAtualizaMesa20,
                         "iPocket = 5 | (Mesa/Cartao) = 12 | iTipoVend = 3 | iControle = 12",
                         "Achou Travamento para esse controle", "iRetorno = 1", "Gerou retorno = Sim"}));
}

// A request the folder will not let go of is not run at every pass: it waits, unrun, until it can
// be deleted, and then runs once.
TEST_F(ExecSQL, RequestThatCannotBeDeletedWaitsUnrun) {
  const QString comando = "insert into CADMESA (LOJ_CODIGO, MES_CODIGO, MES_DESCRICAO) values (1, 900, 'pocket')";
  Soltar("r.sql", Linha("05 0000000012 1 003", comando) + "\r\n");
  // If the flag cannot be set the test cannot build its case, so it is skipped rather than failed.
  if (!Imutavel("r.sql", true)) GTEST_SKIP() << "this file system cannot make a file undeletable";
  TratarExecSQL(*md, kPastaRequisicoes, "r.sql", kChaveTeste);
  // A second pass behaves like the first, as the two "Não" log pairs below show: nothing runs
  // while the file stays undeletable.
  TratarExecSQL(*md, kPastaRequisicoes, "r.sql", kChaveTeste);
  // The flag must come off before the last pass, or the file could never be deleted.
  ASSERT_TRUE(Imutavel("r.sql", false));
  EXPECT_EQ(Arquivos(), QStringList{"r.sql"});
  EXPECT_EQ(Descricoes("pocket"), 0);
  EXPECT_EQ(LinhasCategoria("Execucao"),
            (QStringList{"r.sql", "Apagou arquivo = Não", "r.sql", "Apagou arquivo = Não"}));

  // Once deletable, the request is taken and, with commit flag 1, its insert is visible at once.
  TratarExecSQL(*md, kPastaRequisicoes, "r.sql", kChaveTeste);
  EXPECT_EQ(Arquivos(), QStringList{"R.RET"});
  EXPECT_EQ(Resposta(), Bytes("05|0000000012|1|003|"));
  EXPECT_EQ(Descricoes("pocket"), 1);
}

TEST_F(ExecSQL, CommitFlagMakesTheWorkVisibleAtOnceAndTheCardStaysLocked) {
  // With commit flag 1 the update is committed immediately and row 20 is free again. Card 30 and
  // its lock record still stay.
  Pedir(Linha("05 0000000030 1 004", kAtualizaMesa20));
  EXPECT_EQ(Resposta(), Bytes("05|0000000030|1|004|"));
  EXPECT_EQ(Descricoes("pocket"), 1);
  EXPECT_TRUE(MesaLivre(20));
  EXPECT_FALSE(CartaoLivre(30));
  ASSERT_NE(md->cdsTravamento.Localizar("C", 30), nullptr);

  // Later work of the same lock is again held back until the unlock.
  QFile::remove(Caminho("R.RET"));
  // The same lock with flag 0 is back to held work, which becomes visible only at the unlock on
  // the next lines.
  Pedir(Linha("05 0000000030 0 004",
              "update CADMESA set MES_DESCRICAO = 'depois' where LOJ_CODIGO = 1 and MES_CODIGO = 21"));
  EXPECT_EQ(Descricoes("depois"), 0);
  Travar("2 05 0000000030 0 004");
  EXPECT_EQ(Descricoes("depois"), 1);
  EXPECT_TRUE(CartaoLivre(30));
}

TEST_F(ExecSQL, FailingStatementLeavesTheLocksTransactionAsItWas) {
  // This first request leaves uncommitted work in table 12's transaction, which the two failures
  // below must not disturb.
  Pedir(Linha("05 0000000012 0 003", kAtualizaMesa20));
  QFile::remove(Caminho("R.RET"));
  // The test expects this insert to fail and answer 2, even with commit flag 1.
  Pedir(Linha("05 0000000012 1 003", "insert into CADMESA (LOJ_CODIGO, MES_CODIGO) values (1, 1)"));
  EXPECT_EQ(Resposta(), Bytes("05|0000000012|2|003|"));
  QFile::remove(Caminho("R.RET"));
  // A statement on a table that does not exist answers 3.
  Pedir(Linha("05 0000000012 1 003", "update TABELA_QUE_NAO_EXISTE set X = 1"));
  EXPECT_EQ(Resposta(), Bytes("05|0000000012|3|003|"));
  // Neither failure committed the earlier work nor ended the lock.
  EXPECT_EQ(Descricoes("pocket"), 0);
  EXPECT_FALSE(MesaLivre(12));
  Travar("2 05 0000000012 0 003");
  EXPECT_EQ(Descricoes("pocket"), 1);
}

// A statement that runs past its bound is cancelled, so that it cannot hold the lock thread and
// the data-module lock: it answers 3, and the lock and the work done before it stay, to be committed
// with the unlock.
TEST_F(ExecSQL, StatementPastItsBoundAnswersThreeAndKeepsTheLockAndTheWorkBeforeIt) {
  // The procedure loops for 60 s on the other connection's clock, far longer than any of the
  // bounds set below.
  ExecutarNoOutro("create procedure ESPERA_LONGA as declare inicio timestamp; begin "
                  "inicio = cast('NOW' as timestamp); "
                  "while (datediff(millisecond from inicio to cast('NOW' as timestamp)) < 60000) do inicio = inicio; "
                  "end");
  int reinicios = 0;
  // The counter shows that cancelling the statement never reaches the program's finishing path.
  md->FinalizarPrograma = [&] { ++reinicios; };
  Pedir(Linha("05 0000000012 0 003", kAtualizaMesa20));
  QFile::remove(Caminho("R.RET"));
  {
    // The shortened bounds hold only inside this block, so the later request runs under the normal
    // ones.
    const PrazosDeTeste prazos({10s, 1s, 20s});
    Pedir(Linha("05 0000000012 1 003", "execute procedure ESPERA_LONGA"));
  }
  EXPECT_EQ(Resposta(), Bytes("05|0000000012|3|003|"));
  EXPECT_EQ(reinicios, 0);
  EXPECT_NE(md->cdsTravamento.Localizar("M", 12), nullptr);
  EXPECT_FALSE(MesaLivre(12));
  EXPECT_EQ(Descricoes("pocket"), 0);

  // The lock's transaction goes on: a later statement of the pocket runs in it.
  QFile::remove(Caminho("R.RET"));
  Pedir(Linha("05 0000000012 0 003",
              "update CADMESA set MES_DESCRICAO = 'depois' where LOJ_CODIGO = 1 and MES_CODIGO = 21"));
  EXPECT_EQ(Resposta(), Bytes("05|0000000012|1|003|"));
  Travar("2 05 0000000012 0 003");
  EXPECT_EQ(Descricoes("pocket"), 1);
  EXPECT_EQ(Descricoes("depois"), 1);
}

TEST_F(ExecSQL, StatementsThatEndTheTransactionAreRefused) {
  Pedir(Linha("05 0000000012 0 003", kAtualizaMesa20));
  // Leading blanks, line breaks, tabs, both comment styles and any letter case are all tried, and
  // none of them gets a transaction-ending statement through.
  for (const QString& sql : {QString("commit"), QString("  ROLLBACK"), QString("set transaction wait"), QString("\nCommit\twork"),
                             QString("/* fim */ commit"), QString("-- fim\r\n/**/rollback"), QString("/*\n*/\tCOMMIT")}) {
    QFile::remove(Caminho("R.RET"));
    Pedir(Linha("05 0000000012 1 003", sql));
    EXPECT_EQ(Resposta(), Bytes("05|0000000012|3|003|")) << sql.toStdString();
  }
  // Seven refusals later, the held update is still uncommitted and table 12 still locked.
  EXPECT_EQ(Descricoes("pocket"), 0);
  EXPECT_FALSE(MesaLivre(12));
  Travar("2 05 0000000012 0 003");
  EXPECT_EQ(Descricoes("pocket"), 1);
}

// Each case's fields are a name for the test, the request columns, the expected reply and one line
// the execution log must contain.
struct CasoSemTrava {
  const char* nome;
  const char* colunas;
  const char* resposta;
  const char* linhaCategoria;
};

// gtest prints a failing case by its name instead of its raw bytes.
void PrintTo(const CasoSemTrava& c, std::ostream* os) { *os << c.nome; }

class ExecSQLSemTrava : public ExecSQL, public ::testing::WithParamInterface<CasoSemTrava> {};

TEST_P(ExecSQLSemTrava, AnswersZeroAndRunsNothing) {
  const CasoSemTrava c = GetParam();
  // Row 20 stays free in every case, which shows the statement never ran.
  Pedir(Linha(c.colunas, kAtualizaMesa20));
  EXPECT_EQ(Resposta(), Bytes(c.resposta));
  EXPECT_TRUE(MesaLivre(20));
  EXPECT_TRUE(LinhasCategoria("Execucao").contains(c.linhaCategoria));
  EXPECT_TRUE(LinhasCategoria("Execucao").contains("iRetorno = 0"));
}

// The cases are: card 30 asked as a table looks for a table lock, and table 12 asked as a card
// looks for a card lock. Pocket 6 holds no lock at all. A type of "x4x" is read as 003, so it
// looks for table 30, which does not exist.
INSTANTIATE_TEST_SUITE_P(
    ExecSQL, ExecSQLSemTrava,
    ::testing::Values(
        // card 30 asked as a table looks for a table lock
        CasoSemTrava{"cartao_como_mesa", "05 0000000030 0 003", "05|0000000030|0|003|",
                     "Não encontrou o pocket/mesa no travamento"},
        CasoSemTrava{"mesa_como_cartao", "05 0000000012 0 004", "05|0000000012|0|004|",
                     "Não encontrou o pocket/mesa no travamento"},
        CasoSemTrava{"outro_pocket", "06 0000000012 0 003", "06|0000000012|0|003|",
                     "Não achou travamento para esse pocket"},
        CasoSemTrava{"tipo_nao_numerico", "05 0000000030 0 x4x", "05|0000000030|0|003|",
                     "Não encontrou o pocket/mesa no travamento"}),
    [](const ::testing::TestParamInfo<CasoSemTrava>& info) { return std::string(info.param.nome); });

TEST_F(ExecSQL, PreSaleLocksAreNeverUsed) {
  // Operation 4 takes pre-sale 555 for pocket 5. An SQL request with type 000 still answers 0, so
  // pre-sale locks never lend their transaction.
  Travar("4 05 0000000555 1 000");
  QFile::remove(Caminho("T.RET"));
  Pedir(Linha("05 0000000555 0 000", kAtualizaMesa20));
  EXPECT_EQ(Resposta(), Bytes("05|0000000555|0|000|"));
  EXPECT_TRUE(MesaLivre(20));
}

TEST_F(ExecSQL, MissingKeyRefusesWithThreeAndNeverLogsTheStatement) {
  // An empty key refuses with 3 before the statement is unscrambled, so no "sSQL" line reaches the
  // execution log.
  Pedir(Linha("05 0000000012 0 003", kAtualizaMesa20), QString());
  EXPECT_EQ(Resposta(), Bytes("05|0000000012|3|003|"));
  EXPECT_TRUE(MesaLivre(20));
  EXPECT_TRUE(MainLog().contains("TratarExecSQL - Arquivo: r.sql Erro: chave das requisições de SQL remoto não configurada"));
  for (const QString& linha : LinhasCategoria("Execucao")) EXPECT_FALSE(linha.startsWith("sSQL")) << linha.toStdString();
}

// The cases are: an empty file is deleted unopened. Pocket 00 and the lone "0" parse but match
// nothing, and a bare "0" leaves the type at its default of 3. A non-numeric control reads as 0.
// None of them writes a reply.
TEST_F(ExecSQL, RequestsThatComeToNothingAreDeletedWithoutReply) {
  struct Caso {
    QByteArray conteudo;
    QStringList linhas;  // category lines after the file name
  };
  const Caso casos[] = {
      {"", {"Apagou arquivo = Sim"}},
      {Linha("00 0000000012 0 003", kAtualizaMesa20),
       {"Apagou arquivo = Sim", "Abriu arquivo", "sSQL = " + kAtualizaMesa20,
        "iPocket = 0 | (Mesa/Cartao) = 12 | iTipoVend = 3 | iControle = 12"}},
      {"05 00000000xx 0 003 abc",
       {"Apagou arquivo = Sim", "Abriu arquivo", "sSQL = " + QString(QChar(0x1E)) + QChar(0xFA),  // 'a' - 'C', 'b' - 'h' (0xFA: "ú")
        "iPocket = 5 | (Mesa/Cartao) = 0 | iTipoVend = 3 | iControle = 0"}},
      {"0", {"Apagou arquivo = Sim", "Abriu arquivo", "sSQL = ",
             "iPocket = 0 | (Mesa/Cartao) = 0 | iTipoVend = 3 | iControle = 0"}},
  };
  for (const Caso& c : casos) {
    // The day's execution log is removed before each case so that LinhasCategoria returns only
    // that case's lines.
    QFile::remove(raiz.Raiz() + "/c/quorinwin/Log/GerencMobile_" + QDate::currentDate().toString("yyyy-MM-dd") +
                  "_Execucao.LOG");
    Pedir(c.conteudo);
    EXPECT_TRUE(Arquivos().isEmpty()) << c.conteudo.toStdString();
    EXPECT_EQ(LinhasCategoria("Execucao"), QStringList{"r.sql"} + c.linhas) << c.conteudo.toStdString();
  }
  EXPECT_TRUE(MesaLivre(20));
}

TEST_F(ExecSQL, GarbageStatementAnswersThree) {
  // Bytes that do not unscramble into a usable statement answer 3, and table 12's lock is kept.
  Pedir(QByteArray("05 0000000012 0 003 ") + QByteArray("\xFF\x00\x80\xC3", 4) + "zz");
  EXPECT_EQ(Resposta(), Bytes("05|0000000012|3|003|"));
  EXPECT_FALSE(MesaLivre(12));
}

}  // namespace
