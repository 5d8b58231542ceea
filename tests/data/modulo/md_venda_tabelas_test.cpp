/*
 * Opens seeded sales with AbrirVenda by cash date and sale control and checks the tables it fills:
 * cdsVenda, with fields joined from other tables, and the card, counter, item, item observation
 * and credit tables that belong to it. The item table keeps cancelled items behind a filter and
 * orders by item number, while the observation table follows whichever item is current. A sale
 * that is not found gives empty tables whose fields read as zero or empty, FecharVenda closes the
 * sale with its details, and database errors reach the caller.
 */
#include "support/md_teste.h"

namespace {

// A card sale of store 1 with four items (item 2 cancelled), entered out of order, one observation
// on item 3 and two credits; store 2 holds a sale under the same key.
const char kVendaCartaoTabelas[] = R"(
insert into CADPRODUTO (LOJ_CODIGO, PRO_CODIGO, PRO_DESCRICAO, PRO_UNIDADE) values (1, 1, 'PICANHA', 'KG');
insert into CADPRODUTONIVEL (LOJ_CODIGO, PRO_CODIGO, PNI_NIVEL, PNI_DESCRICAO) values (1, 1, 1, 'P');
insert into CADOBSERVACAO (LOJ_CODIGO, OBS_CODIGO, OBS_DESCRICAO) values (1, 5, 'BEM PASSADO');
insert into CADFINALIZADOR (LOJ_CODIGO, FIN_CODIGO, FIN_NOME) values (1, 1, 'DINHEIRO');
insert into CADDOCCONSUMIDOR (LOJ_CODIGO, DOC_CODIGO, DOC_DOCUMENTO, DOI_CODIGO) values (1, 3, '12345678900', 2);
insert into VENDA (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VEN_TIPOVENDA, VEN_SITUACAO, VEN_VLRBRUTO, VEN_VLRDESCTO,
                   VEN_VLRTOTAL, DOC_CODIGO, VEN_NOMECLI, VEN_COO, VEN_DATAECF)
  values (1, '2024-03-01', 10, 4, 'A', 150.5, 10.25, 140.25, 3, 'ANA', '000123', '2024-03-01');
insert into VENDA (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VEN_TIPOVENDA, VEN_VLRBRUTO) values (2, '2024-03-01', 10, 3, 999);
insert into VENDACARTAO (LOJ_CODIGO, CAI_DATA, VCA_CONTROLE, CAR_CODIGO, VEN_CONTROLE, VCA_QTDMESA, VCA_TOTMESA,
                         VCA_VLRTXSERV, VCA_CONSUMACAOREAL, CLI_CODIGO, VCA_HRABERTURA)
  values (1, '2024-03-01', 44, 123, 10, 2, 20, 15.05, 30.5, 8, '20:15:00');
insert into VENDAITEM (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, PRO_CODIGO, VIT_CANCELADO, VIT_CODBARRA)
  values (1, '2024-03-01', 10, 4, 1, 'N', ' 789 ');
insert into VENDAITEM (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, PRO_CODIGO, VIT_CANCELADO) values (1, '2024-03-01', 10, 2, 1, 'S');
insert into VENDAITEM (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, PRO_CODIGO, VIT_CANCELADO) values (1, '2024-03-01', 10, 3, 1, 'N');
insert into VENDAITEM (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, PRO_CODIGO, VIT_CANCELADO) values (1, '2024-03-01', 10, 1, 1, 'N');
insert into VENDAITEMOBS (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, OBS_CODIGO) values (1, '2024-03-01', 10, 3, 5);
insert into VENDACREDITO (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VCR_CONTROLE, VCR_VALOR, FIN_CODIGO) values (1, '2024-03-01', 10, 2, 7, 1);
insert into VENDACREDITO (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VCR_CONTROLE, VCR_VALOR, FIN_CODIGO) values (1, '2024-03-01', 10, 1, 3, 1);
insert into VENDA (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VEN_TIPOVENDA) values (1, '2024-03-01', 11, 1);
insert into VENDABALCAO (LOJ_CODIGO, CAI_DATA, VBA_CONTROLE, VEN_CONTROLE, VBA_CTRLALEAT, OIM_CONTROLE) values (1, '2024-03-01', 1, 11, 654321, 77);
)";

class SaleTables : public MDTeste {
 protected:
  // Seeded on top of MDTeste's database for each test.
  QStringList ScriptsExtras() const override { return {kVendaCartaoTabelas}; }

  // Walks the item table from First to Eof, leaving its cursor at the end.
  std::vector<int> ItensVisiveis() {
    std::vector<int> numeros;
    for (md->cdsVendaItem.First(); !md->cdsVendaItem.Eof(); md->cdsVendaItem.Next()) {
      numeros.push_back(md->cdsVendaItem.FieldByName("VIT_NUMLANCTO").AsInteger());
    }
    return numeros;
  }
};

