/*
 * Tests two production lookups against store 2 (as the expectations imply). PdvPorTipoVenda maps a
 * sale type to the terminal configured in CONFIGTIPOVENDAPDV, and otherwise returns this copy's
 * own terminal (9). DescricaoComposicaoProducao returns a composition operation's production text.
 * Each case seeds the rows below, and some then drop a table through the second connection to make
 * the query fail.
 */
#include "printing/descricao_composicao_producao.h"
#include "printing/tickets/pdv_por_tipo_venda.h"

#include "printing/loja_dois_teste.h"

namespace {

// Sale types 12 and 13 hold a zero and a null terminal, and 14 belongs to store 1, so all three
// fall back like the unlisted type 99. Only operation 3 is both active and of store 2.
const char kDadosConsultas[] = R"(
insert into CONFIGTIPOVENDAPDV (LOJ_CODIGO, TPV_CODIGO, PDV_CODIGO) values (2, 11, 4);
insert into CONFIGTIPOVENDAPDV (LOJ_CODIGO, TPV_CODIGO, PDV_CODIGO) values (2, 12, 0);
insert into CONFIGTIPOVENDAPDV (LOJ_CODIGO, TPV_CODIGO, PDV_CODIGO) values (2, 13, null);
insert into CONFIGTIPOVENDAPDV (LOJ_CODIGO, TPV_CODIGO, PDV_CODIGO) values (1, 14, 6);
insert into CADCOMPOSICAOOPERACAO (LOJ_CODIGO, COP_CODIGO, COP_DESCCUPOMPRODUCAO, COP_ATIVO) values (2, 3, 'ADICIONAR', 'S');
insert into CADCOMPOSICAOOPERACAO (LOJ_CODIGO, COP_CODIGO, COP_DESCCUPOMPRODUCAO, COP_ATIVO) values (2, 4, 'TIRAR', 'N');
insert into CADCOMPOSICAOOPERACAO (LOJ_CODIGO, COP_CODIGO, COP_DESCCUPOMPRODUCAO, COP_ATIVO) values (1, 5, 'TROCAR', 'S');
)";

class ProductionLookUps : public LojaDoisTeste {
 protected:
  QString Dados() const override { return kDadosConsultas; }
  void SetUp() override {
    LojaDoisTeste::SetUp();
    // The fallback every case expects, chosen so it cannot be confused with any seeded terminal.
    md->iPDV_CODIGO = 9;
  }
};

class ProductionLookUpsLegacy : public ProductionLookUps {
 protected:
  bool Legado() const override { return true; }
};

TEST_F(ProductionLookUps, TerminalOfASaleTypeOrThisCopysTerminal) {
  // Only type 11 has a usable row (terminal 4); every other type yields 9.
  const std::pair<int, int> casos[] = {{11, 4}, {12, 9}, {13, 9}, {14, 9}, {99, 9}};
  for (const auto& [tipo, pdv] : casos) EXPECT_EQ(PdvPorTipoVenda(tipo), pdv) << "sale type " << tipo;
}

TEST_F(ProductionLookUps, FailedTerminalLookUpGivesThisCopysTerminal) {
  ExecutarNoOutro("drop table CONFIGTIPOVENDAPDV");
  EXPECT_EQ(PdvPorTipoVenda(11), 9);
  // A failed lookup does not raise; it falls back to 9 and writes the table name to the main log.
  EXPECT_TRUE(MainLog().contains("CONFIGTIPOVENDAPDV"));
}

TEST_F(ProductionLookUpsLegacy, LegacyLayoutAlwaysGivesThisCopysTerminal) { EXPECT_EQ(PdvPorTipoVenda(11), 9); }

TEST_F(ProductionLookUps, CompositionTextOfAnActiveOperationOfTheStore) {
  EXPECT_EQ(DescricaoComposicaoProducao(3), "ADICIONAR");
  EXPECT_EQ(DescricaoComposicaoProducao(4), "") << "inactive";
  EXPECT_EQ(DescricaoComposicaoProducao(5), "") << "another store's";
}

TEST_F(ProductionLookUps, RefusedCompositionLookUpRaises) {
  ExecutarNoOutro("drop table CADCOMPOSICAOOPERACAO");
  // Unlike the terminal lookup, a failed composition query raises ErroDataset instead of returning
  // an empty text.
  EXPECT_THROW(DescricaoComposicaoProducao(3), ErroDataset);
}

}  // namespace
