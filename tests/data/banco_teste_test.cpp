#include "support/banco_teste.h"

#include <gtest/gtest.h>

TEST(BancoTeste, CreatesAFreshDatabaseFromTheSchema) {
  const QString conexao = banco_teste::Criar("fixture");
  ASSERT_FALSE(conexao.isEmpty());
  banco_teste::Executar(conexao, "insert into CONTROLE (LOJ_CODIGO) values (1);");
}
