/*
 * Tests EnviarTRP, which turns the unprinted items in md->cdsImpressao, with their coded
 * observations in md->cdsImpressaoObs, into rows of the TRP production queue. Each test appends
 * items through Item and Observacao, calls EnviarTRP, and reads the queue back from the other
 * connection with Fila in TRP_SEQ order. Items go to their screen and to each screen of its
 * control chain, balanced groups may move them, and rows already in the store's queue are not
 * written again. A request's rows go in one transaction on a pooled slot, which must be given back
 * even when the request fails.
 */
#include "printing/telas/enviar_trp.h"

#include <QDateTime>
#include <functional>
#include <utility>
#include <vector>

#include "data/janelas.h"
#include "data/tabelas/tabelas_impressao.h"
#include "printing/hora_impressao.h"
#include "support/configuracao_teste.h"
#include "support/janela_gravada.h"
#include "support/md_global_teste.h"

namespace {

using Campos = std::vector<std::pair<QString, Valor>>;

// Screens 5 -> 7 (control chain), 9 alone; product 40 related to screen 3 for terminal 2.
const char kTelasEnvio[] = R"(
insert into CADTRP (LOJ_CODIGO, TRP_CODIGO, TRP_CODIGO_CONTROLE, TRP_ATIVO) values (1, 5, 7, 'S');
insert into CADTRP (LOJ_CODIGO, TRP_CODIGO, TRP_CODIGO_CONTROLE, TRP_ATIVO) values (1, 7, 0, 'S');
insert into CADTRP (LOJ_CODIGO, TRP_CODIGO, TRP_CODIGO_CONTROLE, TRP_ATIVO) values (1, 9, 0, 'S');
insert into RELTRPPDV (TRP_CODIGO, PRO_CODIGO, PDV_CODIGO) values (3, 40, 2);
insert into RELTRPPRODUTO (TRP_CODIGO, PRO_CODIGO) values (4, 40);
insert into CONFIGTIPOVENDAPDV (LOJ_CODIGO, TPV_CODIGO, PDV_CODIGO) values (1, 21, 6);
insert into CADCOMPOSICAOOPERACAO (LOJ_CODIGO, COP_CODIGO, COP_DESCCUPOMPRODUCAO, COP_ATIVO) values (1, 2, 'TROCAR', 'S');
)";

// A clock that moves on one second at every reading, from two seconds before midnight.
int leiturasRelogio = 0;
// Each reading returns the next second, so the rows of one request cross midnight: reading 0 gives
// 23:59:58 and reading 2 gives 00:00:00.
QDateTime RelogioQueAnda() { return QDateTime(QDate(2024, 3, 1), QTime(23, 59, 58)).addSecs(leiturasRelogio++); }

class FilaProducao : public MDGlobalTeste {
 protected:
  QStringList ScriptsExtras() const override { return {kTelasEnvio}; }
  void SetUp() override {
    MDGlobalTeste::SetUp();
    // Store 1 and terminal 2, which the RELTRPPDV row of product 40 names.
    md->iLOJ_CODIGO = 1;
    md->iPDV_CODIGO = 2;
    Configurar("N");
    // Both in-memory tables get their print layouts before any Item or Observacao appends to them.
    md->cdsImpressao.CreateDataSet(CamposImpressao());
    md->cdsImpressaoObs.CreateDataSet(CamposImpressaoObs());
  }

  // Sets the three settings that EnviarTRP reads. The card legend prefixes a card sale's
  // additional information, as SaleValuesByKind shows.
  void Configurar(const QString& trpPdv, const QString& ctrlSimplificado = "N") {
    configuracao_teste::Definir(*md, {{"CFG_TRPPDV", trpPdv},
                                      {"CFG_TRPCTRLSIMPLIFICADO", ctrlSimplificado},
                                      {"CFG_CARINFLEGENDA", "MESA RETIRA:"}});
  }

  // An unprinted counter-sale item of sale 100 of 01/03/2024 (random control 57), with its fields
  // changed or added by `campos`.
  void Item(int numLancto, int tela, const Campos& campos = {}) {
    TTabelaMemoria& t = md->cdsImpressao;
    t.Append();
    const Campos padrao{{"Tipo", Decimal{1, 0}},
                        {"VIT_NumLancto", Decimal{numLancto, 0}},
                        {"PRO_CODIGO", Decimal{40, 0}},
                        {"PRO_DESCRICAO", QString("  X-TUDO ")},
                        {"PRO_UNIDADE", QString("UN")},
                        {"VIT_QTDE", 1.0},
                        {"TRP_CODIGO", Decimal{tela, 0}},
                        {"VIT_IMPR", QString("N")},
                        {"CAI_DATA", QDateTime(QDate(2024, 3, 1), QTime(0, 0))},
                        {"VEN_CONTROLE", Decimal{100, 0}},
                        {"LOJ_CODIGO", Decimal{1, 0}},
                        {"VBA_CTRLALEAT", Decimal{57, 0}}};
    // The defaults go first and the overrides after, so a field given in campos replaces its
    // default.
    for (const auto& [nome, valor] : padrao) t.SetValor(nome, valor);
    for (const auto& [nome, valor] : campos) t.SetValor(nome, valor);
    t.Post();
  }
  void Observacao(int numLancto, int codigo, const QString& descricao) {
    TTabelaMemoria& t = md->cdsImpressaoObs;
    t.Append();
    t.SetAsInteger("VIT_NumLancto", numLancto);
    t.SetAsInteger("OBS_CODIGO", codigo);
    t.SetAsString("OBS_DESCRICAO", descricao);
    t.Post();
  }

