/*
 * Checks TMD look-ups that read terminal and sale data from the test database: the store's open
 * cash interval and the terminal's current opening, the terminal's rounding mode and card sale
 * type, item totals, the terminal of a sale type, employee names, currency conversion and the
 * sale-type site of card sales. Several results hang on module fields that other calls fill:
 * CarregarDadosPDV sets the interval, iCAI_ABERTURA, the rounding mode and iPDV_TVSCARTAO, which
 * ConverterRealParaMoeda and ObterTipoVendaSite then read, so tests that skip the loading step set
 * those fields by hand. Each fixture seeds its rows through ScriptsExtras, and a failed look-up
 * either raises or logs and answers a default.
 */
#include <QThread>

#include "support/configuracao_teste.h"
#include "support/md_global_teste.h"

namespace {

// The date both interval ends hold when no cash date is open.
const QDateTime kZero = Dia(1899, 12, 30);

// Terminal 7 of store 1; its openings on the store's cash dates.
const char kTerminal[] = R"(
insert into CADPDV (LOJ_CODIGO, PDV_CODIGO, PDV_TIPOEMISSAOMID, PDV_TVSCARTAO) values (1, 7, 1, 21);
insert into CADPDV (LOJ_CODIGO, PDV_CODIGO, PDV_TIPOEMISSAOMID, PDV_TVSCARTAO) values (1, 8, 2, 22);
insert into CADPDV (LOJ_CODIGO, PDV_CODIGO, PDV_TIPOEMISSAOMID, PDV_TVSCARTAO) values (2, 9, 1, 23);
)";

class TerminalCash : public MDTeste {
 protected:
  QStringList ScriptsExtras() const override { return {kTerminal}; }
  void SetUp() override {
    MDTeste::SetUp();
    // The cash interval is taken for this store.
    md->iLOJ_CODIGO = 1;
  }
  // A cash date row of CAIXASITUACAO, open ('S') and in store 1 unless told otherwise.
  void Caixa(const char* data, const char* aberto = "S", int loja = 1) {
    ExecutarNoOutro(QString("insert into CAIXASITUACAO (LOJ_CODIGO, CAI_DATA, CAI_ABERTO) values (%1, '%2', '%3')")
                        .arg(loja).arg(data, aberto));
  }
  // An opening of one terminal on a date in store 1, open ('A') unless told otherwise.
  void Abertura(const char* data, int pdv, int abertura, const char* situacao = "A") {
    ExecutarNoOutro(QString("insert into CAIXA (LOJ_CODIGO, CAI_DATA, PDV_CODIGO, CAI_ABERTURA, CAI_SITUACAO)"
                            " values (1, '%1', %2, %3, '%4')")
                        .arg(data).arg(pdv).arg(abertura).arg(situacao));
  }
};

TEST_F(TerminalCash, OpenCashIntervalSpansTheStoresOpenDates) {
  Caixa("2024-03-02");
  Caixa("2024-03-01");
  Caixa("2024-02-20", "N");        // closed
  Caixa("2024-01-10", "S", 2);     // another store
  md->ObterIntervaloCaixaAberto();
  // Smallest and largest open dates of store 1, whatever the insertion order; the closed date and
  // store 2's date stay out.
  EXPECT_EQ(md->dMenorDataAberta, Dia(2024, 3, 1));
  EXPECT_EQ(md->dMaiorDataAberta, Dia(2024, 3, 2));
}

TEST_F(TerminalCash, OneOpenDateIsBothEndsAndNoneIsTheZeroDate) {
  md->ObterIntervaloCaixaAberto();
  EXPECT_EQ(md->dMenorDataAberta, kZero);
  EXPECT_EQ(md->dMaiorDataAberta, kZero);
  Caixa("2024-03-05");
  md->ObterIntervaloCaixaAberto();
  EXPECT_EQ(md->dMenorDataAberta, Dia(2024, 3, 5));
  EXPECT_EQ(md->dMaiorDataAberta, Dia(2024, 3, 5));
}

