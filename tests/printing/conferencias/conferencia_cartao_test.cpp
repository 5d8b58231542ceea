/*
 * Tests of the card pre-bill print and of the receipt composer it uses. Each test loads the card
 * sale script plus kVendas, prints to a PDV and compares the printed bytes or lines of that PDV.
 * The tests also check the emission rows written for report 14 (or the composer's own report), and
 * the log and window messages on failure. Imprimir must set md->iPDV_CODIGO before printing, since
 * the same PDV also goes to the print call. ImprimirVenda opens the sale itself, as the card road
 * does.
 */
#include "printing/conferencias/conferencia_cartao.h"

#include <QFile>

#include "data/modulo/md_cartao.h"
#include "printing/conferencias/conferencia.h"
#include "support/conferencia_teste.h"

namespace {

using conferencia_teste::ConferenciaTeste;

// Card 101: sale 40 (conferencia_teste::kVendaCartao). Card 110 (sale 45,
// control 710) has card 111 (sale 46, control 711) joined to it. Card 103 has two open sales, card
// 104 a sale whose items are all cancelled, card 105 a closed sale.
const char kVendas[] = R"(
insert into VENDA (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VEN_TIPOVENDA, VEN_SITUACAO, VEN_VLRBRUTO) values (1, '2024-03-05', 45, 4, 'P', 30);
insert into VENDACARTAO (LOJ_CODIGO, CAI_DATA, VCA_CONTROLE, CAR_CODIGO, VEN_CONTROLE, VCA_CONSUMACAOREAL, VCA_VLRPORTARIA)
  values (1, '2024-03-05', 710, 110, 45, 10, 3);
insert into VENDAITEM (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, PRO_CODIGO, VIT_VLRUNIT, VIT_QTDE, VIT_SUBTOTAL)
  values (1, '2024-03-05', 45, 1, 2, 30, 1, 30);
insert into VENDA (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VEN_TIPOVENDA, VEN_SITUACAO, VEN_VLRBRUTO) values (1, '2024-03-05', 46, 4, 'A', 0);
insert into VENDACARTAO (LOJ_CODIGO, CAI_DATA, VCA_CONTROLE, CAR_CODIGO, VEN_CONTROLE, VCA_CARPRINCIPAL, VCA_CONTROLE_PRINCIPAL, VCA_CONSUMACAOREAL, VCA_VLRPORTARIA, VCA_VLRTXSERV)
  values (1, '2024-03-05', 711, 111, 46, 'N', 710, 5, 7, 2);
insert into VENDA (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VEN_TIPOVENDA, VEN_SITUACAO) values (1, '2024-03-05', 50, 4, 'A');
insert into VENDACARTAO (LOJ_CODIGO, CAI_DATA, VCA_CONTROLE, CAR_CODIGO, VEN_CONTROLE) values (1, '2024-03-05', 720, 103, 50);
insert into VENDA (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VEN_TIPOVENDA, VEN_SITUACAO) values (1, '2024-03-05', 51, 4, 'A');
insert into VENDACARTAO (LOJ_CODIGO, CAI_DATA, VCA_CONTROLE, CAR_CODIGO, VEN_CONTROLE) values (1, '2024-03-05', 721, 103, 51);
insert into VENDA (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VEN_TIPOVENDA, VEN_SITUACAO) values (1, '2024-03-05', 60, 4, 'A');
insert into VENDACARTAO (LOJ_CODIGO, CAI_DATA, VCA_CONTROLE, CAR_CODIGO, VEN_CONTROLE) values (1, '2024-03-05', 730, 104, 60);
insert into VENDAITEM (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, PRO_CODIGO, VIT_VLRUNIT, VIT_QTDE, VIT_SUBTOTAL, VIT_CANCELADO)
  values (1, '2024-03-05', 60, 1, 2, 30, 1, 30, 'S');
insert into VENDA (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VEN_TIPOVENDA, VEN_SITUACAO) values (1, '2024-03-05', 70, 4, 'F');
insert into VENDACARTAO (LOJ_CODIGO, CAI_DATA, VCA_CONTROLE, CAR_CODIGO, VEN_CONTROLE) values (1, '2024-03-05', 740, 105, 70);
insert into VENDAITEM (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, PRO_CODIGO, VIT_VLRUNIT, VIT_QTDE, VIT_SUBTOTAL)
  values (1, '2024-03-05', 70, 1, 2, 30, 1, 30);
insert into CADMOEDA (LOJ_CODIGO, MOE_CODIGO, MOE_SIMBOLO) values (1, 2, 'US$');
insert into CONVERSAOMOEDA (LOJ_CODIGO, MOE_CODIGO, CON_DATA, CON_FM, CON_VALOR) values (1, 2, '2024-03-05', null, 5);
)";

