/*
 * Tests the card and delivery modules against a global data module. TmdCartao reads its CFG_CAR
 * options from *md when it is constructed. Each test therefore sets the options with
 * configuracao_teste::Definir before building a new TmdCartao. The CardModule fixture seeds one
 * card sale through kVendaCartao. TmdDelivery publishes itself in the global mdDelivery for
 * exactly its lifetime.
 */
#include "data/modulo/md_cartao.h"
#include "data/modulo/md_delivery.h"
#include "support/configuracao_teste.h"
#include "support/dialogos_gravados.h"
#include "support/md_global_teste.h"

namespace {

// The card row (control 44, card 123) points at sale 10, and the sale points at consumer document
// 3. The values checked when the sale is opened come from these rows.
const char kVendaCartao[] = R"(
insert into CADDOCCONSUMIDOR (LOJ_CODIGO, DOC_CODIGO, DOC_DOCUMENTO, DOI_CODIGO) values (1, 3, '12345678900', 2);
insert into VENDA (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VEN_TIPOVENDA, VEN_SITUACAO, VEN_VLRBRUTO, VEN_VLRDESCTO,
                   VEN_VLRTOTAL, DOC_CODIGO, VEN_NOMECLI, VEN_COO, VEN_DATAECF)
  values (1, '2024-03-01', 10, 4, 'P', 150.5, 10.25, 140.25, 3, 'ANA', '000123', '2024-03-02');
insert into VENDACARTAO (LOJ_CODIGO, CAI_DATA, VCA_CONTROLE, CAR_CODIGO, VEN_CONTROLE, VCA_QTDMESA, VCA_TOTMESA,
                         VCA_VLRTXSERV, VCA_CONSUMACAOREAL, CLI_CODIGO, VCA_QTDCOUVERT)
  values (1, '2024-03-01', 44, 123, 10, 2, 20, 15.05, 30.5, 8, 3);
)";

// Every yes/no option gets the same value. The area type is always "mesa" and only the legend
// varies.
std::vector<std::pair<QString, QString>> Opcoes(const QString& sim, const QString& legenda) {
  return {{"CFG_CARTXSERV", sim},         {"CFG_CARTXSERVPERG", sim},          {"CFG_CARDESCTO", sim},
          {"CFG_CARALTERARTXSERV", sim},  {"CFG_CARALTERARTXSERVFECHATO", sim}, {"CFG_CARAREA", sim},
          {"CFG_CARAREATIPO", "mesa"},    {"CFG_CARJUNCAOENTRARFECHATO", sim}, {"CFG_CARAREALEGENDA", legenda}};
}

class CardModule : public MDGlobalTeste {
 protected:
  QStringList ScriptsExtras() const override { return {kVendaCartao}; }
};

// Flags accept "s" or "S", except CFG_CARDESCTO, which is true only for "S".
TEST_F(CardModule, OptionsTakeEitherCaseButTheDiscountOnlyAnUpperS) {
  configuracao_teste::Definir(*md, Opcoes("s", "Area"));
  TmdCartao minusculo;
  EXPECT_TRUE(minusculo.bCFG_CARTXSERV);
  EXPECT_TRUE(minusculo.bCFG_CARTXSERVPERG);
  EXPECT_FALSE(minusculo.bCFG_CARDESCTO);
  EXPECT_TRUE(minusculo.bCFG_CARALTERARTXSERV);
  EXPECT_TRUE(minusculo.bCFG_CARALTERARTXSERVFECHATO);
  EXPECT_TRUE(minusculo.bCFG_CARAREA);
  EXPECT_TRUE(minusculo.bCFG_CARJUNCAOENTRARFECHATO);
  // Text options are stored upper case: "mesa" becomes "MESA".
  EXPECT_EQ(minusculo.sCFG_CARAREATIPO, "MESA");
  // The legend gains ":" when it does not already end in one: "Area" becomes "AREA:" and an empty
  // legend becomes ":".
  EXPECT_EQ(minusculo.sCFG_CARAREALEGENDA, "AREA:");

  configuracao_teste::Definir(*md, Opcoes("S", ""));
  TmdCartao maiusculo;
  EXPECT_TRUE(maiusculo.bCFG_CARDESCTO);
  EXPECT_EQ(maiusculo.sCFG_CARAREALEGENDA, ":");

  configuracao_teste::Definir(*md, Opcoes("N", " setor: "));
  TmdCartao nao;
  EXPECT_FALSE(nao.bCFG_CARTXSERV);
  EXPECT_FALSE(nao.bCFG_CARAREA);
  EXPECT_EQ(nao.sCFG_CARAREALEGENDA, " SETOR: ");  // already ends in ":": left untrimmed
  configuracao_teste::Definir(*md, Opcoes("N", " setor "));
  // " setor " does not end in ":", so it is trimmed, upper-cased and given the colon, giving
  // "SETOR:".
  EXPECT_EQ(TmdCartao().sCFG_CARAREALEGENDA, "SETOR:");
}