TEST_F(TerminalCash, OpeningNumberIsTheTerminalsHighestOpenOneInTheInterval) {
  Caixa("2024-03-01");
  Caixa("2024-03-02");
  Abertura("2024-03-01", 7, 3);
  Abertura("2024-03-02", 7, 4);
  Abertura("2024-03-02", 7, 9, "F");   // closed
  Abertura("2024-03-03", 7, 12);       // after the interval
  Abertura("2024-03-02", 8, 30);       // another terminal
  // The interval is 1 to 2 March; of terminal 7's openings only 3 and 4 are open and inside it,
  // and 4 is higher.
  md->CarregarDadosPDV(7);
  EXPECT_EQ(md->iCAI_ABERTURA, 4);
  // CarregarDadosPDV also refreshes the interval.
  EXPECT_EQ(md->dMaiorDataAberta, Dia(2024, 3, 2));
}

TEST_F(TerminalCash, NoOpenCashGivesOpeningZero) {
  // A stale value, to show it is reset rather than kept.
  md->iCAI_ABERTURA = 5;
  Abertura("2024-03-02", 7, 4);
  // No open cash date means no interval, so opening 4 on 2 March is not counted.
  md->CarregarDadosPDV(7);
  EXPECT_EQ(md->iCAI_ABERTURA, 0);
}

struct CasoArredondamento {
  int pdv;
  int arredondamento;
  int tvsCartao;
};

void PrintTo(const CasoArredondamento& c, std::ostream* os) {
  *os << "terminal " << c.pdv << ": rounding " << c.arredondamento << ", card sale type " << c.tvsCartao;
}

class TerminalRounding : public TerminalCash, public ::testing::WithParamInterface<CasoArredondamento> {};

// Terminal 7, emission type 1, gets rounding 0; terminal 8 gets 1; a terminal not found in store 1
// gets 1 and card sale type 0.
TEST_P(TerminalRounding, EmissionType1TruncatesEverythingElseRoundsHalfUp) {
  const CasoArredondamento c = GetParam();
  // Set first so every case proves the value is overwritten, even for a terminal that is not
  // found.
  md->dDadosECF.ECF_ARREDONDAMENTO = 7;
  md->CarregarDadosPDV(c.pdv);
  EXPECT_EQ(md->dDadosECF.ECF_ARREDONDAMENTO, c.arredondamento);
  EXPECT_EQ(md->iPDV_TVSCARTAO, c.tvsCartao);
  // Set in every case, whatever the terminal.
  EXPECT_TRUE(md->gb_PDVTrabNotaFiscCons);
}

// Terminal 9 exists only in store 2: the terminal look-up is always in store 1.
INSTANTIATE_TEST_SUITE_P(CarregarDadosPDV, TerminalRounding,
                         ::testing::Values(CasoArredondamento{7, 0, 21}, CasoArredondamento{8, 1, 22},
                                           CasoArredondamento{9, 1, 0}, CasoArredondamento{99, 1, 0}),
                         [](const ::testing::TestParamInfo<CasoArredondamento>& info) {
                           return "terminal" + std::to_string(info.param.pdv);
                         });

TEST_F(TerminalCash, FailedLookUpRaisesToTheCaller) {
  ExecutarNoOutro("drop table CAIXASITUACAO");
  // ErroDataset reaches the caller after the failure is logged.
  EXPECT_THROW(md->ObterIntervaloCaixaAberto(), ErroDataset);
  EXPECT_TRUE(MainLog().contains("Consultar"));
}

// ---- items total ----------------------------------------------------------------------------

const char kItens[] = R"(
insert into VENDAITEM (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, PRO_CODIGO, VIT_VLRUNIT, VIT_QTDE, VIT_SUBTOTAL, VIT_CANCELADO)
  values (1, '2024-03-01', 10, 1, 1, 12.5, 2, 25, 'N');
insert into VENDAITEM (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, PRO_CODIGO, VIT_VLRUNIT, VIT_QTDE, VIT_SUBTOTAL, VIT_CANCELADO)
  values (1, '2024-03-01', 10, 2, 2, 3.45, 3, null, 'N');
insert into VENDAITEM (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, PRO_CODIGO, VIT_VLRUNIT, VIT_QTDE, VIT_SUBTOTAL, VIT_CANCELADO)
  values (1, '2024-03-01', 10, 3, 2, 100, 1, 100, 'S');