  // The queue's rows as the other programs see them, in the order written: the given columns
  // joined by "|".
  QStringList Fila(const QString& colunas = "TRP_CODIGO, TRP_SEQAUX, TRP_CODPRODUTO, TRP_DESCRICAO",
                   const QString& condicao = "1 = 1") {
    // A fresh transaction on the other connection for each read, committed afterwards, so every
    // call sees what EnviarTRP has committed so far.
    outroTransacao = std::make_unique<FbTransacao>(outro);
    TConsulta q(outro, *outroTransacao, "select " + colunas + " from TRP where " + condicao + " order by TRP_SEQ");
    q.Open();
    QStringList linhas;
    for (q.First(); !q.Eof(); q.Next()) {
      QStringList valores;
      // A NULL prints as "null", so it can be told apart from an empty text.
      for (const QString& nome : q.NomesCampos()) valores << (q.FieldByName(nome).IsNull() ? "null" : q.FieldByName(nome).AsString());
      linhas << valores.join('|');
    }
    outroTransacao->Confirmar();
    return linhas;
  }

  // No pool slot stays taken.
  void SlotsLivres() {
    std::vector<int> tomados;
    // Takes a full pool's worth of slots; the first one handed out must be 1, which shows the
    // lowest slot came back. All of them are then released.
    for (int i = 0; i < kTamanhoPool; ++i) tomados.push_back(md->CriarTransacao());
    EXPECT_EQ(tomados.front(), 1);
    for (int s : tomados) md->LiberarTransacao(s);
  }

  JanelaGravada janela;
};

TEST_F(FilaProducao, RowsAreNumberedPerScreenAndOnWithinAGroup) {
  Item(1, 5, {{"VIT_Observacao", QString(" BEM PASSADO ")}});
  Observacao(1, 8, "SEM CEBOLA");
  Observacao(1, 9, "SEM PICLES");
  Item(2, 9, {{"VIT_COMBINADO", Decimal{3, 0}}, {"PRO_CODIGO", Decimal{41, 0}}, {"PRO_DESCRICAO", QString("PIZZA")},
              {"PNI_DESCRICAO", QString("1/2")}});
  Item(3, 9, {{"VIT_COMBINADO", Decimal{3, 0}}, {"PRO_CODIGO", Decimal{42, 0}}, {"PRO_DESCRICAO", QString("PIZZA")}});
  EnviarTRP();
  // Screen 5's rows also go to 7 through its control chain. Each screen numbers TRP_SEQAUX from 1:
  // the item, then the typed observation, then the coded ones, each with "* " and trimmed.
  // Combined items 2 and 3 continue screen 9's numbering, and item 2's PNI_DESCRICAO follows a
  // slash.
  EXPECT_EQ(Fila(), QStringList({"5|1|40|X-TUDO", "5|2|0|* BEM PASSADO", "5|3|0|* SEM CEBOLA", "5|4|0|* SEM PICLES",
                                 "7|1|40|X-TUDO", "7|2|0|* BEM PASSADO", "7|3|0|* SEM CEBOLA", "7|4|0|* SEM PICLES",
                                 "9|1|41|PIZZA/1/2", "9|2|42|PIZZA"}));
  EXPECT_TRUE(janela.Memo().isEmpty());
  SlotsLivres();
}

TEST_F(FilaProducao, CompositeGroupIsNumberedOnAcrossScreens) {
  // A composite group numbers on across screens 5 and 7, 1 to 12, instead of per screen. Its parts
  // alternate between the screens, and each part's description takes a prefix from
  // VIT_COMPOSTOTIPO: s gives SEM, E gives EXTRA, C gives the operation's COP_DESCCUPOMPRODUCAO, M
  // gives MENOS, and X gives none.
  Item(1, 5, {{"VIT_COMPOSTO", Decimal{2, 0}}, {"VIT_COMPOSTOTIPO", QString("s")}, {"PRO_DESCRICAO", QString("CEBOLA")}});
  Item(2, 5, {{"VIT_COMPOSTO", Decimal{2, 0}}, {"VIT_COMPOSTOTIPO", QString("E")}, {"PRO_DESCRICAO", QString("BACON")},
              {"VIT_Observacao", QString("CROCANTE")}});
  Item(3, 5, {{"VIT_COMPOSTO", Decimal{2, 0}}, {"COP_CODIGO", Decimal{2, 0}}, {"VIT_COMPOSTOTIPO", QString("C")},
              {"PRO_DESCRICAO", QString("QUEIJO")}});
  Item(4, 5, {{"VIT_COMPOSTO", Decimal{2, 0}}, {"VIT_COMPOSTOTIPO", QString("M")}, {"PRO_DESCRICAO", QString("SAL")}});
  Item(5, 5, {{"VIT_COMPOSTO", Decimal{2, 0}}, {"VIT_COMPOSTOTIPO", QString("X")}, {"PRO_DESCRICAO", QString("OVO")}});
  Item(6, 9, {{"PRO_DESCRICAO", QString("SUCO")}});
  EnviarTRP();
  EXPECT_EQ(Fila("TRP_CODIGO, TRP_SEQAUX, TRP_DESCRICAO, TRP_COMBINADO, TRP_COMPOSTO"),
            // a composite item's combined flag is an empty text, which the CHAR column stores as a blank
            QStringList({"5|1|SEM CEBOLA| |S", "7|2|SEM CEBOLA| |S", "5|3|EXTRA BACON| |S", "5|4|* CROCANTE| |null",
                         "7|5|EXTRA BACON| |S", "7|6|* CROCANTE| |null", "5|7|TROCAR QUEIJO| |S", "7|8|TROCAR QUEIJO| |S",
                         "5|9|MENOS SAL| |S", "7|10|MENOS SAL| |S", "5|11|OVO| |S", "7|12|OVO| |S", "9|1|SUCO|N|N"}));
}

