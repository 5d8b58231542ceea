/*
 * Tests the table pre-bill print, ImprimirConferenciaMesa, on terminals 1 and 3 (48 columns) and 2
 * and 4 (40 columns). The TablePreBill fixture loads the shared table sale 10 plus a delivery sale
 * and a manual-invoice sale. Imprimir sets the terminal on md and runs the print, and the tests
 * then compare the captured output with whole documents or with the totals block that Totais cuts
 * out. FalhaEsperada checks the failure trail: the log line, the EP011 memo message, an empty
 * output and a free transaction pool. The legacy fixture swaps in the wide configuration row.
 */
#include "printing/conferencias/conferencia_mesa.h"

#include <QFile>
#include <QRegularExpression>

#include "support/conferencia_teste.h"

namespace {

using conferencia_teste::ConferenciaTeste;

// Table sale 10 (conferencia_teste::kVendaMesa), sale 20 a delivery sale, sale 30 a manual invoice
// (type 5).
const char kVendasMesa[] = R"(
insert into VENDA (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VEN_TIPOVENDA, VEN_VLRBRUTO) values (1, '2024-03-05', 20, 2, 30);
insert into VENDAITEM (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, PRO_CODIGO, VIT_VLRUNIT, VIT_QTDE, VIT_SUBTOTAL, VIT_TIPOVENDASITE)
  values (1, '2024-03-05', 20, 1, 2, 30, 1, 30, 2);
insert into VENDA (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VEN_TIPOVENDA, VEN_VLRBRUTO) values (1, '2024-03-05', 30, 5, 30);
insert into VENDAITEM (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, PRO_CODIGO, VIT_VLRUNIT, VIT_QTDE, VIT_SUBTOTAL)
  values (1, '2024-03-05', 30, 1, 2, 30, 1, 30);
)";

// Each test runs on a fresh copy of the scripted database; Impresso(pdv) is the output captured
// for that terminal's port.
class TablePreBill : public ConferenciaTeste {
 protected:
  // The shared table sale goes first; the local script adds sales 20 and 30 on the same cash date.
  QStringList ScriptsDaVenda() const override { return {conferencia_teste::kVendaMesa, kVendasMesa}; }

  // The defaults print sale 10 with pocket 7, no waiter and no people count, using the slash date
  // form that the print accepts; tests override only the arguments they vary.
  bool Imprimir(int pdv, qint16 pocket = 7, qint16 garcom = 0, qint16 pessoas = 0, int controle = 10,
                const QString& data = "2024/03/05") {
    // The terminal is set on md rather than passed, so it also decides which printer rows and
    // width the print uses.
    md->iPDV_CODIGO = pdv;
    return ImprimirConferenciaMesa(data, controle, pocket, garcom, pessoas);
  }
  // The lines of a printed document from its column header to the line after TOTAL A PAGAR.
  QStringList Totais(int pdv) const {
    // Lines are split on CRLF, the separator the printed documents use.
    const QStringList linhas = DeAnsi(Impresso(pdv)).split("\r\n");
    // QStringList::indexOf with a regular expression needs the whole line to match, hence the
    // leading and trailing wildcards.
    const qsizetype total = linhas.indexOf(QRegularExpression(".*TOTAL A PAGAR.*"));
    // Searching backwards from the TOTAL line finds the dashed line just before the totals, at the
    // terminal's width.
    const qsizetype itens = linhas.lastIndexOf(Tracos(pdv == 1 || pdv == 3 ? 48 : 40), total);
    // Takes every line after the dashes through the TOTAL line itself; with only items, dashes at
    // 9 and TOTAL at 10 give mid(10, 1), a single line.
    return linhas.mid(itens + 1, total - itens);
  }
  // Every failure path must leave the same trail, so the failure tests share these checks.
  void FalhaEsperada(const QString& motivo) {
    const QString texto = "ImprimirConferenciaMesa() | " + motivo;
    // The log must end with the message, so nothing else was logged after the failure.
    EXPECT_TRUE(MainLog().endsWith(texto + "\r\n")) << MainLog().toStdString();
    EXPECT_EQ(janela.Memo().value(0), "Problema na impressão da produção. [EP011] " + texto + ".");
    // Checked on the terminal set by the last Imprimir call.
    EXPECT_EQ(Impresso(md->iPDV_CODIGO), QByteArray()) << "nothing is printed";
    // The pooled transaction went back to the pool.
    const int slot = md->CriarTransacao();
    // Slot 1 is handed out only when no earlier slot is still held.
    EXPECT_EQ(slot, 1);
    // Releasing it keeps the pool as it was for any later steps in the same test.
    md->LiberarTransacao(slot);
  }
};