insert into VENDAITEM (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, PRO_CODIGO, VIT_VLRUNIT, VIT_QTDE, VIT_SUBTOTAL, VIT_CANCELADO)
  values (1, '2024-03-02', 10, 1, 2, 100, 1, 100, 'N');
)";

class ItemsTotal : public MDTeste {
 protected:
  QStringList ScriptsExtras() const override { return {kItens}; }
};

TEST_F(ItemsTotal, SubtotalsOrUnitPriceTimesQuantityWithoutCancelledItems) {
  // 25.00 + 3 x 3.45; the cancelled item and the other day's sale stay out.
  EXPECT_EQ(md->TotalVendaItem(1, Dia(2024, 3, 1), 10), Moeda::DeEscalado(353500));
  // With a subtotal of 10, item 2 no longer uses 3 x 3.45: 25 + 10 = 35.
  ExecutarNoOutro("update VENDAITEM set VIT_SUBTOTAL = 10 where VIT_NUMLANCTO = 2 and CAI_DATA = '2024-03-01'");
  EXPECT_EQ(md->TotalVendaItem(1, Dia(2024, 3, 1), 10), Moeda::DeInteiro(35));
}

TEST_F(ItemsTotal, SaleWithoutItemsTotalsZero) {
  // Control 11 has no items on 1 March.
  EXPECT_EQ(md->TotalVendaItem(1, Dia(2024, 3, 1), 11), Moeda());
}

// ---- terminal of a sale type, employee -------------------------------------------------------

const char kTiposVenda[] = R"(
insert into CONFIGTIPOVENDAPDV (LOJ_CODIGO, TPV_CODIGO, PDV_CODIGO) values (1, 5, 12);
insert into CONFIGTIPOVENDAPDV (LOJ_CODIGO, TPV_CODIGO, PDV_CODIGO) values (1, 6, null);
insert into CONFIGTIPOVENDAPDV (LOJ_CODIGO, TPV_CODIGO, PDV_CODIGO) values (2, 7, 14);
insert into CADFUNCIONARIO (LOJ_CODIGO, FUN_CODIGO, FUN_NOME) values (3, 4, 'MARIA');
insert into CADFUNCIONARIO (LOJ_CODIGO, FUN_CODIGO, FUN_NOME) values (3, 5, '   ');
insert into CADFUNCIONARIO (LOJ_CODIGO, FUN_CODIGO, FUN_NOME) values (1, 4, 'JOSE');
)";

class SaleTypeTerminal : public MDTeste {
 protected:
  QStringList ScriptsExtras() const override { return {kTiposVenda}; }
};

TEST_F(SaleTypeTerminal, ConfiguredTerminalOfStoreOneElseThisCopysTerminal) {
  md->iPDV_CODIGO = 3;
  md->iLOJ_CODIGO = 2;  // the look-up ignores the store code
  // Store 1's row for type 5 names terminal 12.
  EXPECT_EQ(md->RetornaPdvPorTipoVendaSite(5), 12);
  EXPECT_EQ(md->RetornaPdvPorTipoVendaSite(6), 0);  // a row without a terminal
  EXPECT_EQ(md->RetornaPdvPorTipoVendaSite(7), 3);  // configured only in store 2
  // No row at all also falls back to iPDV_CODIGO.
  EXPECT_EQ(md->RetornaPdvPorTipoVendaSite(8), 3);
}

TEST_F(SaleTypeTerminal, FailedLookUpAnswersThisCopysTerminal) {
  md->iPDV_CODIGO = 3;
  ExecutarNoOutro("drop table CONFIGTIPOVENDAPDV");
  // The error is logged, not raised, and the answer is this copy's terminal.
  EXPECT_EQ(md->RetornaPdvPorTipoVendaSite(5), 3);
  EXPECT_TRUE(MainLog().contains("Erro ao executar a função Consultar.")) << MainLog().toStdString();
}

TEST_F(SaleTypeTerminal, EmployeeNameOfTheStore) {
  md->iLOJ_CODIGO = 3;
  QString nome = "x";
  // Found in store 3, the store set on the module; the name goes to the out parameter.
  EXPECT_TRUE(md->BuscaOperador(kTransacaoPrincipal, 4, nome));
  EXPECT_EQ(nome, "MARIA");
  EXPECT_FALSE(md->BuscaOperador(kTransacaoAuxiliar, 5, nome));  // a blank name
  EXPECT_FALSE(md->BuscaOperador(kTransacaoPrincipal, 0, nome));
  // A miss leaves the out parameter empty.
  EXPECT_EQ(nome, "");
}

}  // namespace