TEST_F(SaleTables, ItemTableHidesCancelledItemsInItemNumberOrder) {
  md->AbrirVenda(Dia(2024, 3, 1), 10);
  // Inserted as 4, 2, 3, 1; item 2 is cancelled.
  EXPECT_EQ(ItensVisiveis(), (std::vector<int>{1, 3, 4}));
  EXPECT_EQ(md->cdsVendaItem.Filter(), "VIT_CANCELADO = 'N'");
  EXPECT_TRUE(md->cdsVendaItem.Filtered());
  EXPECT_EQ(md->cdsVendaItem.IndexFieldNames(), "VIT_NUMLANCTO");
  md->cdsVendaItem.SetFiltered(false);
  // With the filter off, the cancelled item 2 shows up in its place.
  EXPECT_EQ(ItensVisiveis(), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(SaleTables, SaleOfStoreOneWithItsCardAndCredits) {
  md->AbrirVenda(Dia(2024, 3, 1), 10);
  const TTabelaVenda& venda = md->cdsVenda;
  ASSERT_EQ(venda.RecordCount(), 1);
  EXPECT_EQ(venda.NomesCampos().size(), 72u);
  EXPECT_EQ(md->cdsVendaItem.NomesCampos().size(), 64u);
  // Amounts are scaled by 10000: 150.5 is 1505000.
  EXPECT_EQ(venda.FieldByName("VEN_VLRBRUTO").AsCurrency(), Moeda::DeEscalado(1505000));
  // Joined through DOC_CODIGO 3.
  EXPECT_EQ(venda.FieldByName("DOC_DOCUMENTO").AsString(), "12345678900");
  // Only a counter sale fills the order password.
  EXPECT_TRUE(venda.FieldByName("SENHAPEDIDO").IsNull());
  EXPECT_EQ(md->cdsVendaCartao.FieldByName("VCA_CONTROLE").AsInteger(), 44);
  // Another kind's detail is empty: its fields read as 0 or empty.
  EXPECT_TRUE(md->cdsVendaBalcao.IsEmpty());
  EXPECT_EQ(md->cdsVendaBalcao.FieldByName("VBA_CTRLALEAT").AsInteger(), 0);
  // Credits ordered by VCR_CONTROLE.
  md->cdsVendaCredito.First();
  EXPECT_EQ(md->cdsVendaCredito.FieldByName("VCR_VALOR").AsCurrency(), Moeda::DeInteiro(3));
  md->cdsVendaCredito.Next();
  EXPECT_EQ(md->cdsVendaCredito.FieldByName("VCR_VALOR").AsCurrency(), Moeda::DeInteiro(7));
  // Name joined from CADFINALIZADOR through FIN_CODIGO 1.
  EXPECT_EQ(md->cdsVendaCredito.FieldByName("FIN_NOME").AsString(), "DINHEIRO");
}

TEST_F(SaleTables, ItemDetailsFollowTheCurrentItem) {
  md->AbrirVenda(Dia(2024, 3, 1), 10);
  md->cdsVendaItem.First();  // item 1
  EXPECT_TRUE(md->cdsVendaItemObs.IsEmpty());
  EXPECT_EQ(md->cdsVendaItem.FieldByName("CodigoBarras").AsString(), "1");  // no bar code: the product code
  md->cdsVendaItem.Next();   // item 3
  // Item 3 holds the only observation, code 5.
  ASSERT_EQ(md->cdsVendaItemObs.RecordCount(), 1);
  EXPECT_EQ(md->cdsVendaItemObs.FieldByName("OBS_DESCRICAO").AsString(), "BEM PASSADO");
  EXPECT_EQ(md->cdsVendaItem.FieldByName("PRO_UNIDADE").AsString(), "KG");
  md->cdsVendaItem.Next();   // item 4
  EXPECT_TRUE(md->cdsVendaItemObs.IsEmpty());
  // The stored ' 789 ' comes back trimmed.
  EXPECT_EQ(md->cdsVendaItem.FieldByName("CodigoBarras").AsString(), "789");
}

TEST_F(SaleTables, CounterSaleCarriesItsOrderPassword) {
  md->AbrirVenda(Dia(2024, 3, 1), 11);
  // Taken from the counter detail's OIM_CONTROLE 77.
  EXPECT_EQ(md->cdsVenda.FieldByName("SENHAPEDIDO").AsInteger(), 77);
  EXPECT_EQ(md->cdsVendaBalcao.FieldByName("VBA_CTRLALEAT").AsInteger(), 654321);
  // Sale 11 has no items and no card detail.
  EXPECT_TRUE(md->cdsVendaItem.IsEmpty());
  EXPECT_TRUE(md->cdsVendaCartao.IsEmpty());
}

TEST_F(SaleTables, ReopeningReplacesTheSaleAndClosingClosesItsDetails) {
  md->AbrirVenda(Dia(2024, 3, 1), 10);
  // A second open replaces the first without FecharVenda in between.
  md->AbrirVenda(Dia(2024, 3, 1), 11);
  EXPECT_EQ(md->cdsVenda.FieldByName("VEN_CONTROLE").AsInteger(), 11);
  md->FecharVenda();
  EXPECT_FALSE(md->cdsVenda.Active());
  EXPECT_FALSE(md->cdsVendaItem.Active());
  EXPECT_FALSE(md->cdsVendaItemObs.Active());
  // A field of a closed table raises ErroDataset.
  EXPECT_THROW(md->cdsVendaItem.FieldByName("VIT_NUMLANCTO"), ErroDataset);
}

TEST_F(SaleTables, MissingSaleOpensEmptyTables) {
  // No sale on 9 March.
  md->AbrirVenda(Dia(2024, 3, 9), 10);
  EXPECT_TRUE(md->cdsVenda.IsEmpty());
  EXPECT_TRUE(md->cdsVendaItem.IsEmpty());
  EXPECT_EQ(md->cdsVenda.FieldByName("VEN_VLRBRUTO").AsCurrency(), Moeda());
  // Unknown field names raise even on an empty table.
  EXPECT_THROW(md->cdsVenda.FieldByName("NAO_EXISTE"), ErroDataset);
}

TEST_F(SaleTables, DatabaseErrorReachesTheCaller) {
  // AbrirVenda reads VENDAITEMJUNCAO, so dropping it through ExecutarNoOutro makes the open fail
  // with ErroBanco.
  ExecutarNoOutro("drop table VENDAITEMJUNCAO");
  EXPECT_THROW(md->AbrirVenda(Dia(2024, 3, 1), 10), ErroBanco);
}

}  // namespace