// The same sale printed on all four terminals; the expected documents differ in width, in the
// first line and in the closing lines after VOLTE SEMPRE.
TEST_F(TablePreBill, ItemsOnlyAtEveryWidthThermalAndNot) {
  const QString t48 = Tracos(48);
  const QString t40 = Tracos(40);
  // The item lines are built to the full printer width, as the checks after the loop confirm.
  const QString itens48 = B(11) + "      2 UN  x      35,00 =      70,00";
  const QString chopp48 = B(11) + "      1 UN  x      30,00 =      30,00";
  const QString itens40 = B(3) + "      2 UN  x      35,00 =      70,00";
  const QString chopp40 = B(3) + "      1 UN  x      30,00 =      30,00";
  const QString cab48 = "Descricao     Qtde       Vlr. Unit.     Subtotal";
  const QString cab40 = "Descricao Qtde   Vlr. Unit.     Subtotal";
  const QString pkt48 = "PKT: 07 GAR: " + B(16) + "05/03/2024";
  const QString pkt40 = "PKT: 07 GAR: " + B(9) + "05/03/2024";
  // The time, table and control line reads the same at both widths.
  const QString mesa = "20:15 {SALAO:   12} CT:    501";
  const struct {
    int pdv;
    QStringList linhas;
  } casos[] = {
      {1, {"}", pkt48, mesa, t48, cab48, "PICANHA NA CHAPA", itens48, "CHOPP", chopp48, t48,
           B(13) + "TOTAL A PAGAR" + B(8) + "{ 100,00}}", t48, "OBRIGADO", "VOLTE SEMPRE", t48, " ", " ", ".", "^V", "."}},
      {2, {"}", pkt40, mesa, t40, cab40, "PICANHA NA CHAPA", itens40, "CHOPP", chopp40, t40,
           B(5) + "TOTAL A PAGAR" + B(8) + "{ 100,00}}", t40, "OBRIGADO", "VOLTE SEMPRE", t40, " ", "."}},
      {3, {"", pkt48, mesa, t48, cab48, "PICANHA NA CHAPA", itens48, "CHOPP", chopp48, t48,
           B(13) + "TOTAL A PAGAR" + B(8) + "{ 100,00}}", t48, "OBRIGADO", "VOLTE SEMPRE", t48 + "}", "", ""}},
      {4, {"", pkt40, mesa, t40, cab40, "PICANHA NA CHAPA", itens40, "CHOPP", chopp40, t40,
           B(5) + "TOTAL A PAGAR" + B(8) + "{ 100,00}}", t40, "OBRIGADO", "VOLTE SEMPRE", t40 + "}", "", "^V", "."}},
  };
  // Each terminal has its own port, so the four outputs do not mix.
  for (const auto& caso : casos) {
    EXPECT_TRUE(Imprimir(caso.pdv)) << caso.pdv;
    EXPECT_EQ(Impresso(caso.pdv), Documento(caso.linhas)) << caso.pdv;
  }
  EXPECT_EQ(itens48.size(), 48);
  EXPECT_EQ(itens40.size(), 40);
  // A successful print leaves no memo message.
  EXPECT_TRUE(janela.Memo().isEmpty());
  EXPECT_FALSE(md->cdsItemAgrupado.Active()) << "the receipt groups are closed after the pre-bill";
}

