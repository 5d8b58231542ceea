/*
 * Tests DescricaoTipoVendaProducao(kind, site), the sale-type label on production prints. Store
 * 2's rows for sites 7 and 8 decide the label whatever the kind, and site 9 belongs to store 1.
 * Without a usable row, or when the table lookup fails, the kind's fixed label is used. The legacy
 * fixture swaps the key-value settings for the wide configuration row, where descriptions are
 * never read.
 */
#include "printing/descricao_tipo_venda_producao.h"

#include "support/md_global_teste.h"

namespace {

const char kTiposVenda[] = R"(
insert into CADTIPOVENDA (LOJ_CODIGO, TPV_CODIGO, TPV_DESCRICAOPRODUCAO) values (2, 7, 'SALÃO ');
insert into CADTIPOVENDA (LOJ_CODIGO, TPV_CODIGO, TPV_DESCRICAOPRODUCAO) values (2, 8, null);
insert into CADTIPOVENDA (LOJ_CODIGO, TPV_CODIGO, TPV_DESCRICAOPRODUCAO) values (1, 9, 'BALCAO 2');
)";

const char kChaveValor[] = R"(
insert into CONFIGGERAL (LOJ_CODIGO, CFG_HABILITACAO, CFG_TIPO, CFG_TAMANHO, CFG_VALOR) values (2, 'CFG_A', 'CHAR', 1, 'S');
insert into CONFIGGERAL (LOJ_CODIGO, CFG_HABILITACAO, CFG_TIPO, CFG_TAMANHO, CFG_VALOR) values (2, 'CFG_B', 'CHAR', 1, 'S');
)";

class ProductionLabel : public MDGlobalTeste {
 protected:
  QStringList ScriptsExtras() const override { return {kTiposVenda, kChaveValor}; }
  void SetUp() override {
    MDGlobalTeste::SetUp();
    // Store 2 makes sites 7 and 8 this store's and site 9 another store's.
    md->iLOJ_CODIGO = 2;
  }
};

class ProductionLabelLegacy : public ProductionLabel {
 protected:
  QStringList ScriptsExtras() const override {
    return {kTiposVenda, banco_teste::ConfiguracaoLegada(), "insert into CONFIGGERAL (LOJ_CODIGO) values (2);"};
  }
};

TEST_F(ProductionLabel, StoredDescriptionWithPlainLettersAndColon) {
  // "SALÃO " loses its accent and keeps its trailing space before the colon.
  EXPECT_EQ(DescricaoTipoVendaProducao(3, 7), "SALAO :");
  EXPECT_EQ(DescricaoTipoVendaProducao(2, 7), "SALAO :") << "the row decides whatever the kind";
  EXPECT_EQ(DescricaoTipoVendaProducao(4, 8), ":") << "a row without description";
}

TEST_F(ProductionLabel, WithoutARowTheKindsFixedLabel) {
  // Kinds 1, 3 and 4 have fixed labels; kinds 2 and 0 give an empty label.
  const std::pair<int, const char*> casos[] = {{1, "PRE-VENDA:"}, {3, "MESA:"}, {4, "CARTAO:"}, {2, ""}, {0, ""}};
  for (const auto& [tipo, rotulo] : casos) {
    EXPECT_EQ(DescricaoTipoVendaProducao(tipo, 9), rotulo) << "site 9 is another store's; kind " << tipo;
  }
}

TEST_F(ProductionLabel, FailedLookUpGivesTheFixedLabel) {
  // Dropping the table makes the lookup fail.
  ExecutarNoOutro("drop table CADTIPOVENDA");
  EXPECT_EQ(DescricaoTipoVendaProducao(4, 7), "CARTAO:");
}

TEST_F(ProductionLabelLegacy, LegacyLayoutNeverReadsTheDescriptions) {
  EXPECT_EQ(DescricaoTipoVendaProducao(3, 7), "MESA:");
  EXPECT_EQ(DescricaoTipoVendaProducao(1, 7), "PRE-VENDA:");
}

}  // namespace