// Fixture for card pre-bill printing; janela, Impresso, MainLog and the other-database helpers
// come from ConferenciaTeste.
class CardPreBill : public ConferenciaTeste {
 protected:
  // kVendas is listed after the shared card sale script, so its rows are added to those of card
  // 101.
  QStringList ScriptsDaVenda() const override { return {conferencia_teste::kVendaCartao, kVendas}; }

  // The PDV is both stored in md and passed as the print point; the last argument is always 0 in
  // these tests.
  bool Imprimir(int pdv, const QString& cartao = "101", const QString& data = "2024/03/05") {
    md->iPDV_CODIGO = pdv;
    return ImprimirConferenciaCartao(data, cartao, static_cast<qint16>(pdv), 0);
  }
  // The receipt composer on a sale opened the way the card road opens it.
  bool ImprimirVenda(int controle, int pdv, qint16 pessoas, bool titulo) {
    // Midnight of that day is used both to open the sale and as the cash date the composer reads.
    const QDateTime dia(QDate(2024, 3, 5), QTime(0, 0));
    md->iPDV_CODIGO = pdv;
    md->AbrirVenda(dia, controle);
    md->dCAI_DATA = dia;
    const bool impresso = ImprimirConferencia(pessoas, titulo);
    // The sale is closed before the result is returned, so a later print starts with no sale open.
    md->FecharVenda();
    return impresso;
  }
  // The printed bytes are decoded from ANSI and split at CRLF, the line break the printer output
  // uses.
  QStringList Linhas(int pdv) const { return DeAnsi(Impresso(pdv)).split("\r\n"); }
  // Counts report 14 emissions over all sales, so any extra row for any sale fails a test.
  int Emissoes() { return ContarNoOutro("select count(*) from VENDARELEMISSAO where REL_CODIGO = 14"); }
  // Failures are expected to leave the same reason in two places: the log's last line ends with
  // it, and the window's first memo line wraps it in the EP011 message with a closing period. No
  // bytes are printed, no emission is recorded and the sale is closed.
  void FalhaEsperada(const QString& motivo) {
    const QString texto = "ImprimirConferenciaCartao() | " + motivo;
    EXPECT_TRUE(MainLog().endsWith(texto + "\r\n")) << MainLog().toStdString();
    EXPECT_EQ(janela.Memo().value(0), "Problema na impressão da produção. [EP011] " + texto + ".");
    EXPECT_EQ(Impresso(md->iPDV_CODIGO), QByteArray());
    EXPECT_EQ(Emissoes(), 0);
    EXPECT_FALSE(md->cdsVenda.Active()) << "the sale is closed on every path";
  }
};

