// The item loading of a print request: each kind read from rows written here into the request item
// tables, field by field, with its log lines and the later steps called in order.
#include <set>

#include "printing/carga_itens_teste.h"

namespace {

Valor I(qint64 n) { return Decimal{n, 0}; }
Valor T(const char* s) { return QString::fromUtf8(s); }
Valor M(qint64 decimosMilesimos) { return Decimal{decimosMilesimos, 4}; }
// The null value, used for fields the loading leaves empty.
const Valor N = std::monostate{};
// Cash date carried by every expected item row.
const QDate kCaixa(2024, 3, 5);

// The row with some fields changed.
Linha Com(Linha base, const Linha& mudancas) {
  // Later values replace earlier ones field by field, fields not in `mudancas` keep the base
  // value, and a field present only in `mudancas` is added. `base` is taken by value, so the
  // caller's row is untouched.
  for (const auto& [campo, valor] : mudancas) base[campo] = valor;
  return base;
}

// A pre-sale row of pre-sale 500 with every field as the loading leaves it when nothing else says.
Linha PreVenda(const Linha& mudancas) {
  // The defaults are the header values of pre-sale 500 (random control 7788, 'PARA VIAGEM', the
  // customer name with its trailing space) plus nulls for the product fields, which each test
  // fills in through `mudancas`.
  return Com({{"Tipo", I(1)}, {"VIT_NumLancto", N}, {"PRO_CODIGO", N}, {"PNI_NIVEL", I(1)}, {"PRO_DESCRICAO", N},
              {"PNI_DESCRICAO", N}, {"VIT_QTDE", N}, {"DPI_CODIGO", I(0)}, {"TRP_CODIGO", I(0)}, {"VlrUnit", N},
              {"VIT_COMBINADO", I(0)}, {"PRO_UNIDADE", N}, {"PRV_CONTROLE", I(500)}, {"VIT_Observacao", T("")},
              {"VIT_QTDCOMBINACAO", I(0)}, {"VIT_COMPOSTO", I(0)}, {"VIT_COMPOSTOPRINCIPAL", T("")},
              {"VIT_COMPOSTOTIPO", T("")}, {"GAR_CODIGO", I(0)}, {"MES_CODIGO", N}, {"VME_CONTROLE", N},
              {"VEN_CONTROLE", I(0)}, {"MES_AREA", N}, {"PRV_CTRLALEAT", I(7788)}, {"VIT_POSICAOCLI", I(0)},
              {"CAI_DATA", kCaixa}, {"VIT_TIPOVENDASITE", N}, {"VIT_CANCELADO", T("N")}, {"LOJ_CODIGO", I(1)},
              {"VIT_NUMLANCTOPRINCIPAL", I(0)}, {"COP_CODIGO", I(0)}, {"VIT_ESPERAPROD", N}, {"VIT_HORA", N},
              {"VCA_CONTROLE", N}, {"CAR_CODIGO", N}, {"VEN_INFADICIONAL", T("PARA VIAGEM")}, {"VIT_IMPR", T("N")},
              {"PRO_IMPRDEPTODESMEMBRARVO", T("N")}, {"VBA_CONTROLE", N}, {"VBA_CTRLALEAT", N}, {"VBA_VIAGEM", N},
              {"OIM_CONTROLE", I(33)}, {"VEN_NOMECLI", T("MARIA APARECIDA DOS ")}, {"VIT_NOMEINTEGRACAO", N}},
             mudancas);
}

// A row of a sale item with the defaults of VENDAITEM, for the kind's header values in `cabecalho`.
Linha ItemVenda(const Linha& cabecalho, const Linha& mudancas) {
  // Stacks three layers in order: the sale item defaults, then the kind's header, then the item's
  // own values, with each later layer winning. So the header's VIT_POSICAOCLI of 0 replaces the
  // default null, and an item can still override a header field, as the table item with position 2
  // does.
  return Com(Com({{"VIT_NumLancto", N}, {"PRO_CODIGO", N}, {"PNI_NIVEL", I(1)}, {"PRO_DESCRICAO", N},
                  {"PNI_DESCRICAO", T(" ")}, {"VIT_QTDE", 1.0}, {"DPI_CODIGO", N}, {"TRP_CODIGO", I(0)},
                  {"VlrUnit", M(0)}, {"VIT_COMBINADO", I(0)}, {"PRO_UNIDADE", N}, {"PRV_CONTROLE", N},
                  {"VIT_Observacao", T("")}, {"VIT_QTDCOMBINACAO", I(0)}, {"VIT_COMPOSTO", I(0)},
                  {"VIT_COMPOSTOPRINCIPAL", T("")}, {"VIT_COMPOSTOTIPO", T("")}, {"GAR_CODIGO", I(0)},
                  {"MES_CODIGO", N}, {"VME_CONTROLE", N}, {"MES_AREA", N}, {"PRV_CTRLALEAT", N},
                  {"VIT_POSICAOCLI", N}, {"CAI_DATA", kCaixa}, {"VIT_TIPOVENDASITE", I(0)}, {"VIT_CANCELADO", T("N")},
                  {"LOJ_CODIGO", I(1)}, {"VIT_NUMLANCTOPRINCIPAL", I(0)}, {"COP_CODIGO", I(0)},
                  {"VIT_ESPERAPROD", T("")}, {"VIT_HORA", QTime(0, 0)}, {"VCA_CONTROLE", N}, {"CAR_CODIGO", N},
                  {"VEN_INFADICIONAL", N}, {"VIT_IMPR", T("N")}, {"PRO_IMPRDEPTODESMEMBRARVO", N},
                  {"VBA_CONTROLE", N}, {"VBA_CTRLALEAT", N}, {"VBA_VIAGEM", N}, {"OIM_CONTROLE", N},
                  {"VEN_NOMECLI", N}, {"VIT_NOMEINTEGRACAO", N}},
                 cabecalho),
             mudancas);
}

// Header of counter sale 20, which every loaded item of that sale carries.
const Linha kBalcao{{"Tipo", I(1)},
                    {"MES_CODIGO", I(0)},
                    {"MES_AREA", T("")},
                    {"VEN_CONTROLE", I(20)},
                    {"VIT_POSICAOCLI", I(0)},
                    {"VEN_INFADICIONAL", T("SEM GELO")},
                    {"VBA_CONTROLE", I(9)},
                    {"VBA_CTRLALEAT", I(4321)},
                    {"VBA_VIAGEM", T("S")},
                    {"OIM_CONTROLE", I(55)},
                    {"VEN_NOMECLI", T("JOSE")},
                    {"VIT_NOMEINTEGRACAO", T("")}};
// Header of table sale 30: table 12, table sale 61, area VARANDA.
const Linha kLinhaMesa{{"Tipo", I(3)},          {"MES_CODIGO", I(12)},     {"VME_CONTROLE", I(61)},
                       {"VEN_CONTROLE", I(30)}, {"MES_AREA", T("VARANDA")}, {"VIT_POSICAOCLI", I(0)}};
// Header of card sale 40, on card 123.
const Linha kCartao{{"Tipo", I(4)},
                    {"VEN_CONTROLE", I(40)},
                    {"VCA_CONTROLE", I(71)},
                    {"CAR_CODIGO", I(123)},
                    {"VEN_INFADICIONAL", T("ANIVERSARIO")}};

// Product fields as the loading reads them; Com merges them into the item rows.
const Linha kPicanha{{"PRO_CODIGO", I(10)}, {"PRO_DESCRICAO", T("PICANHA")}, {"PRO_UNIDADE", T("KG")}};
const Linha kArroz{{"PRO_CODIGO", I(11)}, {"PRO_DESCRICAO", T("ARROZ")}, {"PRO_UNIDADE", T("POR")}};
const Linha kFarofa{{"PRO_CODIGO", I(12)}, {"PRO_DESCRICAO", T("FAROFA")}, {"PRO_UNIDADE", T("POR")}};
const Linha kCerveja{{"PRO_CODIGO", I(13)}, {"PRO_DESCRICAO", T("CERVEJA")}, {"PRO_UNIDADE", T("UN")}};

// An expected observation row, keyed by the item number it belongs to.
Linha Obs(int numero, int codigo, const char* texto) {
  return {{"VIT_NumLancto", I(numero)}, {"OBS_CODIGO", I(codigo)}, {"OBS_DESCRICAO", T(texto)}};
}

// Kind "1" without the sale flag reads pre-sale 500. The item list "3" does not restrict a
// pre-sale: all three of its items load.
TEST_F(ImprLanctoTeste, PreSaleIsLoadedWholeWithItsHeaderAndObservations) {
  ASSERT_TRUE(Imprimir("1", "500", "3"));
  Conferir(md->cdsImpressao,
           {PreVenda(Com(kPicanha, {{"VIT_NumLancto", I(1)}, {"PNI_NIVEL", I(2)}, {"PNI_DESCRICAO", T("G")},
                                    {"VIT_QTDE", 1.5}, {"DPI_CODIGO", I(2)}, {"TRP_CODIGO", I(3)}, {"VlrUnit", M(599000)},
                                    {"VIT_Observacao", T("BEM ASSADA")}, {"VIT_IMPR", T("S")},
                                    {"PRO_IMPRDEPTODESMEMBRARVO", T("S")}})),
            PreVenda(Com(kArroz, {{"VIT_NumLancto", I(2)}, {"PNI_DESCRICAO", T("UNICO")}, {"VIT_QTDE", 1.0},
                                  {"DPI_CODIGO", I(4)}, {"VlrUnit", M(50000)}, {"VIT_COMPOSTO", I(1)},
                                  {"VIT_COMPOSTOPRINCIPAL", T("S")}, {"VIT_COMPOSTOTIPO", T("C")}, {"COP_CODIGO", I(6)},
                                  {"PRO_IMPRDEPTODESMEMBRARVO", T("N")}})),
            // A pre-sale row keeps its own department, also inside a composite group.
            PreVenda(Com(kFarofa, {{"VIT_NumLancto", I(3)}, {"PNI_DESCRICAO", T("U")}, {"VIT_QTDE", 1.0},
                                   {"VlrUnit", M(0)}, {"VIT_COMPOSTO", I(1)}, {"VIT_COMPOSTOPRINCIPAL", T("N")},
                                   {"VIT_COMPOSTOTIPO", T("S")}, {"VIT_CANCELADO", T("S")},
                                   {"VIT_NUMLANCTOPRINCIPAL", I(2)}}))});
  Conferir(md->cdsImpressaoObs, {Obs(1, 2, "BEM PASSADO"), Obs(3, 1, "SEM CEBOLA")});
  // In every test here, the first number of the recorded EnviarTRP call equals the item rows
  // loaded and the second equals the observation rows, here 3 and 2. The S or N after the
  // ImprimirDepto name follows the sale flag passed to Imprimir.
  EXPECT_EQ(chamadas, (QStringList{"EnviarTRP 3 2", "ImprimirDepto BALCAO N"}));
  // The auxiliary log lists the steps in order, and only pre-sales log the row count of the query.
  EXPECT_EQ(janela.Aux(), (QStringList{"ImprLancto", "sTipo = 1", "dtsCons.RecordCount = 3", "Gerou cdsImpressao",
                                       "Gerou cdsImpressaoObs"}));
  EXPECT_TRUE(janela.Memo().isEmpty());
}

TEST_F(ImprLanctoTeste, CounterSaleLoadsTheListedItemsWithTheDepartmentOfTheirGroup) {
  // The same kind "1" with the sale flag reads counter sale 20 instead of a pre-sale. Spaces in
  // the item list are accepted.
  ASSERT_TRUE(Imprimir("1", "20", "1, 2,3,4,5,6,7", false, true));
  // Each expected row stacks the counter header, the product and the item's own fields.
  const auto item = [](const Linha& produto, const Linha& mudancas) { return ItemVenda(kBalcao, Com(produto, mudancas)); };
  Conferir(md->cdsImpressao,
           {item(kCerveja, {{"VIT_NumLancto", I(1)}, {"VIT_QTDE", 2.0}, {"DPI_CODIGO", I(5)}, {"TRP_CODIGO", I(4)},
                            {"VlrUnit", M(85000)}, {"VIT_Observacao", T("GELADA")}, {"GAR_CODIGO", I(8)},
                            {"VIT_TIPOVENDASITE", I(9)}, {"VIT_ESPERAPROD", T("N")}, {"VIT_HORA", QTime(12, 30, 15)},
                            {"VIT_IMPR", T("S")}, {"VIT_NOMEINTEGRACAO", T("IFOOD")}}),
            item(kPicanha, {{"VIT_NumLancto", I(2)}, {"DPI_CODIGO", I(2)}, {"VIT_COMPOSTO", I(1)},
                            {"VIT_COMPOSTOPRINCIPAL", T("S")}, {"VIT_COMPOSTOTIPO", T("C")}, {"COP_CODIGO", I(3)}}),
            // The composite group's later rows take the department of its first row (their own: 4, none).
            item(kArroz, {{"VIT_NumLancto", I(3)}, {"DPI_CODIGO", I(2)}, {"VIT_COMPOSTO", I(1)},
                          {"VIT_COMPOSTOTIPO", T("C")}, {"VIT_NUMLANCTOPRINCIPAL", I(2)}}),
            item(kFarofa, {{"VIT_NumLancto", I(4)}, {"DPI_CODIGO", I(2)}, {"VIT_COMPOSTO", I(1)},
                           {"VIT_COMPOSTOTIPO", T("S")}, {"VIT_NUMLANCTOPRINCIPAL", I(2)}}),
            // A plain product without an RCADPRODUTO row has department 0.
            item(kFarofa, {{"VIT_NumLancto", I(5)}, {"DPI_CODIGO", I(0)}}),
            item(kArroz, {{"VIT_NumLancto", I(6)}, {"VIT_QTDE", 0.5}, {"DPI_CODIGO", I(4)}, {"VIT_COMBINADO", I(1)},
                          {"VIT_QTDCOMBINACAO", I(2)}}),
            item(kPicanha, {{"VIT_NumLancto", I(7)}, {"VIT_QTDE", 0.5}, {"DPI_CODIGO", I(4)}, {"VIT_COMBINADO", I(1)},
                            {"VIT_QTDCOMBINACAO", I(2)}})});
  // Observations of every item of the sale, listed or not.
  Conferir(md->cdsImpressaoObs, {Obs(2, 1, "SEM CEBOLA"), Obs(8, 2, "BEM PASSADO")});
  EXPECT_EQ(chamadas, (QStringList{"EnviarTRP 7 2", "ImprimirDepto BALCAO S"}));
  EXPECT_EQ(janela.Aux(), (QStringList{"ImprLancto", "sTipo = 1", "Gerou cdsImpressaoObs"}));
  // The request line gives date, control and items. A 1.2.2 line would appear only if the item
  // statement returned no rows.
  EXPECT_TRUE(MainLog().contains("1.2.1 ImprLancto | DtCx = 2024/03/05 | Ctrl = 20 | Prod = 1, 2,3,4,5,6,7\r\n"));
  EXPECT_FALSE(MainLog().contains("1.2.2"));
}

// Only the listed items 1 and 2 load. The log line adds the table number, and the auxiliary log
// has no lines about generating the tables.
TEST_F(ImprLanctoTeste, TableLoadsItsTableSaleValues) {
  ASSERT_TRUE(Imprimir("2", "30", "1,2"));
  Conferir(md->cdsImpressao,
           {ItemVenda(kLinhaMesa, Com(kPicanha, {{"VIT_NumLancto", I(1)}, {"PNI_NIVEL", I(1)}, {"DPI_CODIGO", I(2)},
                                                 {"VlrUnit", M(700000)}, {"VIT_POSICAOCLI", I(2)}, {"VIT_IMPR", T("S")}})),
            ItemVenda(kLinhaMesa,
                      Com(kArroz, {{"VIT_NumLancto", I(2)}, {"DPI_CODIGO", I(4)}, {"VIT_ESPERAPROD", T("S")}}))});
  Conferir(md->cdsImpressaoObs, {Obs(1, 2, "BEM PASSADO")});
  EXPECT_EQ(chamadas, (QStringList{"EnviarTRP 2 1", "ImprimirDepto  N"}));
  EXPECT_EQ(janela.Aux(), (QStringList{"ImprLancto", "sTipo = 2"}));
  EXPECT_TRUE(MainLog().contains("1.2.1 ImprLancto | DtCx = 2024/03/05 | Ctrl = 30 | Mesa = 12 | Prod = 1,2\r\n"));
}

// Card sale 40 has no observations, so the observation table is empty and EnviarTRP reports 0. Its
// log line names only the items.
TEST_F(ImprLanctoTeste, CardLoadsItsCardSaleValues) {
  ASSERT_TRUE(Imprimir("6", "40", "1,2", false, true));
  Conferir(md->cdsImpressao,
           {ItemVenda(kCartao, Com(kCerveja, {{"VIT_NumLancto", I(1)}, {"DPI_CODIGO", I(5)},
                                              {"VIT_TIPOVENDASITE", I(4)}, {"VIT_IMPR", T("S")}})),
            ItemVenda(kCartao, Com(kArroz, {{"VIT_NumLancto", I(2)}, {"DPI_CODIGO", I(4)}}))});
  Conferir(md->cdsImpressaoObs, {});
  EXPECT_EQ(chamadas, (QStringList{"EnviarTRP 2 0", "ImprimirDepto  S"}));
  EXPECT_TRUE(MainLog().contains("1.2.1 ImprLancto | Prod = 1,2\r\n"));
}

// With reprint on, counter sales and tables mark every loaded row N, while the card and the
// pre-sale keep the S stored on their first item.
TEST_F(ImprLanctoTeste, ReprintMarksAllUnprintedOnlyForCounterSalesAndTables) {
  struct Caso {
    const char* tipo;
    const char* controle;
    bool venda;
    std::vector<std::string> marcas;
  };
  // The pre-sale gives three marks even though only items 1 and 2 are listed, because it loads
  // whole.
  const Caso casos[] = {{"1", "20", true, {"N (kind 3)", "N (kind 3)"}},
                        {"2", "30", false, {"N (kind 3)", "N (kind 3)"}},
                        {"6", "40", false, {"S (kind 3)", "N (kind 3)"}},
                        {"1", "500", false, {"S (kind 3)", "N (kind 3)", "N (kind 3)"}}};
  for (const Caso& caso : casos) {
    ASSERT_TRUE(Imprimir(caso.tipo, caso.controle, "1,2", true, caso.venda)) << caso.tipo;
    EXPECT_EQ(Coluna(md->cdsImpressao, "VIT_IMPR"), caso.marcas) << caso.tipo << " " << caso.controle;
  }
}

// Counter sale 21 has items but no counter header row. Its integer header fields come back as 0
// and its text fields as empty, and the load still succeeds.
TEST_F(ImprLanctoTeste, CounterSaleWithoutItsCounterRowReadsZerosAndEmptyText) {
  ASSERT_TRUE(Imprimir("1", "21", "1", false, true));
  EXPECT_EQ(Coluna(md->cdsImpressao, "VBA_CONTROLE"), std::vector<std::string>{"0 (kind 1)"});
  // The random control stays null, which the ticket header reads as blank.
  EXPECT_EQ(Coluna(md->cdsImpressao, "VBA_CTRLALEAT"), std::vector<std::string>{"null"});
  EXPECT_EQ(Coluna(md->cdsImpressao, "OIM_CONTROLE"), std::vector<std::string>{"0 (kind 1)"});
  EXPECT_EQ(Coluna(md->cdsImpressao, "VBA_VIAGEM"), std::vector<std::string>{" (kind 3)"});
  EXPECT_EQ(Coluna(md->cdsImpressao, "VEN_INFADICIONAL"), std::vector<std::string>{" (kind 3)"});
  EXPECT_EQ(chamadas, (QStringList{"EnviarTRP 1 0", "ImprimirDepto  S"}));
}

// Items 9 and 10 belong to none of these sales. The item statement of each kind returns nothing,
// the 1.2.2 line logs the count and keys used, the item table stays empty, and both later steps
// are still called.
TEST_F(ImprLanctoTeste, ItemStatementWithoutRowsIsLoggedAndTheRoadGoesOn) {
  struct Caso {
    const char* tipo;
    const char* controle;
    bool venda;
    const char* linha;
  };
  const Caso casos[] = {
      {"2", "30", false, "1.2.2 ImprLancto [Count: 0] [Mesa: 12] [VME_CONTROLE: 61] [VEN_CONTROLE: 30] [NumLancto: 9,10]"},
      {"1", "20", true, "1.2.2 ImprLancto [Count: 0] [Mesa: 0] [VME_CONTROLE: 0] [VEN_CONTROLE: 20] [NumLancto: 9,10]"},
      {"6", "40", true, "1.2.2 ImprLancto [Count: 0] [Mesa: 0] [VME_CONTROLE: 0] [VEN_CONTROLE: 40] [NumLancto: 9,10]"}};
  for (const Caso& caso : casos) {
    // Drops the previous case's calls, so the size check counts this request only.
    chamadas.clear();
    ASSERT_TRUE(Imprimir(caso.tipo, caso.controle, "9,10", false, caso.venda)) << caso.tipo;
    EXPECT_TRUE(MainLog().contains(QString(caso.linha) + "\r\n")) << caso.linha;
    EXPECT_EQ(md->cdsImpressao.RecordCount(), 0);
    EXPECT_EQ(chamadas.size(), 2);
  }
  EXPECT_TRUE(janela.Memo().isEmpty());
}

// Pre-sale 501 has no items. EP006 reaches the auxiliary log, the memo and the main log, yet the
// request reports success and both later steps run with zero counts.
TEST_F(ImprLanctoTeste, PreSaleWithoutItemsWritesEP006AndStillSucceeds) {
  ASSERT_TRUE(Imprimir("1", "501", "1"));
  EXPECT_EQ(janela.Aux(), (QStringList{"ImprLancto", "sTipo = 1", "dtsCons.RecordCount = 0",
                                       "EP006 ImprLancto - Erro: Consulta de Itens está zerada.", "Gerou cdsImpressao",
                                       "Gerou cdsImpressaoObs"}));
  EXPECT_EQ(janela.Memo(), QStringList{"Problema na impressão da produção. [EP006]  Erro: Consulta de Itens está zerada.."});
  EXPECT_TRUE(MainLog().contains("EP006 ImprLancto - Erro: Consulta de Itens está zerada.\r\n"));
  EXPECT_EQ(chamadas, (QStringList{"EnviarTRP 0 0", "ImprimirDepto  N"}));
}

// Configuration rows for store 1 are added through the other connection between requests. The sale
// type shows on the pre-sale rows only after the second one.
TEST_F(ImprLanctoTeste, PreSaleRowsCarryTheirSaleTypeOnlyWithSeveralConfigurationRows) {
  ASSERT_TRUE(Imprimir("1", "500", "1"));
  EXPECT_EQ(Coluna(md->cdsImpressao, "VIT_TIPOVENDASITE"), (std::vector<std::string>{"null", "null", "null"}));
  ExecutarNoOutro("insert into CONFIGGERAL (LOJ_CODIGO, CFG_HABILITACAO, CFG_VALOR) values (1, 'CFG_A', 'S')");
  ASSERT_TRUE(Imprimir("1", "500", "1"));
  EXPECT_EQ(Coluna(md->cdsImpressao, "VIT_TIPOVENDASITE"), (std::vector<std::string>{"null", "null", "null"}));
  ExecutarNoOutro("insert into CONFIGGERAL (LOJ_CODIGO, CFG_HABILITACAO, CFG_VALOR) values (1, 'CFG_B', 'S')");
  ASSERT_TRUE(Imprimir("1", "500", "1"));
  EXPECT_EQ(Coluna(md->cdsImpressao, "VIT_TIPOVENDASITE"),
            (std::vector<std::string>{"7 (kind 1)", "7 (kind 1)", "7 (kind 1)"}));
}

// With the configured store set to 2, the rows still come from store 1. Item 9 is not in sale 20,
// so only item 1 loads.
TEST_F(ImprLanctoTeste, EveryStatementReadsStoreOneWhateverTheConfiguredStore) {
  md->iLOJ_CODIGO = 2;
  ASSERT_TRUE(Imprimir("1", "20", "1,9", false, true));
  EXPECT_EQ(Coluna(md->cdsImpressao, "VIT_NumLancto"), std::vector<std::string>{"1 (kind 1)"});
  EXPECT_EQ(Coluna(md->cdsImpressao, "PRO_DESCRICAO"), std::vector<std::string>{"CERVEJA (kind 3)"});
}


// A statement of the loading that the database refuses ends it as EP009: the request is not taken
// for an empty sale, nothing goes on to the queue or the tickets, and the pool slot is free again.
struct CasoFalha {
  // `nome` names the instantiated test. `erro` is the text expected in the memo, in the auxiliary
  // log's last line and in the EP009 log line.
  const char* nome;
  const char* tipo;
  const char* controle;
  bool venda;
  const char* data;
  const char* sql;  // what makes one statement of the kind fail
  const char* erro;
};

class FalhaDaCarga : public ImprLanctoTeste, public ::testing::WithParamInterface<CasoFalha> {
 protected:
  // Adds the sales data and then the breaking statement to the scripts. An empty `sql`, whose
  // first character is the terminator, adds nothing, which leaves the failure to the bad cash
  // date.
  QStringList ScriptsExtras() const override {
    QStringList scripts{kSales};
    if (*GetParam().sql) scripts << QString(GetParam().sql);
    return scripts;
  }
};

// The failed load makes Imprimir return false, and the error text reaches the memo followed by a
// period.
TEST_P(FalhaDaCarga, EndsAsEP009WithThePoolSlotFree) {
  const CasoFalha& caso = GetParam();
  EXPECT_FALSE(Imprimir(caso.tipo, caso.controle, "1,2", false, caso.venda, caso.data));
  const QString erro = QString::fromUtf8(caso.erro);
  EXPECT_EQ(janela.Memo(), QStringList{"Problema na impressão da produção. [EP009]  Erro: " + erro + "."});
  EXPECT_EQ(janela.Aux().last(), "erro = " + erro);
  EXPECT_TRUE(MainLog().contains("EP009 ImprLancto - Erro: " + erro + "\r\n")) << MainLog().toStdString();
  EXPECT_TRUE(chamadas.isEmpty());
  // A slot still taken after the failure would leave fewer free than kTamanhoPool.
  EXPECT_EQ(SlotsLivres(), kTamanhoPool);
}

// Message expected wherever a dropped column or an impossible sale date breaks a query.
const char kConsultaFalhou[] = "Cannot perform this operation on a closed dataset";

// Each case drops one column that is read by a single statement of its kind, or passes an
// impossible date. "2024/13/45" reaches the sale query and fails with the query message, while
// "2024/02/30" on a pre-sale is refused with a message of its own.
INSTANTIATE_TEST_SUITE_P(
    Casos, FalhaDaCarga,
    ::testing::Values(
        CasoFalha{"SaleItems", "2", "30", false, "2024/03/05", "alter table VENDAITEM drop VIT_ESPERAPROD;", kConsultaFalhou},
        CasoFalha{"SaleObservations", "6", "40", false, "2024/03/05", "alter table CADOBSERVACAO drop OBS_DESCRICAO;",
                  kConsultaFalhou},
        CasoFalha{"TableHeader", "2", "30", false, "2024/03/05", "alter table VENDAMESA drop VME_AREA;", kConsultaFalhou},
        CasoFalha{"CounterHeader", "1", "20", true, "2024/03/05", "alter table VENDABALCAO drop OIM_CONTROLE;", kConsultaFalhou},
        CasoFalha{"SaleCashDate", "1", "20", true, "2024/13/45", "", kConsultaFalhou},
        CasoFalha{"PreSaleItems", "1", "500", false, "2024/03/05", "alter table PREVENDAITEM drop PVI_COMPOSTOTIPO;",
                  kConsultaFalhou},
        CasoFalha{"PreSaleObservations", "1", "500", false, "2024/03/05",
                  "alter table CADOBSERVACAO drop OBS_DESCRICAO;", kConsultaFalhou},
        CasoFalha{"PreSaleCashDate", "1", "500", false, "2024/02/30", "", "Data do caixa inválida: 2024/02/30"}),
    [](const auto& info) { return std::string(info.param.nome); });

}  // namespace