TEST_F(FilaProducao, EveryColumnOfTheThreeKindsOfRow) {
  // With these two CONFIGGERAL rows for store 1, the site column VIT_TIPOVENDASITE is written;
  // SaleValuesByKind shows it null without them.
  ExecutarNoOutro("insert into CONFIGGERAL (LOJ_CODIGO, CFG_HABILITACAO, CFG_TIPO, CFG_TAMANHO, CFG_VALOR) values (1, 'CFG_A', 'CHAR', 1, 'S')");
  ExecutarNoOutro("insert into CONFIGGERAL (LOJ_CODIGO, CFG_HABILITACAO, CFG_TIPO, CFG_TAMANHO, CFG_VALOR) values (1, 'CFG_B', 'CHAR', 1, 'S')");
  // Observations longer than their column are cut: the typed one keeps 120 of its 130 letters
  // after "* ", and the coded one keeps 118.
  Item(7, 9, {{"PRV_CONTROLE", Decimal{300, 0}}, {"VIT_QTDE", 1.5}, {"VIT_QTDCOMBINACAO", Decimal{2, 0}},
              {"VIT_COMBINADO", Decimal{4, 0}}, {"VIT_TIPOVENDASITE", Decimal{21, 0}},
              {"VEN_INFADICIONAL", QString("JANELA D'ÁGUA")}, {"VIT_Observacao", QString(130, 'o')}});
  Observacao(7, 1, QString(130, 'c'));
  leiturasRelogio = 0;
  DefinirRelogioImpressao(&RelogioQueAnda);
  EnviarTRP();
  DefinirRelogioImpressao(nullptr);
  const QString colunas =
      "LOJ_CODIGO, TRP_CODIGO, TRP_SEQAUX, CAI_DATA, VEN_CONTROLE, TRP_TIPOVENDA, TRP_CTRLVENDA, TRP_CTRLVENDA2, "
      "TRP_CODPRODUTO, TRP_DESCRICAO, TRP_QTDE, TRP_UNIDADE, TRP_SITUACAO, TRP_COMBINADO, TRP_SENHA, "
      "TRP_INFADICIONAL, TRP_OBSGERAL, PDV_CODIGO, TRP_VIAGEM, VIT_NUMLANCTO, TRP_OBSDIGITADA, TRP_COMPOSTO, "
      "TRP_QTDCOMBINACAO, VIT_TIPOVENDASITE";
  // The columns every row shares: store, screen, line, day, sale 100 and kind 1. With the pre-sale
  // control 300, both TRP_CTRLVENDA and TRP_SENHA take 300 instead of the random control 57.
  const QString comum = "1|9|%1|01/03/2024|100|1|300|0|";
  // The sale's additional information goes to TRP_INFADICIONAL on the item row and to TRP_OBSGERAL
  // on observation rows. PDV_CODIGO 6 is the terminal that CONFIGTIPOVENDAPDV gives site 21.
  const QString venda = "|300|%1|%2|6|null|7|";
  // Observation rows have product 0, quantity 0 and an empty unit. Only the typed observation is
  // marked S in TRP_OBSDIGITADA, and only the item row has TRP_COMPOSTO N.
  EXPECT_EQ(Fila(colunas),
            QStringList({QString(comum).arg(1) + "40|X-TUDO|1,5|UN|A|S" + QString(venda).arg("JANELA D'ÁGUA", "null") + "N|N|2|21",
                         QString(comum).arg(2) + "0|* " + QString(120, 'o') + "|0||A|S" + QString(venda).arg("null", "JANELA D'ÁGUA") + "S|null|2|21",
                         QString(comum).arg(3) + "0|* " + QString(118, 'c') + "|0||A|S" + QString(venda).arg("null", "JANELA D'ÁGUA") + "N|null|2|21"}));
  // The production start is the clock's first reading; each row's time is read as the row is written.
  EXPECT_EQ(Fila("TRP_HRPRODUCAOINI, TRP_HORA"),
            QStringList({"23:59:58|23:59:59", "23:59:58|00:00:00", "23:59:58|00:00:01"}));
  // The sequence comes from the generator.
  EXPECT_EQ(Fila("TRP_SEQ"), QStringList({"1", "2", "3"}));
}