// PDV 1 prints 48 columns and PDV 4 prints 40, with the same content. The padding before each item
// line shrinks from 11 to 3, a difference of 8 = 48 - 40. Two prints of the same sale still leave
// a single emission row, and it has a time set.
TEST_F(CardPreBill, ItemsOnlyThermal48AndNotThermal40) {
  ASSERT_TRUE(Imprimir(1));
  EXPECT_EQ(Impresso(1),
            Documento({"", "{    SEM VALOR FISCAL    }}", "{      CONFERENCIA       }", Tracos(48),
                       "PKT: 01 ABER: 3 OPE: " + B(15) + " 05/03/2024", "HR: 20:15 ", "{CARTAO: 101} CT: 701",
                       "Descricao     Qtde       Vlr. Unit.     Subtotal", "PICANHA NA CHAPA",
                       B(11) + "      2 UN  x R$   35,00 = R$   70,00", "CHOPP",
                       B(11) + "      1 UN  x R$   30,00 = R$   30,00", Tracos(48),
                       B(9) + "TOTAL PEDIDO     {R$   100,00}}", Tracos(48), "APRESENTE NO CAIXA", Tracos(48), " ", " ",
                       ".", "^V", "."}));
  ASSERT_TRUE(Imprimir(4));
  EXPECT_EQ(Impresso(4),
            Documento({"", "{    SEM VALOR FISCAL    }", "{      CONFERENCIA       }", Tracos(40),
                       "PKT: 04 ABER: 3 OPE: " + B(8) + " 05/03/2024", "HR: 20:15 ", "{CARTAO: 101} CT: 701",
                       "Descricao Qtde   Vlr. Unit.     Subtotal", "PICANHA NA CHAPA",
                       B(3) + "      2 UN  x R$   35,00 = R$   70,00", "CHOPP",
                       B(3) + "      1 UN  x R$   30,00 = R$   30,00", Tracos(40),
                       " TOTAL PEDIDO     {R$   100,00}}", Tracos(40), "APRESENTE NO CAIXA", Tracos(40) + "}", "",
                       "^V", "."}));
  // A successful print shows nothing in the window.
  EXPECT_TRUE(janela.Memo().isEmpty());
  EXPECT_EQ(Emissoes(), 1);
  EXPECT_EQ(ContarNoOutro("select count(*) from VENDARELEMISSAO where LOJ_CODIGO = 1 and CAI_DATA = '2024-03-05'"
                          " and VEN_CONTROLE = 40 and VRE_DATAHORAEMISSAO is not null"),
            1);
}

TEST_F(CardPreBill, HeadWithTheStoreDataBetweenTheTitles) {
  // With the store data setting on, the company name and address go between the first title and
  // the dashes before the second title; only the first nine lines are checked.
  Configurar("CFG_CABIMPRIMIRDADOSLOJA", "S");
  md->sLOJ_RAZAOSOCIAL = "BAR DO ZE";
  md->sLOJ_ENDERECO = "RUA UM, 10";
  ASSERT_TRUE(Imprimir(1));
  EXPECT_EQ(Linhas(1).mid(0, 9),
            QStringList({"", "{    SEM VALOR FISCAL    }}", B(19) + "BAR DO ZE", B(19) + "RUA UM, 10", Tracos(48),
                         "{      CONFERENCIA       }", Tracos(48), "PKT: 01 ABER: 3 OPE: " + B(15) + " 05/03/2024",
                         "HR: 20:15 "}));
}

// Card 111 points at control 710, so the head shows main card 110. The charges add up over the
// group: subtotal 30 from sale 45's item, service 2 from card 111, consumption 10 + 5 = 15, entry
// 3 + 7 = 10. The total is 30 + 2 + 15 + 10 = 57.
TEST_F(CardPreBill, JoinedCardPrintsItsMainCardWithTheGroupsCharges) {
  ASSERT_TRUE(Imprimir(1, "111"));
  const QStringList linhas = Linhas(1);
  EXPECT_EQ(linhas.value(6), "{CARTAO: 110} CT: 710");
  EXPECT_EQ(linhas.mid(11, 8),
            QStringList({"{    SEM VALOR FISCAL    }", Tracos(48),
                         B(9) + "SUBTOTAL" + B(16) + " R$       30,00",
                         B(9) + "(+) TX. DE SERVICO 10%" + B(2) + " R$        2,00",
                         B(9) + "(+) CONSUMACAO" + B(10) + " R$       15,00",
                         B(9) + "(+) PORTARIA" + B(12) + " R$       10,00", B(9) + B(24) + " " + Tracos(14),
                         B(9) + "TOTAL PEDIDO     {R$    57,00}}"}));
}

