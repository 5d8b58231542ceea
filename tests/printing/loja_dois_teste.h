#pragma once
// The data module of store 2 on a fresh database holding the rows of Dados(): its configuration in
// the key/value layout (two CONFIGGERAL rows), or in the legacy wide layout when Legado() says so.
#include "support/md_global_teste.h"

class LojaDoisTeste : public MDGlobalTeste {
 protected:
  virtual QString Dados() const = 0;
  virtual bool Legado() const { return false; }

  QStringList ScriptsExtras() const override {
    if (Legado()) {
      return {Dados(), banco_teste::ConfiguracaoLegada(), "insert into CONFIGGERAL (LOJ_CODIGO) values (2);"};
    }
    return {Dados(), R"(
insert into CONFIGGERAL (LOJ_CODIGO, CFG_HABILITACAO, CFG_TIPO, CFG_TAMANHO, CFG_VALOR) values (2, 'CFG_A', 'CHAR', 1, 'S');
insert into CONFIGGERAL (LOJ_CODIGO, CFG_HABILITACAO, CFG_TIPO, CFG_TAMANHO, CFG_VALOR) values (2, 'CFG_B', 'CHAR', 1, 'S');
)"};
  }
  void SetUp() override {
    MDGlobalTeste::SetUp();
    md->iLOJ_CODIGO = 2;
  }
};