TEST_F(FilaProducao, SaleValuesByKind) {
  // A counter sale without pre-sale; with a single configuration row the site column is not written.
  Item(1, 9, {{"VBA_CTRLALEAT", Decimal{57, 0}}, {"VIT_TIPOVENDASITE", Decimal{21, 0}}, {"VIT_QTDCOMBINACAO", Decimal{0, 0}}});
  Item(2, 9, {{"Tipo", Decimal{3, 0}}, {"VME_CONTROLE", Decimal{880, 0}}, {"MES_CODIGO", Decimal{15, 0}},
              {"VEN_INFADICIONAL", QString("NAO VAI")}});
  Item(3, 9, {{"Tipo", Decimal{4, 0}}, {"VCA_CONTROLE", Decimal{990, 0}}, {"CAR_CODIGO", Decimal{30, 0}},
              {"VEN_INFADICIONAL", QString("ANA")}});
  Item(4, 9, {{"Tipo", Decimal{4, 0}}, {"VCA_CONTROLE", Decimal{990, 0}}, {"CAR_CODIGO", Decimal{30, 0}},
              {"VEN_INFADICIONAL", QString("  ")}});
  EnviarTRP();
  // Kind 3 takes VME_CONTROLE and MES_CODIGO and writes no additional information. Kind 4 takes
  // VCA_CONTROLE and CAR_CODIGO and prefixes its information with the card legend, unless that
  // information is blank.
  EXPECT_EQ(Fila("VIT_NUMLANCTO, TRP_TIPOVENDA, TRP_CTRLVENDA, TRP_CTRLVENDA2, TRP_SENHA, TRP_INFADICIONAL"),
            QStringList({"1|1|57|0|0|", "2|3|880|15|0|", "3|4|990|30|0|MESA RETIRA: ANA", "4|4|990|30|0|"}));
  // A combination count of 0 is stored as null. PDV_CODIGO 6 still comes from site 21's configured
  // terminal while the site column itself stays null.
  EXPECT_EQ(Fila("TRP_QTDCOMBINACAO, VIT_TIPOVENDASITE, PDV_CODIGO", "VIT_NUMLANCTO = 1"), QStringList({"null|null|6"}));
}

TEST_F(FilaProducao, LongCardInformationIsCutToItsColumn) {
  configuracao_teste::Definir(*md, {{"CFG_TRPPDV", "N"}, {"CFG_TRPCTRLSIMPLIFICADO", "N"},
                                    {"CFG_CARINFLEGENDA", "INFORMACAO ADICIONAL DO CARTAO:"}});
  Item(1, 9, {{"Tipo", Decimal{4, 0}}, {"VEN_INFADICIONAL", QString(55, 'i')}, {"VIT_Observacao", QString("X")}});
  EnviarTRP();
  // The legend, a space and the 55 letters are cut to 80 characters.
  const QString texto = ("INFORMACAO ADICIONAL DO CARTAO: " + QString(55, 'i')).left(80);
  // The cut text also goes in TRP_OBSGERAL of the typed observation's row, and nothing reaches the
  // screen log.
  EXPECT_EQ(Fila("TRP_INFADICIONAL, TRP_OBSGERAL"), QStringList({texto + "|null", "null|" + texto}));
  EXPECT_TRUE(janela.Memo().isEmpty());
}

TEST_F(FilaProducao, ADuplicateAtTheSecondScreenEndsTheItem) {
  ExecutarNoOutro("insert into TRP (LOJ_CODIGO, TRP_CODIGO, TRP_SEQ, TRP_SEQAUX, CAI_DATA, VEN_CONTROLE, TRP_TIPOVENDA, "
                  "TRP_CTRLVENDA, TRP_CODPRODUTO, VIT_NUMLANCTO, TRP_DESCRICAO) values (1, 7, 0, 1, '2024-03-01', 100, "
                  "1, 57, 40, 1, 'ANTIGA')");
  Item(1, 5, {{"VIT_Observacao", QString("BEM PASSADO")}});
  Observacao(1, 8, "SEM CEBOLA");
  Item(2, 5, {{"PRO_DESCRICAO", QString("SUCO")}});
  EnviarTRP();
  // Item 1 goes to screen 5 with its observations; at screen 7 it meets the existing row and gets
  // no rows there. Item 2 still reaches both screens.
  EXPECT_EQ(Fila(), QStringList({"7|1|40|ANTIGA", "5|1|40|X-TUDO", "5|2|0|* BEM PASSADO", "5|3|0|* SEM CEBOLA",
                                 "5|1|40|SUCO", "7|1|40|SUCO"}));
}

TEST_F(FilaProducao, AReprintAddsNoRow) {
  Item(1, 5, {{"VIT_Observacao", QString("BEM PASSADO")}});
  Observacao(1, 8, "SEM CEBOLA");
  Item(2, 9, {{"VIT_COMBINADO", Decimal{3, 0}}});
  Item(3, 9, {{"VIT_COMBINADO", Decimal{3, 0}}, {"PRO_CODIGO", Decimal{41, 0}}});
  EnviarTRP();
  // Screen 5 gets 3 rows and so does its chain screen 7, plus 2 on screen 9, for 8 in all.
  const QStringList primeira = Fila();
  ASSERT_EQ(primeira.size(), 8);
  // Sending the same items again finds every row and writes nothing.
  EnviarTRP();
  EXPECT_EQ(Fila(), primeira);
  // The rows and their duplicate test are the store's: store 2 (which has no control chain) gets rows of its own.
  md->iLOJ_CODIGO = 2;
  EnviarTRP();
  // Store 2 has no chain, so screen 5 gets 3 rows and screen 9 gets 2, making 8 + 5 = 13.
  EXPECT_EQ(Fila("LOJ_CODIGO, TRP_CODIGO").count("2|5"), 3);
  EXPECT_EQ(Fila("LOJ_CODIGO, TRP_CODIGO").count("2|9"), 2);
  EXPECT_EQ(Fila().size(), 13);
}