// A service charge of 10 and a credit of 5 bring in the subtotal block: 100 + 10 - 5 = 105.
TEST_F(TablePreBill, ServiceChargeAndCreditGiveTheSubtotalBlock) {
  ExecutarNoOutro("update VENDAMESA set VME_VLRTXSERV = 10");
  ExecutarNoOutro("insert into VENDACREDITO (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VCR_CONTROLE, VCR_VALOR, FIN_CODIGO)"
                  " values (1, '2024-03-05', 10, 1, 5, 1)");
  ASSERT_TRUE(Imprimir(1));
  EXPECT_EQ(Totais(1), QStringList({B(13) + "SUBTOTAL" + B(16) + "     100,00",
                                    B(13) + "(+) TX. DE SERVICO 10%" + B(2) + "      10,00",
                                    B(13) + "(-) CREDITO           " + B(2) + "       5,00",
                                    B(13) + B(24) + " " + Tracos(10),
                                    B(13) + "TOTAL A PAGAR" + B(8) + "{ 105,00}}"}));
  // On the 40-column terminal the block is the same, checked through its service charge line.
  ASSERT_TRUE(Imprimir(2));
  EXPECT_EQ(Totais(2).value(1), B(5) + "(+) TX. DE SERVICO 10%" + B(2) + "      10,00");
}

// With a credit, a discount and a configured legend, the legend " gorjeta " is trimmed,
// upper-cased and replaces the whole service-charge label, including its percentage; 100 + 1 - 5 -
// 2,50 = 93,50.
TEST_F(TablePreBill, CreditAloneCallsForNoSubtotalAndALegendAsConfigured) {
  ExecutarNoOutro("insert into VENDACREDITO (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VCR_CONTROLE, VCR_VALOR, FIN_CODIGO)"
                  " values (1, '2024-03-05', 10, 1, 5, 1)");
  ExecutarNoOutro("update VENDA set VEN_VLRDESCTO = 2.5");
  md->sCFG_MESLEGTXSERVICO = " gorjeta ";
  ExecutarNoOutro("update VENDAMESA set VME_VLRTXSERV = 1");
  ASSERT_TRUE(Imprimir(2));
  EXPECT_EQ(Totais(2), QStringList({B(5) + "SUBTOTAL" + B(16) + "     100,00",
                                    B(5) + "(+) GORJETA" + B(13) + " " + "      1,00",
                                    B(5) + "(-) CREDITO           " + B(2) + "       5,00",
                                    B(5) + "(-) DESCONTO" + B(12) + " " + "      2,50",
                                    B(5) + B(24) + " " + Tracos(10),
                                    B(5) + "TOTAL A PAGAR" + B(8) + "{  93,50}}"}));

  // With no service charge and no discount, only the credit line and the rule stay and the
  // SUBTOTAL line goes: 100 - 5 = 95.
  ExecutarNoOutro("update VENDAMESA set VME_VLRTXSERV = 0");
  ExecutarNoOutro("update VENDA set VEN_VLRDESCTO = 0");
  ASSERT_TRUE(Imprimir(2));
  EXPECT_EQ(Totais(2), QStringList({B(5) + "(-) CREDITO           " + B(2) + "       5,00",
                                    B(5) + B(24) + " " + Tracos(10),
                                    B(5) + "TOTAL A PAGAR" + B(8) + "{  95,00}}"}));
}

// Three people split 100 into 33,33 each; the per-person line follows the dashes after the total.
TEST_F(TablePreBill, PeopleSplitTheTotal) {
  ASSERT_TRUE(Imprimir(1, 7, 0, 3));
  QStringList linhas = DeAnsi(Impresso(1)).split("\r\n");
  // With a people count the TOTAL line loses its second closing brace, which moves to the
  // per-person line.
  EXPECT_EQ(linhas.mid(10, 3), QStringList({B(13) + "TOTAL A PAGAR" + B(8) + "{ 100,00}", Tracos(48),
                                            " 3 PESSOAS - VLR. IND. R$   33,33}"}));
  ASSERT_TRUE(Imprimir(2, 7, 0, 3));
  linhas = DeAnsi(Impresso(2)).split("\r\n");
  // At 40 columns the per-person amount has one space less before it.
  EXPECT_EQ(linhas.value(12), " 3 PESSOAS - VLR. IND. R$  33,33}");
  // Per-person lines are printed only for more than one person.
  ASSERT_TRUE(Imprimir(2, 7, 0, 1));
  EXPECT_FALSE(DeAnsi(Impresso(2)).contains("PESSOAS")) << "one person gets no per-person line";
}

