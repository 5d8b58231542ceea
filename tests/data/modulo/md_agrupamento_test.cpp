/*
 * Tests AgruparVendaItem, which fills cdsItemAgrupado with a sale's items as printed lines. Plain
 * items of the same product, level and unit price merge into one line, adding up quantity,
 * subtotal and automatic discount; cancelled items are dropped. A composite's main item and parts
 * each get a line, and parts get "COM " or "SEM " by type. Descriptions are trimmed, take the
 * level description after a slash when it is not blank, and are cut to 40 characters. Lines are
 * ordered by Ordem, the first item number of each line. The sale-type site is passed in and comes
 * back changed by the lines added.
 */
#include "support/md_teste.h"

namespace {

// Padded names and blank level descriptions test trimming. Product 7's 38-character name tests the
// cut to 40, and the POR unit marks the composite parts.
const char kProdutos[] = R"(
insert into CADPRODUTO (LOJ_CODIGO, PRO_CODIGO, PRO_DESCRICAO, PRO_UNIDADE) values (1, 1, ' PICANHA ', 'KG');
insert into CADPRODUTONIVEL (LOJ_CODIGO, PRO_CODIGO, PNI_NIVEL, PNI_DESCRICAO) values (1, 1, 1, ' ');
insert into CADPRODUTO (LOJ_CODIGO, PRO_CODIGO, PRO_DESCRICAO, PRO_UNIDADE) values (1, 2, 'PIZZA', 'UN');
insert into CADPRODUTONIVEL (LOJ_CODIGO, PRO_CODIGO, PNI_NIVEL, PNI_DESCRICAO) values (1, 2, 1, 'P');
insert into CADPRODUTONIVEL (LOJ_CODIGO, PRO_CODIGO, PNI_NIVEL, PNI_DESCRICAO) values (1, 2, 2, 'M');
insert into CADPRODUTONIVEL (LOJ_CODIGO, PRO_CODIGO, PNI_NIVEL, PNI_DESCRICAO) values (1, 2, 3, 'G');
insert into CADPRODUTO (LOJ_CODIGO, PRO_CODIGO, PRO_DESCRICAO, PRO_UNIDADE) values (1, 3, 'X-TUDO', 'UN');
insert into CADPRODUTONIVEL (LOJ_CODIGO, PRO_CODIGO, PNI_NIVEL, PNI_DESCRICAO) values (1, 3, 1, '');
insert into CADPRODUTO (LOJ_CODIGO, PRO_CODIGO, PRO_DESCRICAO, PRO_UNIDADE) values (1, 4, 'BACON', 'POR');
insert into CADPRODUTONIVEL (LOJ_CODIGO, PRO_CODIGO, PNI_NIVEL, PNI_DESCRICAO) values (1, 4, 1, '');
insert into CADPRODUTO (LOJ_CODIGO, PRO_CODIGO, PRO_DESCRICAO, PRO_UNIDADE) values (1, 5, 'CEBOLA', 'POR');
insert into CADPRODUTONIVEL (LOJ_CODIGO, PRO_CODIGO, PNI_NIVEL, PNI_DESCRICAO) values (1, 5, 1, '');
insert into CADPRODUTO (LOJ_CODIGO, PRO_CODIGO, PRO_DESCRICAO, PRO_UNIDADE) values (1, 6, 'QUEIJO', 'POR');
insert into CADPRODUTONIVEL (LOJ_CODIGO, PRO_CODIGO, PNI_NIVEL, PNI_DESCRICAO) values (1, 6, 1, '');
insert into CADPRODUTO (LOJ_CODIGO, PRO_CODIGO, PRO_DESCRICAO, PRO_UNIDADE)
  values (1, 7, 'MOLHO ESPECIAL DA CASA COM ERVAS FINAS', 'UN');
insert into CADPRODUTONIVEL (LOJ_CODIGO, PRO_CODIGO, PNI_NIVEL, PNI_DESCRICAO) values (1, 7, 1, 'GRAN');
)";

// Sale 10: equal plain items 2, 5 and 7; item 3 at another price; item 1 at the pizza's second
// level; item 4 cancelled; a composite (8) with parts of types C, S and E (9 to 11).
const char kVenda[] = R"(
insert into VENDAITEM (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, PRO_CODIGO, PNI_NIVEL, VIT_VLRUNIT, VIT_QTDE, VIT_SUBTOTAL, VIT_TIPOVENDASITE, VIT_VLRDESCTOAUTO, VIT_CANCELADO)
  values (1, '2024-03-01', 10, 2, 1, 1, 10, 1, 10, 5, 0.5, 'N');