// The duplicate test also sees the rows the request itself has written.
TEST_F(FilaProducao, AnItemListedTwiceInOneRequestIsQueuedOnce) {
  Item(1, 5);
  Item(1, 5);
  Item(2, 9);
  EnviarTRP();
  // One set of rows for item 1 on 5 and 7, and one for item 2 on 9.
  EXPECT_EQ(Fila(), QStringList({"5|1|40|X-TUDO", "7|1|40|X-TUDO", "9|1|40|X-TUDO"}));
}

TEST_F(FilaProducao, ItemsWithoutAScreenPassOnlyWithTheSettingExactlyUpperS) {
  struct Caso {
    const char* chave;
    const char* filtro;
    QStringList fila;
  };
  const Caso casos[] = {
      // "S": the item without a screen reaches the product's screens for this terminal (RELTRPPDV).
      {"S", "VIT_IMPR = 'N' ", {"3|41", "5|40", "3|40"}},
      // "s" keeps items without a screen out here, while the screen list reads it as "S".
      {"s", "TRP_CODIGO > 0 AND VIT_IMPR = 'N' ", {"5|40", "3|40"}},
      {"N", "TRP_CODIGO > 0 AND VIT_IMPR = 'N' ", {"5|40", "7|40"}},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.chave);
    ExecutarNoOutro("delete from TRP");
    // Product 41 gets screen 3 for terminal 2, for the item that has no screen.
    ExecutarNoOutro("insert into RELTRPPDV (TRP_CODIGO, PRO_CODIGO, PDV_CODIGO) values (3, 41, 2)");
    md->cdsImpressao.EmptyDataSet();
    md->cdsImpressao.SetFiltered(false);
    // Simplified control is on in the S and s cases. There, screen 5's item reaches screen 3, the
    // product's screen for terminal 2, instead of chain screen 7.
    Configurar(caso.chave, caso.chave == QString("N") ? "N" : "S");
    // Screen 0 means the item has no screen.
    Item(1, 0, {{"PRO_CODIGO", Decimal{41, 0}}});
    Item(2, 5);
    Item(3, 5, {{"VIT_IMPR", QString("S")}});  // printed already
    EnviarTRP();
    EXPECT_EQ(Fila("TRP_CODIGO, TRP_CODPRODUTO"), caso.fila);
    // The trace shows the filter, and the distribution reads it afterwards.
    EXPECT_EQ(janela.Aux().filter("Filter = ").last(), QString("Filter = ") + caso.filtro);
    EXPECT_EQ(md->cdsImpressao.Filter(), caso.filtro);
    EXPECT_TRUE(md->cdsImpressao.Filtered());
    ExecutarNoOutro("delete from RELTRPPDV where PRO_CODIGO = 41");
  }
}

TEST_F(FilaProducao, EachBalancedScreenGroupKeepsItsOwnDecisionForTheRequest) {
  for (const char* sql : {
           "insert into CADTRP (LOJ_CODIGO, TRP_CODIGO, TRP_CODIGO_CONTROLE, TRP_ATIVO, TRP_TEMPOMEDIOPEDIDO) values (1, 11, 0, 'S', 1)",
           "insert into CADTRP (LOJ_CODIGO, TRP_CODIGO, TRP_CODIGO_CONTROLE, TRP_ATIVO, TRP_TEMPOMEDIOPEDIDO) values (1, 12, 0, 'S', 1)",
           "insert into CADTRP (LOJ_CODIGO, TRP_CODIGO, TRP_CODIGO_CONTROLE, TRP_ATIVO, TRP_TEMPOMEDIOPEDIDO) values (1, 13, 0, 'S', 1)",
           "insert into CADTRP (LOJ_CODIGO, TRP_CODIGO, TRP_CODIGO_CONTROLE, TRP_ATIVO, TRP_TEMPOMEDIOPEDIDO) values (1, 14, 0, 'S', 1)",
           "insert into CADTRPBALANCEAMENTO (LOJ_CODIGO, TRP_CODIGO, TRP_CODIGOBALANC) values (1, 11, 12)",
           "insert into CADTRPBALANCEAMENTO (LOJ_CODIGO, TRP_CODIGO, TRP_CODIGOBALANC) values (1, 13, 14)",
           // open work: 11 has 3, 12 has 2, 13 has 1, 14 has 6
           "insert into TRP (LOJ_CODIGO, TRP_CODIGO, TRP_SEQ, TRP_QTDE, TRP_SITUACAO) values (1, 11, -1, 3, 'A')",
           "insert into TRP (LOJ_CODIGO, TRP_CODIGO, TRP_SEQ, TRP_QTDE, TRP_SITUACAO) values (1, 12, -2, 2, 'E')",
           "insert into TRP (LOJ_CODIGO, TRP_CODIGO, TRP_SEQ, TRP_QTDE, TRP_SITUACAO) values (1, 13, -3, 1, 'A')",
           "insert into TRP (LOJ_CODIGO, TRP_CODIGO, TRP_SEQ, TRP_QTDE, TRP_SITUACAO) values (1, 14, -4, 6, 'A')"})
    ExecutarNoOutro(sql);
  // The seeded open rows all have negative TRP_SEQ, so the final read with TRP_SEQ > 0 sees only
  // this request's rows.
  Item(1, 11, {{"VIT_QTDE", 5.0}});    // 12 takes it (2 < 3), and has 7 afterwards
  Item(2, 13);                         // its own group: 13 keeps it (1 < 6), not 12
  Item(3, 11, {{"PRO_CODIGO", Decimal{41, 0}}});  // the request's decision for 11 holds: 12 again
  Item(4, 9);
  Item(5, 13, {{"PRO_CODIGO", Decimal{42, 0}}});
  EnviarTRP();
  // Items 1 and 3 both go to 12, items 2 and 5 stay on 13, and item 4 goes to screen 9, which has
  // no partners.
  EXPECT_EQ(Fila("TRP_CODIGO, VIT_NUMLANCTO", "TRP_SEQ > 0"), QStringList({"12|1", "13|2", "12|3", "9|4", "13|5"}));
}