// The waiter on the pocket line is waiter 3, while VENDAMESA's closing waiter 5 gets a line of its
// own after the totals.
TEST_F(TablePreBill, PocketWaiterAndClosingWaiter) {
  ExecutarNoOutro("update VENDAMESA set GAR_CODIGOCONFERENCIA = 5");
  ASSERT_TRUE(Imprimir(1, 123, 3));
  QStringList linhas = DeAnsi(Impresso(1)).split("\r\n");
  // A three-digit pocket fits, and the waiter's name is cut so the date still ends the line.
  EXPECT_EQ(linhas.value(1), QString::fromUtf8("PKT: 123 GAR: JOSÉ CARLOS DA  05/03/2024"));
  EXPECT_EQ(linhas.mid(11, 3), QStringList({Tracos(48), "Garcom: 5 ANA}", Tracos(48)}));
  ASSERT_TRUE(Imprimir(2, 7, 3));
  // At 40 columns the name is cut shorter.
  EXPECT_EQ(DeAnsi(Impresso(2)).split("\r\n").value(1), QString::fromUtf8("PKT: 07 GAR: JOSÉ CAR 05/03/2024"));
}

// The table's area, printed only when bCFG_MESAREA is on.
TEST_F(TablePreBill, AreaInTheTableFieldOrOnALineOfItsOwn) {
  ExecutarNoOutro("update VENDAMESA set VME_AREA = 'TERRACO'");
  md->bCFG_MESAREA = true;
  ASSERT_TRUE(Imprimir(1));
  QStringList linhas = DeAnsi(Impresso(1)).split("\r\n");
  // By default the first three letters of the area join the table number, and the control field
  // narrows to keep the line's length.
  EXPECT_EQ(linhas.mid(2, 2), QStringList({"20:15 {SALAO: 12-TER} CT:  501", Tracos(48)}));
  Configurar("CFG_MESAREAEXPANDIDA", "s");
  ASSERT_TRUE(Imprimir(1));
  linhas = DeAnsi(Impresso(1)).split("\r\n");
  // With the expanded setting the table field keeps its width and the whole area gets the next
  // line.
  EXPECT_EQ(linhas.mid(2, 3), QStringList({"20:15 {SALAO:     12} CT:  501", "TERRACO", Tracos(48)}));
  md->bCFG_MESAREA = false;
  ASSERT_TRUE(Imprimir(1));
  // With the flag off the line matches the one without an area.
  EXPECT_EQ(DeAnsi(Impresso(1)).split("\r\n").value(2), "20:15 {SALAO:   12} CT:    501");
}

// Only report 4's printer rows are kept, so the delivery sale 20 can print only through that
// report.
TEST_F(TablePreBill, DeliverySaleGoesToTheDeliveryReportWithoutTableLines) {
  ExecutarNoOutro("delete from RELIMPRRELA where REL_CODIGO <> 4");
  ASSERT_TRUE(Imprimir(1, 7, 0, 0, 20));
  // The table and control line gives way to an HR line with the time alone.
  EXPECT_EQ(Impresso(1), Documento({"}", "PKT: 07 GAR: " + B(16) + "05/03/2024", "HR: 20:15 ", Tracos(48),
                                    "Descricao     Qtde       Vlr. Unit.     Subtotal", "CHOPP",
                                    B(11) + "      1 UN  x      30,00 =      30,00", Tracos(48),
                                    B(13) + "TOTAL A PAGAR" + B(8) + "{  30,00}}", Tracos(48), " ", " ", ".", "^V", "."}));
}

// A couvert count of 0 is treated as 1, so the unit shows the whole 12,00; parking is 15 / 2 =
// 7,50. The total is 100 + 12 + 15 = 127.
TEST_F(TablePreBill, CouvertAndParkingWithACountOfZeroDivideByOne) {
  ExecutarNoOutro("update VENDAMESA set VME_QTDCOUVERT = 0, VME_TOTCOUVERT = 12, VME_QTDVEIC = 2, VME_TOTESTACIONA = 15");
  ASSERT_TRUE(Imprimir(1));
  EXPECT_EQ(Totais(1), QStringList({B(13) + "SUBTOTAL" + B(16) + "     100,00",
                                    B(13) + "(+) COUVERT   0 x  12,00" + " " + "     12,00",
                                    B(13) + "(+) ESTAC.    2 x   7,50" + " " + "     15,00",
                                    B(13) + B(24) + " " + Tracos(10),
                                    B(13) + "TOTAL A PAGAR" + B(8) + "{ 127,00}}"}));
}