namespace {

// ---- currency conversion ----------------------------------------------------------------------

const char kCotacoes[] = R"(
insert into CONVERSAOMOEDA (LOJ_CODIGO, MOE_CODIGO, CON_DATA, CON_FM, CON_VALOR) values (1, 2, '2024-03-01', null, 5);
insert into CONVERSAOMOEDA (LOJ_CODIGO, MOE_CODIGO, CON_DATA, CON_FM, CON_VALOR) values (1, 3, '2024-03-01', 1, 0);
insert into CONVERSAOMOEDA (LOJ_CODIGO, MOE_CODIGO, CON_DATA, CON_FM, CON_VALOR) values (1, 4, '2024-03-01', 1, 3);
insert into CONVERSAOMOEDA (LOJ_CODIGO, MOE_CODIGO, CON_DATA, CON_FM, CON_VALOR) values (1, 5, '2024-03-01', 2.5, 2);
insert into CONVERSAOMOEDA (LOJ_CODIGO, MOE_CODIGO, CON_DATA, CON_FM, CON_VALOR) values (2, 6, '2024-03-01', 1, 2);
)";

class CurrencyConversion : public MDGlobalTeste {
 protected:
  QStringList ScriptsExtras() const override { return {kCotacoes}; }
  void SetUp() override {
    MDGlobalTeste::SetUp();
    // Rounding mode 1 rounds half up.
    md->dDadosECF.ECF_ARREDONDAMENTO = 1;
  }
  const QDateTime dia = QDateTime(QDate(2024, 3, 1), QTime(0, 0));
};

TEST_F(CurrencyConversion, RateWithoutFactorDividesTheAmount) {
  double fm = -1, valor = -1;
  // A null CON_FM reads as factor 1.
  EXPECT_TRUE(md->CotacaoMoeda(2, dia, fm, valor));
  EXPECT_DOUBLE_EQ(fm, 1);
  EXPECT_DOUBLE_EQ(valor, 5);
  Moeda convertido;
  // The amount is divided by the rate: 100 / 5 = 20.
  EXPECT_TRUE(md->ConverterRealParaMoeda(2, dia, Moeda::DeInteiro(100), convertido));
  EXPECT_EQ(convertido, Moeda::DeInteiro(20));
}

TEST_F(CurrencyConversion, ZeroRateGivesZeroAndFalse) {
  Moeda convertido = Moeda::DeInteiro(9);
  // Unlike a missing rate, a zero rate writes zero into the result.
  EXPECT_FALSE(md->ConverterRealParaMoeda(3, dia, Moeda::DeInteiro(100), convertido));
  EXPECT_EQ(convertido, Moeda());
}

TEST_F(CurrencyConversion, NoRateLeavesTheAmountAsItWas) {
  Moeda convertido = Moeda::DeInteiro(9);
  double fm = -1, valor = -1;
  EXPECT_FALSE(md->CotacaoMoeda(2, dia.addDays(1), fm, valor));
  // A missing rate zeroes both out parameters.
  EXPECT_EQ(fm, 0);
  EXPECT_EQ(valor, 0);
  EXPECT_FALSE(md->ConverterRealParaMoeda(2, dia.addDays(1), Moeda::DeInteiro(100), convertido));
  EXPECT_FALSE(md->ConverterRealParaMoeda(6, dia, Moeda::DeInteiro(100), convertido));  // store 2's rate
  // Neither failed call touched the result.
  EXPECT_EQ(convertido, Moeda::DeInteiro(9));
}