TEST_F(FilaProducao, TableItemsGetTheRequestsProductionStartInStoreOne) {
  for (const char* sql : {"insert into VENDAITEM (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, PRO_CODIGO) values (1, '2024-03-01', 100, 1, 40)",
                          "insert into VENDAITEM (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, PRO_CODIGO) values (2, '2024-03-01', 100, 1, 40)",
                          "insert into VENDAITEM (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, PRO_CODIGO) values (1, '2024-03-01', 100, 2, 40)"})
    ExecutarNoOutro(sql);
  md->iLOJ_CODIGO = 2;
  // A table-sale item of store 2 (kind 3), with a typed and a coded observation.
  Item(1, 5, {{"Tipo", Decimal{3, 0}}, {"VIT_Observacao", QString("SEM SAL")}, {"LOJ_CODIGO", Decimal{2, 0}}});
  Observacao(1, 3, "BEM PASSADO");
  Item(2, 5);  // a counter sale's item is not stamped
  EnviarTRP();
  // Every row of the request carries one production start.
  const QStringList inicio = Fila("distinct TRP_HRPRODUCAOINI");
  ASSERT_EQ(inicio.size(), 1);
  outroTransacao = std::make_unique<FbTransacao>(outro);
  TConsulta q(outro, *outroTransacao, "select LOJ_CODIGO, VIT_NUMLANCTO, VIT_HRPRODUCAOINI from VENDAITEM order by 1, 2");
  q.Open();
  QStringList marcas;
  for (; !q.Eof(); q.Next()) marcas << q.FieldByName("VIT_HRPRODUCAOINI").AsString();
  outroTransacao->Confirmar();
  // Only VENDAITEM's store-1 row for item 1 gets that start, although the item and md are in store
  // 2. Item 2 and the store-2 row stay empty.
  EXPECT_EQ(marcas, QStringList({inicio[0], "", ""}));
  // Store 2 has no chain, so screen 5 gets item 1 with its two observations plus item 2.
  EXPECT_EQ(Fila("LOJ_CODIGO, TRP_CODIGO").count("2|5"), 4);
}

TEST_F(FilaProducao, TraceOfAnItemWithBothKindsOfObservation) {
  Item(1, 9, {{"Tipo", Decimal{3, 0}}, {"VIT_Observacao", QString("SEM SAL")}});
  Observacao(1, 3, "BEM PASSADO");
  Item(2, 9, {{"VIT_IMPR", QString("S")}});
  EnviarTRP();
  // The full trace of one request: settings read, filter applied, one record left after the
  // printed item 2 is filtered out, slot created and transaction started. Then, for the item, come
  // its balancing, its screen list, and each insert followed by its production-start update,
  // before the commit and the release.
  EXPECT_EQ(janela.Aux(),
            QStringList({"EnviarTRP", "Analisou ConfigGeral", "PRV_CONTROLE = ", "CFG_TRPPDV = N",
                         "MD.cdsImpressao.recordCount = 2", "Filter = TRP_CODIGO > 0 AND VIT_IMPR = 'N' ",
                         "MD.cdsImpressao.recordCount = 1", "Criou Trans", "Iniciou Trans", "Item = 40", "TRP = 9",
                         "CFG_TRPPDV = N", "Cons Trp Balan", "Cons Trp balan - Fim",
                         "MontarListaTRP | PRO_CODIGO = 40 | TRP_CODIGO = 9 | TPV_CODIGO = 0",
                         "CFG_TRPCTRLSIMPLIFICADO = N", "cons 4", "cons 4 - fim", "Montou lista = 9\r\n",
                         "Depois do case de variaveis", "slControles = 0", "depois segundo case de variaveis",
                         "depois de montar a descrição", "depois de evrificar se existe no trp", "inseriu",
                         "depois update hr prod", "inseriu observação", "depois de atualizar hr prod 2",
                         "cds observaçoes", "inseriu observação 2", "depois hr prod 3", "confirmou", "liberou",
                         "EnviarTRP - fim"}));
}

TEST_F(FilaProducao, NothingToSendStillTakesAndCommitsASlot) {
  // The screenless item and the printed item are both filtered out, leaving nothing to send.
  Item(1, 0);
  Item(2, 5, {{"VIT_IMPR", QString("S")}});
  EnviarTRP();
  // Even with nothing to send, a slot is taken, its transaction is started and committed, and the
  // slot is released.
  EXPECT_EQ(janela.Aux(), QStringList({"EnviarTRP", "Analisou ConfigGeral", "PRV_CONTROLE = ", "CFG_TRPPDV = N",
                                       "MD.cdsImpressao.recordCount = 2", "Filter = TRP_CODIGO > 0 AND VIT_IMPR = 'N' ",
                                       "MD.cdsImpressao.recordCount = 0", "Criou Trans", "Iniciou Trans", "confirmou",
                                       "liberou", "EnviarTRP - fim"}));
  EXPECT_TRUE(Fila().isEmpty());
  SlotsLivres();
}