// A zero count still prints its total, as 0 x 20,00 and 0 x 8,00, while parking shows 2 x 2,50 for
// 5. The total is 100 + 20 + 8 + 5 - 3 = 130: the credit of 5 and the automatic item discount of
// 50 leave it unchanged.
TEST_F(CardPreBill, ChargesWithACountOfZeroCreditAndDiscount) {
  ExecutarNoOutro("update VENDACARTAO set VCA_QTDMESA = 0, VCA_TOTMESA = 20, VCA_QTDCOUVERT = 0, VCA_TOTCOUVERT = 8,"
                  " VCA_QTDVEIC = 2, VCA_TOTESTACIONA = 5 where VCA_CONTROLE = 701");
  ExecutarNoOutro("update VENDA set VEN_VLRDESCTO = 3, VEN_VLRDESCTOITEMAUTO = 50 where VEN_CONTROLE = 40");
  ExecutarNoOutro("insert into VENDACREDITO (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VCR_CONTROLE, VCR_VALOR, FIN_CODIGO)"
                  " values (1, '2024-03-05', 40, 1, 5, 1)");
  ASSERT_TRUE(Imprimir(2));
  EXPECT_EQ(Linhas(2).mid(13, 9),
            QStringList({"{    SEM VALOR FISCAL    }", Tracos(40), " SUBTOTAL" + B(16) + " R$      100,00",
                         " (+) VLR MESA  0 x  20,00 R$       20,00", " (+) COUVERT   0 x   8,00 R$        8,00",
                         " (+) ESTAC.    2 x   2,50 R$        5,00", " (-) DESCONTO" + B(12) + " R$        3,00",
                         " " + B(24) + " " + Tracos(14), " TOTAL PEDIDO     {R$   130,00}}"}))
      << "a card's credit is not subtracted; the item discounts are not added on the card road";
}

// The item discount of 1,50 prints under its item but the total stays 100. With the second
// currency converted at 5, the extra total line shows 100 / 5 = 20.
TEST_F(CardPreBill, ItemDiscountAnotherCurrencyAndAmountsPrintedWhole) {
  ExecutarNoOutro("update VENDAITEM set VIT_VLRDESCTOAUTO = 1.5 where VEN_CONTROLE = 40 and VIT_NUMLANCTO = 2");
  md->aMOE_EXIBIRTOTALCupom = {{"1", "R$"}, {"2", "US$"}};
  ASSERT_TRUE(Imprimir(1));
  QStringList linhas = Linhas(1);
  EXPECT_EQ(linhas.mid(11, 5), QStringList({B(11) + "      1 UN  x R$   30,00 = R$   30,00", "Desconto no item: R$ 1,50",
                                            Tracos(48), B(9) + "TOTAL PEDIDO     {R$   100,00}",
                                            B(9) + B(16) + " {US$   20,00}}"}));

  // The second part has a unit value of 10000 and a gross value set to 10070. The item line groups
  // thousands with a point but the total line does not. With the currency list cleared, the second
  // total line is gone, so the total sits at index 13.
  ExecutarNoOutro("update VENDAITEM set VIT_VLRUNIT = 10000, VIT_SUBTOTAL = 10000, VIT_VLRDESCTOAUTO = 0 where VEN_CONTROLE = 40 and VIT_NUMLANCTO = 2");
  ExecutarNoOutro("update VENDA set VEN_VLRBRUTO = 10070 where VEN_CONTROLE = 40");
  md->aMOE_EXIBIRTOTALCupom.clear();
  ASSERT_TRUE(Imprimir(1));
  linhas = Linhas(1);
  EXPECT_EQ(linhas.value(11), B(11) + "      1 UN  x R$10.000,00 = R$10.000,00");
  EXPECT_EQ(linhas.value(13), B(9) + "TOTAL PEDIDO     {R$  10070,00}}");
}

TEST_F(CardPreBill, AreaOptionTakesTheCardsOwnArea) {
  // A lowercase "s" still turns the area option on. The card number then moves onto the time line,
  // and the area line carries CTRL instead of CT.
  Configurar("CFG_CARAREA", "s");
  ExecutarNoOutro("update VENDACARTAO set VCA_AREA = 'VIP' where VCA_CONTROLE = 701");
  ASSERT_TRUE(Imprimir(1));
  EXPECT_EQ(Linhas(1).mid(5, 4), QStringList({"HR: 20:15 {CARTAO: 101}", "", QString::fromUtf8("{ÁREA: VIP} CTRL: 701"),
                                              "Descricao     Qtde       Vlr. Unit.     Subtotal"}));
}

TEST_F(CardPreBill, SameCardTwiceKeepsOneEmissionWithTheLaterTime) {
  ASSERT_TRUE(Imprimir(1));
  // The first emission's time is set far back, so only a new time written by the second print can
  // pass the later check.
  ExecutarNoOutro("update VENDARELEMISSAO set VRE_DATAHORAEMISSAO = '2000-01-01 10:00:00'");
  ASSERT_TRUE(Imprimir(1));
  EXPECT_EQ(Emissoes(), 1);
  EXPECT_EQ(ContarNoOutro("select count(*) from VENDARELEMISSAO where VRE_DATAHORAEMISSAO > '2020-01-01'"), 1)
      << "the second emission's time replaces the first";
}