TEST_F(CurrencyConversion, ConvertedAmountIsRoundedByTheTerminalsMode) {
  Moeda convertido;
  // 2 / 3 = 0.6667 to four decimals: half up gives 0.67, truncation 0.66.
  EXPECT_TRUE(md->ConverterRealParaMoeda(4, dia, Moeda::DeInteiro(2), convertido));
  EXPECT_EQ(convertido, Moeda::DeEscalado(6700));
  md->dDadosECF.ECF_ARREDONDAMENTO = 0;
  EXPECT_TRUE(md->ConverterRealParaMoeda(4, dia, Moeda::DeInteiro(2), convertido));
  EXPECT_EQ(convertido, Moeda::DeEscalado(6600));
  // The factor multiplies: 10.01 / 2 x 2.5 = 12.5125, to cents 12.51.
  EXPECT_TRUE(md->ConverterRealParaMoeda(5, dia, Moeda::DeEscalado(100100), convertido));
  // Truncation to cents and half up agree here: both give 12.51.
  EXPECT_EQ(convertido, Moeda::DeEscalado(125100));
}

// ---- sale-type site of card sales ------------------------------------------------------------

const char kAberturas[] = R"(
insert into CONFIGTIPOVENDASITEABERTURA (LOJ_CODIGO, CTV_ABERTURA, CTV_TVSBALCAO, CTV_TVSCARTAO) values (1, 4, 1, 31);
insert into CONFIGTIPOVENDASITEABERTURA (LOJ_CODIGO, CTV_ABERTURA, CTV_TVSBALCAO, CTV_TVSCARTAO) values (2, 5, 1, 32);
)";

struct CasoSite {
  // Flag of CFG_TIPOVENDAPDV, where 'S' or 's' means yes.
  const char* tipoVendaPdv;
  const char* tipoVendaAbertura;
  // Set in iCAI_ABERTURA; only opening 4 of store 1 has a row, with card type 31.
  int abertura;
  int esperado;
};

void PrintTo(const CasoSite& c, std::ostream* os) {
  *os << "CFG_TIPOVENDAPDV '" << c.tipoVendaPdv << "', CFG_TIPOVENDAABERTURA '" << c.tipoVendaAbertura
      << "', opening " << c.abertura << ": " << c.esperado;
}

class SaleTypeSite : public MDTeste, public ::testing::WithParamInterface<CasoSite> {
 protected:
  QStringList ScriptsExtras() const override { return {kAberturas}; }
};

TEST_P(SaleTypeSite, ConfigurationThenTerminalThenOpening) {
  const CasoSite c = GetParam();
  // The configured card type is 11, the terminal's 21 and opening 4's 31, so each expected value
  // shows which source won.
  configuracao_teste::Definir(*md, {{"CFG_TVSCARTAO", "11"},
                                    {"CFG_TIPOVENDAPDV", c.tipoVendaPdv},
                                    {"CFG_TIPOVENDAABERTURA", c.tipoVendaAbertura}});
  md->iPDV_TVSCARTAO = 21;
  md->iCAI_ABERTURA = c.abertura;
  EXPECT_EQ(md->ObterTipoVendaSite(4, 0), c.esperado);
}

// The opening flag wins over the terminal flag, which wins over the configuration; an opening flag
// with no row for the opening gives 0, and a lower-case 's' counts as yes.
INSTANTIATE_TEST_SUITE_P(ObterTipoVendaSite, SaleTypeSite,
                         ::testing::Values(CasoSite{"N", "N", 4, 11}, CasoSite{"s", "N", 4, 21},
                                           CasoSite{"S", "S", 4, 31}, CasoSite{"N", "s", 4, 31},
                                           CasoSite{"S", "S", 5, 0},  // the opening of store 2 only
                                           CasoSite{"", "", 4, 11}),
                         [](const ::testing::TestParamInfo<CasoSite>& info) {
                           // Empty flags become "empty", keeping the names readable and apart.
                           const auto chave = [](const char* valor) { return *valor ? std::string(valor) : "empty"; };
                           return "terminal" + chave(info.param.tipoVendaPdv) + "_opening" +
                                  chave(info.param.tipoVendaAbertura) + "_" + std::to_string(info.param.abertura);
                         });


}  // namespace

namespace {

class SaleTypeSiteKeys : public MDTeste {};

TEST_F(SaleTypeSiteKeys, MissingKeyRaisesTheCachesError) {
  // Only the card type is defined, so reading the two flags raises ErroDataset.
  configuracao_teste::Definir(*md, {{"CFG_TVSCARTAO", "11"}});
  EXPECT_THROW(md->ObterTipoVendaSite(4, 0), ErroDataset);
}

}  // namespace
