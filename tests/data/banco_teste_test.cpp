/*
 * Checks that the fixture creates a usable database, and that an accented value inserted by a
 * script while LANG, LC_ALL and LC_CTYPE are unset reads back unchanged.
 */
#include "support/banco_teste.h"

#include <gtest/gtest.h>

#include "data/consulta.h"
#include "data/firebird.h"

TEST(BancoTeste, CreatesAFreshDatabaseFromTheSchema) {
  // An empty connection name means the database was not created, so the test stops before running
  // anything on it.
  const QString conexao = banco_teste::Criar("fixture");
  ASSERT_FALSE(conexao.isEmpty());
  banco_teste::Executar(conexao, "insert into CONTROLE (LOJ_CODIGO) values (1);");
}

// A fresh machine often runs without any locale set; the scripts' accented texts must still arrive.
TEST(BancoTeste, ScriptsKeepAccentedTextsWithoutALocale) {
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
    // A variable that was unset before (null) stays unset; the read-back below runs with the
    // restored locale.
    if (!antes[i].isNull()) qputenv(variaveis[i], antes[i]);
  }

  FbConexao banco;
  banco.Abrir(conexao, "SYSDBA", banco_teste::Senha());
  FbTransacao transacao(banco);
  TConsulta consulta(banco, transacao, "select CFG_VALOR from CONFIGGERAL where LOJ_CODIGO = 9");
  consulta.Open();
  EXPECT_EQ(consulta.FieldByName("CFG_VALOR").AsString(), QString("PREFERÊNCIA"));
}