// Only cancelled items count as a success: true is returned with nothing printed, no emission and
// nothing logged.
TEST_F(CardPreBill, SaleWithEveryItemCancelledPrintsAndRecordsNothing) {
  EXPECT_TRUE(Imprimir(1, "104"));
  EXPECT_EQ(Impresso(1), QByteArray());
  EXPECT_EQ(Emissoes(), 0);
  EXPECT_EQ(MainLog(), "");
}

TEST_F(CardPreBill, NoPrinterForTheCardReportFails) {
  // Removing report 14's printer for PDV 1 alone is enough to make the print fail.
  ExecutarNoOutro("delete from RELIMPRRELA where REL_CODIGO = 14 and PDV_CODIGO = 1");
  EXPECT_FALSE(Imprimir(1));
  FalhaEsperada("Nenhuma impressora para o relatório 14 no PDV 1");
}

TEST_F(CardPreBill, CardWithoutOneOpenSaleFails) {
  // Card 105's only sale is closed, so the card has no open sale that day.
  EXPECT_FALSE(Imprimir(1, "105"));
  FalhaEsperada("Nenhuma venda de cartão aberta para o cartão 105 em 05/03/2024");
}

TEST_F(CardPreBill, CardWithSeveralOpenSalesFails) {
  EXPECT_FALSE(Imprimir(1, "103"));
  // Both sales of the card, in the order the server gives them (the query names none).
  const QString motivo = "Mais de uma venda de cartão aberta para o cartão 103 em 05/03/2024: ";
  // The listed sales are cut from the log up to the line end and sorted, so the check does not
  // depend on the server's order.
  const QString log = MainLog();
  const qsizetype inicio = log.indexOf(motivo);
  ASSERT_GE(inicio, 0) << log.toStdString();
  const QString lista = log.mid(inicio + motivo.size()).section("\r\n", 0, 0);
  QStringList vendas = lista.split(',');
  vendas.sort();
  EXPECT_EQ(vendas, QStringList({"50", "51"}));
  // The reason checked by FalhaEsperada must match the log text exactly, so it is rebuilt from the
  // list as logged.
  FalhaEsperada(motivo + lista);
}

TEST_F(CardPreBill, DateThatIsNoDateFails) {
  // 30 February is not a valid date, so the cash date is rejected before anything is read.
  EXPECT_FALSE(Imprimir(1, "101", "2024/02/30"));
  FalhaEsperada("Data do caixa inválida: 2024/02/30");
}

TEST_F(CardPreBill, TheCardDataModuleInUseIsPutBack) {
  // The global data module is pointed at a local one. It must be found in place after both a
  // successful and a failing print, and it is reset to null before the local module is destroyed.
  TmdCartao anterior;
  mdCartao = &anterior;
  EXPECT_TRUE(Imprimir(1));
  EXPECT_EQ(mdCartao, &anterior);
  EXPECT_FALSE(Imprimir(1, "105"));
  EXPECT_EQ(mdCartao, &anterior);
  mdCartao = nullptr;
}

