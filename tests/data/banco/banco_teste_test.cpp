/*
 * Tests the test-database fixture. A database made from the schema has exactly the schema's tables
 * and starts empty, also when it is copied from a template. A copy made inside a test is gone once
 * that test ends, which is checked by running this same binary again on two disabled tests. A
 * script's accented text arrives intact with no locale set.
 */
#include "support/banco_teste.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "data/banco/consulta.h"
#include "data/banco/firebird.h"
#include "platform/execucao.h"

namespace {

// The first value of a one-row query.
int Contar(const QString& conexao, const QString& sql) {
  // Each call opens a connection and transaction of its own; the query must name its single column
  // CONTAGEM.
  FbConexao banco;
  banco.Abrir(conexao, "SYSDBA", banco_teste::Senha());
  FbTransacao transacao(banco);
  TConsulta consulta(banco, transacao, sql);
  consulta.Open();
  return consulta.FieldByName("CONTAGEM").AsInteger();
}

// The database file of a connection name "server:/path/file.fdb".
QString Arquivo(const QString& conexao) { return conexao.mid(conexao.indexOf(':') + 1); }

// Carries the copy's file path from the first disabled test to the second; both run in one
// process, in the order they are defined.
QString copiaDoPrimeiro;

}  // namespace

TEST(BancoTeste, CreatesAFreshDatabaseFromTheSchema) {
  QFile esquema(QUORIN_SOURCE_DIR "/db/schema.sql");
  ASSERT_TRUE(esquema.open(QIODevice::ReadOnly));
  // The multiline option makes ^ match at every line start, so each "create table" line, in any
  // case, counts once; the user tables in RDB$RELATIONS (system flag 0, not views) must match that
  // count.
  const qsizetype tabelas =
      QString::fromUtf8(esquema.readAll()).count(QRegularExpression("^create table ", QRegularExpression::CaseInsensitiveOption |
                                                                                   QRegularExpression::MultilineOption));
  ASSERT_GT(tabelas, 0);
  for (int vez = 0; vez < 2; ++vez) {  // the second from the template the first one left
    const QString conexao = banco_teste::Criar("fixture");
    ASSERT_FALSE(conexao.isEmpty());
    EXPECT_EQ(Contar(conexao, "select count(*) as CONTAGEM from RDB$RELATIONS "
                              "where coalesce(RDB$SYSTEM_FLAG, 0) = 0 and RDB$VIEW_BLR is null"),
              tabelas);
    // Zero rows on the second pass as well shows that the row the first pass inserted did not
    // reach the template the second copy came from.
    EXPECT_EQ(Contar(conexao, "select count(*) as CONTAGEM from CONTROLE"), 0);
    banco_teste::Executar(conexao, "insert into CONTROLE (LOJ_CODIGO) values (1);");
    EXPECT_EQ(Contar(conexao, "select count(*) as CONTAGEM from CONTROLE"), 1);
  }
}

// Run one after the other in a program of their own by the test below.
TEST(BancoTesteCopias, DISABLED_1ACopyMadeInATest) {
  // Arquivo keeps what follows the first ':' of the connection name, the path the existence checks
  // use.
  copiaDoPrimeiro = Arquivo(banco_teste::Criar("copia"));
  EXPECT_TRUE(QFile::exists(copiaDoPrimeiro));
}
TEST(BancoTesteCopias, DISABLED_2IsGoneWhenThatTestEnded) {
  ASSERT_FALSE(copiaDoPrimeiro.isEmpty());
  EXPECT_FALSE(QFile::exists(copiaDoPrimeiro)) << copiaDoPrimeiro.toStdString();
}

TEST(BancoTeste, EachCopyIsRemovedWhenItsTestEnds) {
  // Runs this very executable (through /proc/self/exe) with only the BancoTesteCopias tests,
  // disabled ones included, so the second one sees the first one's copy after that test ended;
  // standard error is merged into the output, bounded at 120 s.
  PedidoExecucao pedido(QFileInfo("/proc/self/exe").symLinkTarget(),
                        {"--gtest_filter=BancoTesteCopias.*", "--gtest_also_run_disabled_tests"});
  pedido.erros = SaidaDeErros::JuntarASaida;
  pedido.tempoLimiteMs = 120000;
  const ResultadoExecucao testes = ExecutarAteOFim(pedido);
  ASSERT_TRUE(testes.terminou) << testes.erroInicio.toStdString();
  const QByteArray saida = testes.saida;
  EXPECT_EQ(testes.codigo, 0) << saida.constData();
  // Exit code 0 alone does not show both ran; gtest's summary line must report two passed tests.
  EXPECT_TRUE(saida.contains("[  PASSED  ] 2 tests")) << saida.constData();
}

// A fresh machine often runs without any locale set; the scripts' accented texts must still arrive.
TEST(BancoTeste, ScriptsKeepAccentedTextsWithoutALocale) {
  // All three variables are unset so the script runs with no locale at all; their old values are
  // kept to be restored.
  const char* variaveis[] = {"LANG", "LC_ALL", "LC_CTYPE"};
  QByteArray antes[3];
  for (int i = 0; i < 3; ++i) {
    antes[i] = qgetenv(variaveis[i]);
    qunsetenv(variaveis[i]);
  }
  const QString conexao = banco_teste::Criar("sem_locale");
  banco_teste::Executar(conexao,
                        "insert into CONFIGGERAL (LOJ_CODIGO, CFG_HABILITACAO, CFG_TIPO, CFG_TAMANHO, CFG_VALOR, "
                        "CFG_ATIVO) values (9, 'CFG_TESTE', 'VARCHAR', 48, 'PREFERÊNCIA', 'S');");
  for (int i = 0; i < 3; ++i) {
    // Only variables that were set before are put back, before the read-back, so the query runs
    // with the machine's own locale.
    if (!antes[i].isNull()) qputenv(variaveis[i], antes[i]);
  }

  FbConexao banco;
  banco.Abrir(conexao, "SYSDBA", banco_teste::Senha());
  FbTransacao transacao(banco);
  TConsulta consulta(banco, transacao, "select CFG_VALOR from CONFIGGERAL where LOJ_CODIGO = 9");
  consulta.Open();
  EXPECT_EQ(consulta.FieldByName("CFG_VALOR").AsString(), QString("PREFERÊNCIA"));
}