insert into VENDAITEM (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, PRO_CODIGO, PNI_NIVEL, VIT_VLRUNIT, VIT_QTDE, VIT_SUBTOTAL, VIT_TIPOVENDASITE, VIT_VLRDESCTOAUTO, VIT_CANCELADO)
  values (1, '2024-03-01', 10, 5, 1, 1, 10, 2, 20, 5, 1, 'N');
insert into VENDAITEM (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, PRO_CODIGO, PNI_NIVEL, VIT_VLRUNIT, VIT_QTDE, VIT_SUBTOTAL, VIT_TIPOVENDASITE, VIT_VLRDESCTOAUTO, VIT_CANCELADO)
  values (1, '2024-03-01', 10, 7, 1, 1, 10, 1, 10, 5, 0, 'N');
insert into VENDAITEM (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, PRO_CODIGO, PNI_NIVEL, VIT_VLRUNIT, VIT_QTDE, VIT_SUBTOTAL, VIT_TIPOVENDASITE, VIT_CANCELADO)
  values (1, '2024-03-01', 10, 3, 1, 1, 12, 1, 12, 5, 'N');
insert into VENDAITEM (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, PRO_CODIGO, PNI_NIVEL, VIT_VLRUNIT, VIT_QTDE, VIT_SUBTOTAL, VIT_TIPOVENDASITE, VIT_CANCELADO)
  values (1, '2024-03-01', 10, 1, 2, 2, 30, 1, 30, 5, 'N');
insert into VENDAITEM (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, PRO_CODIGO, PNI_NIVEL, VIT_VLRUNIT, VIT_QTDE, VIT_SUBTOTAL, VIT_TIPOVENDASITE, VIT_CANCELADO)
  values (1, '2024-03-01', 10, 4, 1, 1, 10, 1, 10, 5, 'S');
insert into VENDAITEM (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, PRO_CODIGO, VIT_VLRUNIT, VIT_QTDE, VIT_SUBTOTAL, VIT_TIPOVENDASITE, VIT_COMPOSTO, VIT_COMPOSTOPRINCIPAL, VIT_COMPOSTOTIPO)
  values (1, '2024-03-01', 10, 8, 3, 25, 1, 25, 6, 1, 'S', 'C');
insert into VENDAITEM (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, PRO_CODIGO, VIT_VLRUNIT, VIT_QTDE, VIT_SUBTOTAL, VIT_TIPOVENDASITE, VIT_COMPOSTO, VIT_COMPOSTOPRINCIPAL, VIT_COMPOSTOTIPO, VIT_VLRDESCTOAUTO)
  values (1, '2024-03-01', 10, 9, 4, 5, 1, 5, 6, 1, 'N', 'C', 1);
insert into VENDAITEM (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, PRO_CODIGO, VIT_VLRUNIT, VIT_QTDE, VIT_SUBTOTAL, VIT_TIPOVENDASITE, VIT_COMPOSTO, VIT_COMPOSTOPRINCIPAL, VIT_COMPOSTOTIPO)
  values (1, '2024-03-01', 10, 10, 5, 0, 1, 0, 6, 1, 'N', 'S');
insert into VENDAITEM (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, PRO_CODIGO, VIT_VLRUNIT, VIT_QTDE, VIT_SUBTOTAL, VIT_TIPOVENDASITE, VIT_COMPOSTO, VIT_COMPOSTOPRINCIPAL, VIT_COMPOSTOTIPO)
  values (1, '2024-03-01', 10, 11, 6, 3, 1, 3, 7, 1, 'N', 'E');
)";

// Sale 20: a plain item without a subtotal joins a group (2) and starts one (3).
// Sale 30: items linked to a main item. Sale 40: every item cancelled. Sale 50: long descriptions.
const char kOutrasVendas[] = R"(
insert into VENDAITEM (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, PRO_CODIGO, VIT_VLRUNIT, VIT_QTDE, VIT_SUBTOTAL)
  values (1, '2024-03-01', 20, 1, 1, 2.5, 1, 2.5);
insert into VENDAITEM (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, PRO_CODIGO, VIT_VLRUNIT, VIT_QTDE, VIT_SUBTOTAL)
  values (1, '2024-03-01', 20, 2, 1, 2.5, 0.3, null);
insert into VENDAITEM (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, PRO_CODIGO, PNI_NIVEL, VIT_VLRUNIT, VIT_QTDE, VIT_SUBTOTAL)
  values (1, '2024-03-01', 20, 3, 2, 1, 7, 1, null);
insert into VENDAITEM (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, PRO_CODIGO, VIT_VLRUNIT, VIT_QTDE, VIT_SUBTOTAL)
  values (1, '2024-03-01', 30, 1, 1, 10, 1, 10);