// Only CFG_CARTXSERV is defined. Construction shows a single error box naming CFG_CARTXSERVPERG
// and still reads the key that exists.
TEST_F(CardModule, MissingKeyShowsTheErrorAndCreationGoesOn) {
  DialogosGravados dialogos;
  configuracao_teste::Definir(*md, {{"CFG_CARTXSERV", "S"}});
  TmdCartao cartao;
  EXPECT_TRUE(cartao.bCFG_CARTXSERV);
  ASSERT_EQ(dialogos.Mostrados().size(), 1u);
  EXPECT_EQ(dialogos.Mostrados()[0].Tipo, TipoDialogo::Erro);
  EXPECT_TRUE(dialogos.Mostrados()[0].Texto.contains("CFG_CARTXSERVPERG"));
}

TEST_F(CardModule, OpeningTheCardSaleCopiesItsValues) {
  configuracao_teste::Definir(*md, Opcoes("S", "AREA"));
  TmdCartao cartao;
  const QDateTime dia(QDate(2024, 3, 1), QTime(0, 0));
  // Store code 7 is not in the data, yet the sale loads from the rows seeded for store 1.
  EXPECT_TRUE(cartao.AbrirVendaCartao(7, dia, 10));  // the store argument is not read
  EXPECT_EQ(md->dCAI_DATA, dia);
  EXPECT_EQ(cartao.iVCA_CONTROLE, 44);
  EXPECT_DOUBLE_EQ(cartao.rCAR_CODIGO, 123);
  EXPECT_EQ(cartao.iCLI_CODIGO, 8);
  EXPECT_EQ(cartao.iVCA_QTDMESA, 2);
  EXPECT_EQ(cartao.iVCA_QTDCOUVERT, 3);
  // Moeda keeps four decimal places: the seeded 15.05 is 150500 scaled.
  EXPECT_EQ(cartao.vVCA_VLRTXSERV, Moeda::DeEscalado(150500));
  EXPECT_EQ(cartao.vVCA_CONSUMACAOREAL, Moeda::DeEscalado(305000));
  EXPECT_EQ(cartao.vCarSecVCA_VLRTXSERV, Moeda());
  EXPECT_EQ(cartao.sVEN_SITUACAO, "P");
  EXPECT_EQ(cartao.iVEN_CONTROLE, 10);
  // The gross total comes from VEN_VLRBRUTO 150.5, which is 1505000 scaled, and the discount 10.25
  // becomes 102500.
  EXPECT_EQ(cartao.vTotBruto, Moeda::DeEscalado(1505000));
  EXPECT_EQ(cartao.vVEN_VLRDESCTO, Moeda::DeEscalado(102500));
  EXPECT_EQ(cartao.sDOC_DOCUMENTO, "12345678900");
  EXPECT_EQ(cartao.iDOI_CODIGO, 2);
  EXPECT_EQ(cartao.sVEN_COO, "000123");
  // The stored ECF date 2024-03-02 is formatted day/month/year.
  EXPECT_EQ(cartao.sVEN_DATAECF, "02/03/2024");
  md->FecharVenda();
}

// This test uses no fixture; it checks only the global pointer's lifetime.
TEST(DeliveryModule, IsTheGlobalInstanceWhileItLives) {
  {
    TmdDelivery delivery;
    EXPECT_EQ(mdDelivery, &delivery);
  }
  // Leaving the scope destroys the module and resets the pointer to null.
  EXPECT_EQ(mdDelivery, nullptr);
}

}  // namespace