namespace {

// The demo installation's sales go through the loading whole: each kind, with its composite and
// combined items in the department of their group's first item.
class ImprLanctoDemo : public MDGlobalTeste {
 protected:
  QStringList ScriptsExtras() const override { return {banco_teste::DadosDemo()}; }
  // The base SetUp runs first, then store 1 is fixed and the in-memory tables the loading fills
  // are created.
  void SetUp() override {
    MDGlobalTeste::SetUp();
    md->iLOJ_CODIGO = 1;
    md->CriarTabelasMemoria();
  }
  JanelaGravada janela;
};

TEST_F(ImprLanctoDemo, EverySaleOfTheDemoLoads) {
  struct Caso {
    const char* tipo;
    const char* controle;
    const char* itens;
    bool venda;
    int linhas;
    int observacoes;
    QString nomeTipoVenda;
  };
  // Each case gives the kind, control, listed items and sale flag, followed by the expected item
  // rows, observations and ImprimirDepto name. Pre-sale 2001 loads six rows from a one-item list.
  const Caso casos[] = {{"2", "1001", "1,2,3,4,5,6,7,8,9,10", false, 10, 4, ""},
                        {"6", "1002", "1,2,3,4,5,6,7", true, 7, 1, ""},
                        {"1", "1003", "1,2,3,4,5,6", true, 6, 0, QString::fromUtf8("BALCÃO")},
                        {"1", "2001", "1", false, 6, 1, QString::fromUtf8("PRÉ-VENDA")}};
  for (const Caso& caso : casos) {
    QStringList chamadas;
    // TImprLancto takes the two later steps as callbacks. Here they only record their calls, and
    // the second returns an empty ResultadoProducao.
    TImprLancto imprimir({[&] { chamadas << "EnviarTRP"; },
                          [&](const QString& nome, bool) {
                            chamadas << "ImprimirDepto " + nome;
                            return ResultadoProducao{};
                          }});
    ASSERT_TRUE(imprimir.Executar(caso.tipo, "2024/03/05", caso.controle, caso.itens, false, caso.venda).Impressa())
        << caso.controle;
    EXPECT_EQ(md->cdsImpressao.RecordCount(), caso.linhas) << caso.controle;
    EXPECT_EQ(md->cdsImpressaoObs.RecordCount(), caso.observacoes) << caso.controle;
    EXPECT_EQ(chamadas, (QStringList{"EnviarTRP", "ImprimirDepto " + caso.nomeTipoVenda})) << caso.controle;
    // Rows of a group share one department; combined and composite rows are there.
    std::map<std::pair<int, int>, std::set<int>> departamentos;
    int combinadas = 0;
    int compostas = 0;
    for (md->cdsImpressao.First(); !md->cdsImpressao.Eof(); md->cdsImpressao.Next()) {
      const int combinado = md->cdsImpressao.FieldByName("VIT_COMBINADO").AsInteger();
      const int composto = md->cdsImpressao.FieldByName("VIT_COMPOSTO").AsInteger();
      combinadas += combinado > 0;
      compostas += composto > 0;
      if (combinado > 0 || composto > 0) {
        departamentos[{combinado, composto}].insert(md->cdsImpressao.FieldByName("DPI_CODIGO").AsInteger());
      }
    }
    // At least two combined and two composite rows are required, so that the department check
    // below has groups to test.
    EXPECT_GE(combinadas, 2) << caso.controle;
    EXPECT_GE(compostas, 2) << caso.controle;
    // A group with two departments means a later row kept its own department instead of its
    // group's first one.
    for (const auto& [grupo, deptos] : departamentos) EXPECT_EQ(deptos.size(), 1u) << caso.controle;
  }
}

}  // namespace