TEST_F(CardPreBill, ComposerPrintsATableSaleWithItsOwnIdentification) {
  // Table sale 80 is printed by the composer for 2 people without a title. Its total is 30 + 3
  // service = 33, and each person's share is 33 / 2 = 16,50. The waiter is the table's code 5, and
  // the emission is recorded under report 8, not 14.
  ExecutarNoOutro("insert into VENDA (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VEN_TIPOVENDA, VEN_VLRBRUTO) values (1, '2024-03-05', 80, 3, 30)");
  ExecutarNoOutro("insert into VENDAMESA (LOJ_CODIGO, CAI_DATA, VME_CONTROLE, VEN_CONTROLE, MES_CODIGO, VME_VLRTXSERV, GAR_CODIGOCONFERENCIA)"
                  " values (1, '2024-03-05', 502, 80, 15, 3, 5)");
  ExecutarNoOutro("insert into VENDAITEM (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, PRO_CODIGO, VIT_VLRUNIT, VIT_QTDE, VIT_SUBTOTAL, VIT_TIPOVENDASITE)"
                  " values (1, '2024-03-05', 80, 1, 2, 30, 1, 30, 3)");
  ASSERT_TRUE(ImprimirVenda(80, 2, 2, false));
  const QStringList linhas = Linhas(2);
  EXPECT_EQ(linhas.mid(2, 2), QStringList({"PKT: 02 ABER: 0 OPE: " + B(8) + " 05/03/2024", "20:15 "}));
  EXPECT_EQ(linhas.value(4), QStringLiteral("{SALAO:   15} CT:    502"));
  EXPECT_EQ(linhas.mid(12, 8),
            QStringList({" (+) TX. DE SERVICO 10 %  R$        3,00", " " + B(24) + " " + Tracos(14),
                         " TOTAL PEDIDO     {R$    33,00}", Tracos(40), " 2 PESSOAS - VLR. IND.  R$    16,50", Tracos(40),
                         "Garcom: 5 ANA}", Tracos(40)}));
  EXPECT_EQ(linhas.mid(20, 4), QStringList({"OBRIGADO", "VOLTE SEMPRE", Tracos(40), " "}))
      << "a table's closing messages, whatever the title";
  EXPECT_EQ(ContarNoOutro("select count(*) from VENDARELEMISSAO where REL_CODIGO = 8 and VEN_CONTROLE = 80"), 1);
}

TEST_F(CardPreBill, ComposerPrintsADeliveryWithItsOrderAndObservation) {
  // The delivery observation loses its accent and wraps across two 40-column lines. The total is
  // 30 + 4 delivery fee = 34, and the emission goes under report 4.
  ExecutarNoOutro("insert into VENDA (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VEN_TIPOVENDA, VEN_VLRBRUTO) values (1, '2024-03-05', 90, 2, 30)");
  ExecutarNoOutro("insert into VENDADELIVERY (LOJ_CODIGO, CAI_DATA, VDE_NUMPEDIDO, VEN_CONTROLE, VDE_PREPEDIDO, VDE_OBSGERAL, VDE_VLRTXENTR)"
                  " values (1, '2024-03-05', 12, 90, 'A123456', 'SEM CEBOLA E NÃO ESQUECER O MOLHO DA CASA', 4)");
  ExecutarNoOutro("insert into VENDAITEM (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, PRO_CODIGO, VIT_VLRUNIT, VIT_QTDE, VIT_SUBTOTAL)"
                  " values (1, '2024-03-05', 90, 1, 2, 30, 1, 30)");
  ASSERT_TRUE(ImprimirVenda(90, 2, 0, true));
  const QStringList linhas = Linhas(2);
  EXPECT_EQ(linhas.mid(6, 5), QStringList({"{DELIVERY: A123456}", "{CONTROLE:    12}",
                                           "Obs.: SEM CEBOLA E NAO ESQUECER O MOLHO ", "DA CASA", Tracos(40)}));
  EXPECT_EQ(linhas.mid(17, 4), QStringList({" SUBTOTAL" + B(16) + " R$       30,00",
                                            " (+) TAXA DE ENTREGA" + B(5) + " R$        4,00",
                                            " " + B(24) + " " + Tracos(14), " TOTAL PEDIDO     {R$    34,00}}"}));
  EXPECT_EQ(ContarNoOutro("select count(*) from VENDARELEMISSAO where REL_CODIGO = 4 and VEN_CONTROLE = 90"), 1);
}

// The store data setting is read with the others before the port opens: without it nothing is
// printed and no emission is recorded.
TEST_F(CardPreBill, AMissingStoreDataSettingPrintsNothing) {
  ExecutarNoOutro("delete from CONFIGGERAL where CFG_HABILITACAO = 'CFG_CABIMPRIMIRDADOSLOJA'");
  // The config is reloaded so that the deleted setting is really missing when the print reads its
  // settings.
  md->CarregarConfig();
  EXPECT_FALSE(Imprimir(1));
  // The port output file under the test folder is never created, which shows the failure happens
  // before the port opens.
  EXPECT_FALSE(QFile::exists(pasta.Raiz() + "/c/conf/t48.txt"));
  EXPECT_TRUE(MainLog().contains("ImprimirConferenciaCartao() | ")) << MainLog().toStdString();
  EXPECT_EQ(Emissoes(), 0);
  EXPECT_FALSE(md->cdsVenda.Active());
}

}  // namespace