// Unit 4.999,99 times 2 gives 9.999,98, plus 0,02 makes a subtotal of 10.000,00, and the couvert
// of 1.000 brings the total to 11.000.
TEST_F(TablePreBill, AmountsWiderThanTheirFieldsArePrintedWhole) {
  ExecutarNoOutro("update VENDAITEM set VIT_VLRUNIT = 4999.99, VIT_SUBTOTAL = 9999.98 where VIT_NUMLANCTO = 1");
  ExecutarNoOutro("update VENDAITEM set VIT_VLRUNIT = 0.02, VIT_SUBTOTAL = 0.02 where VIT_NUMLANCTO = 2");
  ExecutarNoOutro("update VENDAMESA set VME_QTDCOUVERT = 1, VME_TOTCOUVERT = 1000");
  ASSERT_TRUE(Imprimir(2, 7, 0, 2));
  const QStringList linhas = DeAnsi(Impresso(2)).split("\r\n");
  // The item line fills the 40 columns with thousands separators.
  EXPECT_EQ(linhas.value(6), B(3) + "      2 UN  x   4.999,99 =   9.999,98");
  // The couvert unit and the TOTAL and per-person fields show the amount without separators, wider
  // than they are elsewhere; 11000 / 2 = 5500.
  EXPECT_EQ(linhas.mid(10, 6), QStringList({B(5) + "SUBTOTAL" + B(16) + "  10.000,00",
                                            B(5) + "(+) COUVERT   1 x 1000,00" + " " + "  1.000,00",
                                            B(5) + B(24) + " " + Tracos(10),
                                            B(5) + "TOTAL A PAGAR" + B(8) + "{11000,00}",
                                            Tracos(40),
                                            " 2 PESSOAS - VLR. IND. R$ 5500,00}"}));
}

// A quoted injection, an impossible day, the dash form and an empty string are all rejected, one
// memo message each.
TEST_F(TablePreBill, CashDateMustBeARealDateInTheRequestsForm) {
  for (const QString& data : {QStringLiteral("2024/03/05' OR 1=1 --"), QStringLiteral("2024/02/30"),
                              QStringLiteral("2024-03-05"), QStringLiteral("")}) {
    EXPECT_FALSE(Imprimir(1, 7, 0, 0, 10, data)) << data.toStdString();
    EXPECT_TRUE(MainLog().endsWith("ImprimirConferenciaMesa() | Data do caixa inválida: " + data + "\r\n"));
  }
  EXPECT_EQ(janela.Memo().size(), 4);
  // The date is checked before any query uses it.
  EXPECT_FALSE(MainLog().contains("Erro ao executar")) << "no statement was run with the text";
  EXPECT_EQ(Impresso(1), QByteArray());
}

// Sale control 99 does not exist on that cash date.
TEST_F(TablePreBill, SaleThatDoesNotExistFails) {
  EXPECT_FALSE(Imprimir(1, 7, 0, 0, 99));
  FalhaEsperada("Venda não encontrada: data 05/03/2024, controle 99");
}

// Sale 30 has sale type 5, which has no pre-bill.
TEST_F(TablePreBill, SaleTypeWithoutPreBillFails) {
  EXPECT_FALSE(Imprimir(1, 7, 0, 0, 30));
  FalhaEsperada("Tipo de venda 5 sem conferência (venda 30)");
}

// Removes terminal 1's printer row for report 8, the pre-bill's report.
TEST_F(TablePreBill, NoPrinterForTheReportFailsUnlessAMasterPrinterTakesIt) {
  ExecutarNoOutro("delete from RELIMPRRELA where REL_CODIGO = 8 and PDV_CODIGO = 1");
  EXPECT_FALSE(Imprimir(1));
  FalhaEsperada("Nenhuma impressora para o relatório 8 no PDV 1");

  // With the master printer enabled the same print succeeds on terminal 0's port.
  Configurar("CFG_TRABIMPRMESTRA", "S");
  EXPECT_TRUE(Imprimir(1));
  EXPECT_EQ(Impresso(0).left(3), "}\r\n") << "printed on the master printer with its own settings";
  EXPECT_TRUE(Impresso(0).endsWith("\r\n^V\r\n."));
}