// A queue whose database refuses the rows of product 666.
class FilaProducaoRecusa : public FilaProducao {
 protected:
  QStringList ScriptsExtras() const override {
    // The check constraint makes the database refuse any queue row for product 666.
    return {kTelasEnvio, "alter table TRP add constraint CK_TRP_TESTE check (TRP_CODPRODUTO <> 666);"};
  }
};

TEST_F(FilaProducaoRecusa, ARefusedRowUndoesTheRequestAndSaysSo) {
  ExecutarNoOutro("insert into VENDAITEM (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, PRO_CODIGO) values (1, '2024-03-01', 100, 1, 40)");
  Item(1, 9, {{"Tipo", Decimal{3, 0}}});
  // Item 2 is the refused row; items 1 and 3 are valid but must not stay either.
  Item(2, 5, {{"Tipo", Decimal{3, 0}}, {"PRO_CODIGO", Decimal{666, 0}}});
  Item(3, 9, {{"Tipo", Decimal{3, 0}}});
  EnviarTRP();
  // No row of the request stays, and VENDAITEM is not stamped either.
  EXPECT_TRUE(Fila().isEmpty());
  EXPECT_EQ(ContarNoOutro("select count(*) from VENDAITEM where VIT_HRPRODUCAOINI is not null"), 0);
  // The screen line names the screen and item of the refused row and tells that the request was
  // not sent.
  EXPECT_EQ(janela.Memo(), QStringList({"Fila de produção: a linha da tela 5 do item 2 foi recusada; os itens da "
                                        "requisição não foram enviados às telas de produção."}));
  EXPECT_TRUE(MainLog().contains("EnviarTRP - A fila de produção recusou a linha da tela 5 do item 2; as linhas da "
                                 "requisição foram desfeitas."));
  EXPECT_TRUE(MainLog().contains("CK_TRP_TESTE"));  // the database's own error, by the data module
  const QStringList aux = janela.Aux();
  EXPECT_EQ(aux.mid(aux.size() - 2), QStringList({"exception", "EnviarTRP - fim"}));
  EXPECT_FALSE(aux.contains("confirmou"));
  EXPECT_EQ(aux.filter("Item = ").size(), 3) << "the rows go to the database together after the last item";
  SlotsLivres();
}

// The rows go to the database in blocks of statements; a long request needs several, in order.
TEST_F(FilaProducao, ALongRequestIsWrittenInOrderOverSeveralBlocks) {
  QStringList esperada;
  // 150 items, each alone on screen 9 and so each numbered 1 there, with descriptions that show
  // their order.
  for (int i = 1; i <= 150; ++i) {
    Item(i, 9, {{"PRO_DESCRICAO", QString("PRATO %1").arg(i)}});
    esperada << QString("9|1|40|PRATO %1").arg(i);
  }
  EnviarTRP();
  EXPECT_EQ(Fila(), esperada);
}

// A queue whose database refuses the production start of sale 100's items.
class FilaProducaoRecusaInicio : public FilaProducao {
 protected:
  QStringList ScriptsExtras() const override {
    // Refuses a production start on any VENDAITEM row of sale 100.
    return {kTelasEnvio,
            "alter table VENDAITEM add constraint CK_VIT_TESTE check (VIT_HRPRODUCAOINI is null or VEN_CONTROLE <> 100);"};
  }
};

// A refused production start leaves the items without it; the order still reaches the screens.
TEST_F(FilaProducaoRecusaInicio, ARefusedProductionStartIsLoggedAndTheRowsStay) {
  for (int item : {1, 2})
    ExecutarNoOutro(QString("insert into VENDAITEM (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, PRO_CODIGO) "
                            "values (1, '2024-03-01', 100, %1, 40)").arg(item));
  Item(1, 9, {{"Tipo", Decimal{3, 0}}, {"VIT_Observacao", QString("SEM SAL")}});
  Item(2, 5, {{"Tipo", Decimal{3, 0}}});
  EnviarTRP();
  // Item 1 has its item row and its typed observation on screen 9, and item 2 reaches 5 and chain
  // screen 7.
  EXPECT_EQ(Fila("TRP_CODIGO, VIT_NUMLANCTO"), (QStringList{"9|1", "9|1", "5|2", "7|2"}));
  EXPECT_EQ(ContarNoOutro("select count(*) from VENDAITEM where VIT_HRPRODUCAOINI is not null"), 0);
  EXPECT_TRUE(janela.Memo().isEmpty());
  // The refused start is only logged, with the item numbers joined by commas. The transaction
  // still commits, and nothing reaches the screen.
  EXPECT_TRUE(MainLog().contains(QString::fromUtf8("EnviarTRP - O início de produção dos itens 1,2 foi recusado; as "
                                                   "linhas da fila de produção foram mantidas.")));
  EXPECT_TRUE(MainLog().contains("CK_VIT_TESTE"));  // the database's own error, by the data module
  const QStringList aux = janela.Aux();
  EXPECT_EQ(aux.mid(aux.size() - 3), QStringList({"confirmou", "liberou", "EnviarTRP - fim"}));
  SlotsLivres();
}

