/*
 * Tests DescricaoTipoVendaProducao on store 2's database. A CADTIPOVENDA row of store 2 for the
 * site gives its description, with accents made plain and a colon appended. Without such a row, or
 * when the lookup fails, the sale kind's fixed label is used. The legacy fixture never reads
 * stored descriptions.
 */
#include "printing/impressoras/descricao_tipo_venda_producao.h"

#include "printing/loja_dois_teste.h"

namespace {

// Site 7 has an accent and a trailing space, site 8 has no description, and site 9 belongs to
// store 1.
const char kTiposVenda[] = R"(
insert into CADTIPOVENDA (LOJ_CODIGO, TPV_CODIGO, TPV_DESCRICAOPRODUCAO) values (2, 7, 'SALÃO ');
insert into CADTIPOVENDA (LOJ_CODIGO, TPV_CODIGO, TPV_DESCRICAOPRODUCAO) values (2, 8, null);
insert into CADTIPOVENDA (LOJ_CODIGO, TPV_CODIGO, TPV_DESCRICAOPRODUCAO) values (1, 9, 'BALCAO 2');
)";

class ProductionLabel : public LojaDoisTeste {
 protected:
  QString Dados() const override { return kTiposVenda; }
};

class ProductionLabelLegacy : public ProductionLabel {
 protected:
  bool Legado() const override { return true; }
};

TEST_F(ProductionLabel, StoredDescriptionWithPlainLettersAndColon) {
  // 'SALÃO ' becomes 'SALAO :': only the accent changes, and the trailing space stays before the
  // colon.
  EXPECT_EQ(DescricaoTipoVendaProducao(3, 7), "SALAO :");
  EXPECT_EQ(DescricaoTipoVendaProducao(2, 7), "SALAO :") << "the row decides whatever the kind";
  EXPECT_EQ(DescricaoTipoVendaProducao(4, 8), ":") << "a row without description";
}

TEST_F(ProductionLabel, WithoutARowTheKindsFixedLabel) {
  // Kinds 2 and 0 have no fixed label.
  const std::pair<int, const char*> casos[] = {{1, "PRE-VENDA:"}, {3, "MESA:"}, {4, "CARTAO:"}, {2, ""}, {0, ""}};
  for (const auto& [tipo, rotulo] : casos) {
    EXPECT_EQ(DescricaoTipoVendaProducao(tipo, 9), rotulo) << "site 9 is another store's; kind " << tipo;
  }
}

TEST_F(ProductionLabel, FailedLookUpGivesTheFixedLabel) {
  ExecutarNoOutro("drop table CADTIPOVENDA");
  EXPECT_EQ(DescricaoTipoVendaProducao(4, 7), "CARTAO:");
}

TEST_F(ProductionLabelLegacy, LegacyLayoutNeverReadsTheDescriptions) {
  EXPECT_EQ(DescricaoTipoVendaProducao(3, 7), "MESA:");
  EXPECT_EQ(DescricaoTipoVendaProducao(1, 7), "PRE-VENDA:");
}

}  // namespace