TEST_F(TablePreBill, NoPrinterForTheReportAndAMasterPrinterWithoutPortFails) {
  ExecutarNoOutro("delete from RELIMPRRELA where REL_CODIGO = 8 and PDV_CODIGO = 1");
  // A master port of only spaces counts as no master printer.
  Configurar("CFG_TRABIMPRMESTRA", "S");
  Configurar("CFG_IMPRMESTPORTA", "  ");
  EXPECT_FALSE(Imprimir(1));
  FalhaEsperada("Nenhuma impressora para o relatório 8 no PDV 1 nem impressora mestra");
  EXPECT_EQ(Impresso(0), QByteArray());
}

// On terminal 2, which has no master printer row, the print goes to its report printer even with
// the master printer enabled.
TEST_F(TablePreBill, ReportPrinterThatFailsItsCheckGivesWayToTheMasterPrinter) {
  Configurar("CFG_TRABIMPRMESTRA", "S");
  md->iPDV_CODIGO = 2;  // the master printer row (printer 1) belongs to terminal 1 only
  ASSERT_TRUE(Imprimir(2));
  EXPECT_NE(Impresso(2), QByteArray()) << "no master printer for this terminal: the report printer's port";
  // On terminal 1 the report printer gives way to the master printer, so terminal 1's port stays
  // empty.
  ASSERT_TRUE(Imprimir(1));
  EXPECT_EQ(Impresso(1), QByteArray());
  EXPECT_TRUE(DeAnsi(Impresso(0)).contains("TOTAL A PAGAR"));
}

// The port's folder does not exist, so the file can never be opened.
TEST_F(TablePreBill, PortThatNeverOpensFails) {
  ExecutarNoOutro("update RELIMPRPDV set IMP_PORTA = '/sem/pasta/porta.txt' where PDV_CODIGO = 1");
  EXPECT_FALSE(Imprimir(1));
  EXPECT_EQ(janela.Memo().size(), 4);
  // The port failure is reported with EP999 rather than the EP011 of the failure tests above.
  EXPECT_TRUE(janela.Memo().value(0).contains("[EP999]"));
  EXPECT_EQ(md->CriarTransacao(), 1);
}

// The store data setting is read with the others before the port opens: without it nothing is
// printed, on a thermal printer (whose first line is the store header) and on another (whose store
// footer comes last).
TEST_F(TablePreBill, AMissingStoreDataSettingPrintsNothing) {
  // CarregarConfig reloads the cache, so the print sees the setting as missing.
  ExecutarNoOutro("delete from CONFIGGERAL where CFG_HABILITACAO = 'CFG_CABIMPRIMIRDADOSLOJA'");
  md->CarregarConfig();
  for (int pdv : {1, 3}) {
    SCOPED_TRACE(pdv);
    EXPECT_FALSE(Imprimir(pdv));
    // The port file is never created, so the print stopped before opening the port.
    EXPECT_FALSE(QFile::exists(pasta.Raiz() + (pdv == 1 ? "/c/conf/t48.txt" : "/c/conf/n48.txt")));
    EXPECT_TRUE(MainLog().contains("ImprimirConferenciaMesa() | ")) << MainLog().toStdString();
    // The transaction is back in the pool; it is released so the next terminal starts from the
    // same state.
    EXPECT_EQ(md->CriarTransacao(), 1);
    md->LiberarTransacao(1);
  }
}

}  // namespace

namespace {

// The older wide configuration row: the settings cache holds no keys.
class TablePreBillLegacy : public TablePreBill {
 protected:
  // Builds the store, the legacy wide configuration row with only the service legend set, and the
  // same sales.
  QStringList ScriptsExtras() const override {
    return {conferencia_teste::kLoja, banco_teste::ConfiguracaoLegada(),
            "insert into CONFIGGERAL (LOJ_CODIGO, CFG_MESLEGTXSERVICO) values (1, 'gorjeta');",
            conferencia_teste::kVendaMesa, kVendasMesa};
  }
};

// Without the settings cache the print fails with a single memo message and prints nothing.
TEST_F(TablePreBillLegacy, WithoutTheSettingsCacheThePreBillFailsBeforePrinting) {
  EXPECT_FALSE(Imprimir(1));
  EXPECT_TRUE(MainLog().contains("ImprimirConferenciaMesa() | "));
  EXPECT_EQ(janela.Memo().size(), 1);
  EXPECT_EQ(Impresso(1), QByteArray());
}

}  // namespace