// A point of sale editing the table's sale holds one of its item rows: the stamp meets the lock
// conflict at once and is passed over; the queue rows are stored.
TEST_F(FilaProducao, AProductionStartHeldByAPointOfSaleIsPassedOver) {
  for (int item : {1, 2})
    ExecutarNoOutro(QString("insert into VENDAITEM (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, PRO_CODIGO) "
                            "values (1, '2024-03-01', 100, %1, 40)").arg(item));
  // An open transaction on the other connection updates item 2's row and keeps its lock until
  // pdv.Cancelar, after EnviarTRP.
  FbTransacao pdv(outro);
  pdv.Iniciar();
  TConsulta edicao(outro, pdv, "update VENDAITEM set VIT_OBSERVACAO = 'X' where VEN_CONTROLE = 100 and VIT_NUMLANCTO = 2");
  edicao.ExecSQL();
  Item(1, 9, {{"Tipo", Decimal{3, 0}}});
  Item(2, 9, {{"Tipo", Decimal{3, 0}}});
  EnviarTRP();
  pdv.Cancelar();
  EXPECT_EQ(Fila("TRP_CODIGO, VIT_NUMLANCTO"), (QStringList{"9|1", "9|2"}));
  // Neither item is stamped, not even item 1, which was not locked: the start of items 1 and 2 is
  // refused as one, as the log line shows.
  EXPECT_EQ(ContarNoOutro("select count(*) from VENDAITEM where VIT_HRPRODUCAOINI is not null"), 0);
  EXPECT_TRUE(MainLog().contains(QString::fromUtf8("EnviarTRP - O início de produção dos itens 1,2 foi recusado; as "
                                                   "linhas da fila de produção foram mantidas.")));
  EXPECT_TRUE(janela.Memo().isEmpty());
  SlotsLivres();
}

TEST_F(FilaProducao, AFailureUndoesTheRowsAlreadyWritten) {
  // Kind 4's information then has no legend.
  configuracao_teste::Definir(*md, {{"CFG_TRPPDV", "N"}, {"CFG_TRPCTRLSIMPLIFICADO", "N"}});  // no card legend
  Item(1, 9);
  // The card-sale item makes the request fail after item 1's row was already inserted, as the
  // "inseriu" trace shows.
  Item(2, 9, {{"Tipo", Decimal{4, 0}}, {"VEN_INFADICIONAL", QString("ANA")}});
  EnviarTRP();
  // The failure undoes the rows already written, so the queue is empty, and nothing reaches the
  // screen.
  EXPECT_TRUE(Fila().isEmpty());
  const QStringList aux = janela.Aux();
  EXPECT_TRUE(aux.contains("inseriu"));
  EXPECT_EQ(aux.mid(aux.size() - 2), QStringList({"exception", "EnviarTRP - fim"}));
  EXPECT_TRUE(janela.Memo().isEmpty());
  SlotsLivres();
}

TEST_F(FilaProducao, NoFreeSlotWritesNothingAndReleasesNone) {
  std::vector<int> tomados;
  // Every slot is taken beforehand, so EnviarTRP cannot create its transaction.
  for (int i = 0; i < kTamanhoPool; ++i) tomados.push_back(md->CriarTransacao());
  Item(1, 9);
  EnviarTRP();
  const QStringList aux = janela.Aux();
  EXPECT_FALSE(aux.contains("Criou Trans"));
  EXPECT_EQ(aux.mid(aux.size() - 2), QStringList({"exception", "EnviarTRP - fim"}));
  // The test gives back the slots it took itself, since EnviarTRP took none.
  for (int s : tomados) md->LiberarTransacao(s);
  EXPECT_TRUE(Fila().isEmpty());
}

// A main window that runs a statement of another connection when the queue writes a trace line.
class ExecutarAoRastrear final : public JanelaPrincipal {
 public:
  ExecutarAoRastrear(QString linha, std::function<void()> acao) : linha_(std::move(linha)), acao_(std::move(acao)) {
    // Registering itself makes EnviarTRP's trace lines reach this window; the destructor
    // unregisters it.
    RegistrarJanelaPrincipal(this);
  }
  ~ExecutarAoRastrear() override { RegistrarJanelaPrincipal(nullptr); }
  void GravaLogMemo(const QString&) override {}
  void GravaLogAux(const QString& texto) override {
    // std::exchange empties acao_ before the call, so the action runs only on the first matching
    // trace line.
    if (texto == linha_) std::exchange(acao_, nullptr)();
  }
  void ExibirPdvEspelhado(int) override {}

 private:
  QString linha_;
  std::function<void()> acao_;
};

// The server shuts the queue's connection down once its transaction started: neither the commit nor
// the rollback gets through. The slot goes back all the same, and the rollback's failure leaves for
// the caller's EP007.
TEST_F(FilaProducao, ARollbackThatFailsStillGivesTheSlotBack) {
  ExecutarAoRastrear desligar("Iniciou Trans", [this] {
    // When EnviarTRP traces "Iniciou Trans", every other attachment is deleted from
    // MON$ATTACHMENTS, which disconnects it, including the data module's.
    ExecutarNoOutro("delete from MON$ATTACHMENTS where MON$ATTACHMENT_ID <> CURRENT_CONNECTION");
  });
  EXPECT_ANY_THROW(EnviarTRP());
  std::vector<int> tomados;
  // Taking every slot again, with the first being 1, shows the failed request gave its slot back.
  for (int i = 0; i < kTamanhoPool; ++i) tomados.push_back(md->CriarTransacao());
  EXPECT_EQ(tomados.front(), 1);
  for (int s : tomados) md->LiberarTransacao(s);
}

}  // namespace