insert into VENDAITEM (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, PRO_CODIGO, VIT_VLRUNIT, VIT_QTDE, VIT_SUBTOTAL, VIT_NUMLANCTOPRINCIPAL)
  values (1, '2024-03-01', 30, 2, 1, 10, 1, 10, 1);
insert into VENDAITEM (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, PRO_CODIGO, VIT_VLRUNIT, VIT_QTDE, VIT_SUBTOTAL, VIT_NUMLANCTOPRINCIPAL)
  values (1, '2024-03-01', 30, 3, 1, 10, 2, 20, null);
insert into VENDAITEM (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, PRO_CODIGO, VIT_VLRUNIT, VIT_QTDE, VIT_SUBTOTAL, VIT_CANCELADO)
  values (1, '2024-03-01', 40, 1, 1, 10, 1, 10, 'S');
insert into VENDAITEM (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, PRO_CODIGO, VIT_VLRUNIT, VIT_QTDE, VIT_SUBTOTAL, VIT_CANCELADO, VIT_COMPOSTO, VIT_COMPOSTOTIPO)
  values (1, '2024-03-01', 40, 2, 4, 10, 1, 10, 'S', 1, 'C');
insert into VENDAITEM (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, PRO_CODIGO, VIT_VLRUNIT, VIT_QTDE, VIT_SUBTOTAL)
  values (1, '2024-03-01', 50, 1, 7, 4, 1, 4);
insert into VENDAITEM (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, PRO_CODIGO, VIT_VLRUNIT, VIT_QTDE, VIT_SUBTOTAL, VIT_COMPOSTO, VIT_COMPOSTOPRINCIPAL, VIT_COMPOSTOTIPO)
  values (1, '2024-03-01', 50, 2, 7, 1, 1, 1, 1, 'N', 'C');
)";

class ReceiptGrouping : public MDTeste {
 protected:
  QStringList ScriptsExtras() const override { return {kProdutos, kVenda, kOutrasVendas}; }

  // Keeps the sale-type site that AgruparVendaItem updates in tipo. The returned reference points
  // into the table, so it shows whatever the next call leaves there.
  const std::vector<TItemAgrupado>& Agrupar(int venda, int tipoVendaSite = -1) {
    tipo = tipoVendaSite;
    md->AgruparVendaItem(1, Dia(2024, 3, 1), venda, tipo);
    return md->cdsItemAgrupado.Linhas();
  }
  int tipo = 0;
};

TEST_F(ReceiptGrouping, EqualPlainItemsBecomeOneLineAndEverythingComesInItemOrder) {
  const auto& linhas = Agrupar(10);
  ASSERT_EQ(linhas.size(), 7u);
  std::vector<QString> descricoes;
  std::vector<int> ordens;
  for (const TItemAgrupado& l : linhas) {
    descricoes.push_back(l.Descricao);
    ordens.push_back(l.Ordem);
  }
  EXPECT_EQ(descricoes, (std::vector<QString>{"PIZZA/M", "PICANHA", "PICANHA", "X-TUDO", "COM BACON", "SEM CEBOLA",
                                              "QUEIJO"}));
  // The merged PICANHA line takes Ordem 2 from its first item. Cancelled item 4 has no line, so
  // the numbers jump from 3 to 8.
  EXPECT_EQ(ordens, (std::vector<int>{1, 2, 3, 8, 9, 10, 11}));
  EXPECT_EQ(md->cdsItemAgrupado.IndexFieldNames(), "Ordem");
  // After grouping, the table's current row is the first line.
  EXPECT_EQ(&md->cdsItemAgrupado.Atual(), &linhas.front());

  const TItemAgrupado& grupo = linhas[1];  // items 2, 5 and 7
  EXPECT_DOUBLE_EQ(grupo.Qtde, 4);
  EXPECT_EQ(grupo.Subtotal, Moeda::DeInteiro(40));
  // 1.50 is the sum of the discounts 0.50, 1.00 and 0.00 of items 2, 5 and 7.
  EXPECT_EQ(grupo.VlrDesctoAuto, Moeda::DeEscalado(15000));
  EXPECT_EQ(grupo.VlrUnit, Moeda::DeInteiro(10));
  EXPECT_EQ(grupo.Unidade, "KG");
  EXPECT_FALSE(grupo.Combinado);
  EXPECT_EQ(grupo.VIT_COMPOSTO, 0);
  EXPECT_FALSE(grupo.CodigoBarras.has_value());

  EXPECT_EQ(linhas[2].VlrUnit, Moeda::DeInteiro(12));  // another price, another line
  EXPECT_DOUBLE_EQ(linhas[2].Qtde, 1);
  // The pizza line keeps the level it was sold at, 2, which also gives its "/M".
  EXPECT_EQ(linhas[0].Nivel, 2);
}

TEST_F(ReceiptGrouping, CompositePartsAreMarkedAndNetOfTheirDiscount) {
  const auto& linhas = Agrupar(10);
  ASSERT_EQ(linhas.size(), 7u);
  const TItemAgrupado& principal = linhas[3];
  const TItemAgrupado& com = linhas[4];
  EXPECT_TRUE(principal.Combinado);
  EXPECT_EQ(principal.VIT_COMPOSTO, 1);
  EXPECT_EQ(principal.Subtotal, Moeda::DeInteiro(25));
  EXPECT_EQ(com.Subtotal, Moeda::DeInteiro(4));  // 5.00 less its 1.00 automatic discount
  EXPECT_EQ(com.VlrDesctoAuto, Moeda::DeInteiro(1));
  EXPECT_EQ(com.Unidade, "POR");
  // A type C part gets "COM " and a type S part gets "SEM ". The main item X-TUDO gets no prefix,
  // even though its type is C.
  EXPECT_EQ(linhas[6].Descricao, "QUEIJO");  // type E: no prefix
  // The last line appended (the composite part 11) gives the sale-type site.
  EXPECT_EQ(tipo, 7);
}

TEST_F(ReceiptGrouping, PlainItemWithoutSubtotal) {
  const auto& linhas = Agrupar(20);
  ASSERT_EQ(linhas.size(), 2u);
  EXPECT_DOUBLE_EQ(linhas[0].Qtde, 1.3);
  // Item 2 has no subtotal; when it joins item 1's line, the line subtotal becomes 1.3 x 2.50 =
  // 3.25 instead of 2.50 plus nothing.
  EXPECT_EQ(linhas[0].Subtotal, Moeda::DeEscalado(32500));  // joins: 1.3 x 2.50
  EXPECT_EQ(linhas[1].Subtotal, Moeda());                    // first of its group: 0
  EXPECT_EQ(linhas[1].Descricao, "PIZZA/P");
}

// Whichever way bCFG_VONAOAGRUPARITEMCUPOM is set, the item linked to a main item and the item
// with a NULL link both merge into the main item's line.
TEST_F(ReceiptGrouping, ItemsLinkedToAMainItemStillGroup) {
  md->bCFG_VONAOAGRUPARITEMCUPOM = true;
  const auto& linhas = Agrupar(30);
  ASSERT_EQ(linhas.size(), 1u);
  EXPECT_DOUBLE_EQ(linhas[0].Qtde, 4);
  EXPECT_EQ(linhas[0].Subtotal, Moeda::DeInteiro(40));
  md->bCFG_VONAOAGRUPARITEMCUPOM = false;
  EXPECT_EQ(Agrupar(30).size(), 1u);
  EXPECT_DOUBLE_EQ(md->cdsItemAgrupado.Linhas()[0].Qtde, 4);
}

TEST_F(ReceiptGrouping, AllCancelledGivesAnEmptyTableAndKeepsTheSaleTypeSite) {
  EXPECT_TRUE(Agrupar(10).size() > 0);
  // With every item cancelled, the table is empty but open, and the site passed in, 99, comes back
  // unchanged.
  EXPECT_TRUE(Agrupar(40, 99).empty());
  EXPECT_TRUE(md->cdsItemAgrupado.Active());
  EXPECT_TRUE(md->cdsItemAgrupado.Eof());
  EXPECT_EQ(tipo, 99);
}

TEST_F(ReceiptGrouping, DescriptionsAreCutTo40) {
  const auto& linhas = Agrupar(50);
  ASSERT_EQ(linhas.size(), 2u);
  // The 38-character name plus "/GRAN" is cut to 40, which leaves "/G". The part's "COM " prefix
  // counts toward the 40 as well.
  EXPECT_EQ(linhas[0].Descricao, "MOLHO ESPECIAL DA CASA COM ERVAS FINAS/G");
  EXPECT_EQ(linhas[1].Descricao, "COM MOLHO ESPECIAL DA CASA COM ERVAS FIN");
}

TEST_F(ReceiptGrouping, FailedStatementLeavesTheOthersLines) {
  ExecutarNoOutro("alter table VENDAITEM drop VIT_QTDCOMBINACAO");  // only the composite statement reads it
  const auto& linhas = Agrupar(10);
  // The three plain lines (PIZZA/M and both PICANHA lines) survive, and the failed composite query
  // is logged under Consultar.
  EXPECT_EQ(linhas.size(), 3u);
  EXPECT_TRUE(MainLog().contains("Consultar"));
}

}  // namespace
