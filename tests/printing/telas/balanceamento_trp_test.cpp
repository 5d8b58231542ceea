/*
 * Tests BalancearTRP and PossuiBalanceamentoTRP. LoadBalancing seeds store 1's screens and partner
 * rows. Each case then runs its SQL on the other connection, calls Reiniciar, and asks which
 * screen should take screen 5's work. A partner's load is the sum of its open rows (situation A or
 * E, any store and date) times its average time per unit, with null counting as 1, compared as
 * whole numbers. The active partner with the smallest load below the own screen's wins, and the
 * own screen wins ties.
 */
#include "printing/telas/balanceamento_trp.h"

#include <set>

#include "printing/telas/telas_producao_teste.h"

namespace {

// Screen 5 balanced with 6 and 8 in store 1.
const char kTelas[] = R"(
insert into CADTRP (LOJ_CODIGO, TRP_CODIGO, TRP_CODIGO_CONTROLE, TRP_ATIVO, TRP_TEMPOMEDIOPEDIDO) values (1, 5, 0, 'S', 1);
insert into CADTRP (LOJ_CODIGO, TRP_CODIGO, TRP_CODIGO_CONTROLE, TRP_ATIVO, TRP_TEMPOMEDIOPEDIDO) values (1, 6, 0, 'S', 1);
insert into CADTRP (LOJ_CODIGO, TRP_CODIGO, TRP_CODIGO_CONTROLE, TRP_ATIVO, TRP_TEMPOMEDIOPEDIDO) values (1, 8, 0, 'S', 1);
insert into CADTRPBALANCEAMENTO (LOJ_CODIGO, TRP_CODIGO, TRP_CODIGOBALANC) values (1, 5, 6);
insert into CADTRPBALANCEAMENTO (LOJ_CODIGO, TRP_CODIGO, TRP_CODIGOBALANC) values (1, 5, 8);
)";

class LoadBalancing : public TelasProducao {
 protected:
  QStringList ScriptsExtras() const override { return {kTelas}; }
  // Adds a partner row on the other connection, for store 1 unless another store is given.
  void Parceiro(int tela, int parceiro, int loja = 1) {
    ExecutarNoOutro(QString("insert into CADTRPBALANCEAMENTO (LOJ_CODIGO, TRP_CODIGO, TRP_CODIGOBALANC) "
                            "values (%1, %2, %3)")
                        .arg(loja)
                        .arg(tela)
                        .arg(parceiro));
  }
};

// Queue rows: store, screen, quantity, situation.
QString Fila(int loja, int tela, const char* qtde, const char* situacao = "A") {
  // A running counter gives every queue row its own TRP_SEQ across all cases, and its remainder
  // modulo 3 spreads the rows over three days, so the date does not filter the load.
  static int seq = 0;
  ++seq;
  return QString("insert into TRP (LOJ_CODIGO, TRP_CODIGO, TRP_SEQ, TRP_QTDE, TRP_SITUACAO, CAI_DATA) "
                 "values (%1, %2, %3, %4, '%5', '2024-03-0%6')")
      .arg(loja)
      .arg(tela)
      .arg(seq)
      .arg(qtde)
      .arg(situacao)
      .arg(1 + seq % 3);
}

TEST_F(LoadBalancing, PartnerWithTheSmallestLowerLoadTakesTheWork) {
  struct Caso {
    const char* nome;
    std::vector<QString> sql;  // run on the other connection before the decision
    std::set<int> aceitos;     // the screens the decision may give
  };
  // In the weighted case, screen 5 has 12×1 = 12, screen 6 has 4×3 = 12 and screen 8 has 11 with a
  // null average counted as 1, so only 8 is lower. In the fractional case, 4.9 and 4.2 compare as
  // 4, so the own screen wins the tie.
  const std::vector<Caso> casos = {
      {"own 10 against 4 and 4: either partner", {Fila(1, 5, "10"), Fila(1, 6, "4"), Fila(1, 8, "4")}, {6, 8}},
      {"own 10 against 4 and 2", {Fila(1, 5, "10"), Fila(1, 6, "4"), Fila(1, 8, "2")}, {8}},
      {"own 4 against 4 and 4: own wins ties", {Fila(1, 5, "4"), Fila(1, 6, "4"), Fila(1, 8, "4")}, {5}},
      {"no open rows anywhere: own", {}, {5}},
      {"a partner without open rows has load 0", {Fila(1, 5, "3"), Fila(1, 8, "1")}, {6}},
      {"own 0 against partners without open rows: own", {Fila(1, 5, "2", "F")}, {5}},
      {"open rows of every store and date, situations A and E only",
       {Fila(1, 5, "3"), Fila(2, 5, "3", "E"), Fila(3, 6, "8"), Fila(1, 6, "1", "F"), Fila(1, 8, "5"),
        Fila(1, 8, "9", "F")},
       {8}},
      {"fractional loads compare as whole numbers", {Fila(1, 5, "4.9"), Fila(1, 6, "4"), Fila(1, 8, "4.2")}, {5}},
      {"average time per unit weighs the quantity, empty counts as 1",
       {Fila(1, 5, "12"), "update CADTRP set TRP_TEMPOMEDIOPEDIDO = 3 where TRP_CODIGO = 6", Fila(1, 6, "4"),
        "update CADTRP set TRP_TEMPOMEDIOPEDIDO = null where TRP_CODIGO = 8", Fila(1, 8, "11")},
       {8}},
      {"inactive partners are passed over",
       {Fila(1, 5, "10"), "update CADTRP set TRP_ATIVO = 'N' where TRP_CODIGO = 6", Fila(1, 8, "9")},
       {8}},
      {"all partners inactive: own",
       {Fila(1, 5, "10"), "update CADTRP set TRP_ATIVO = 'N' where TRP_CODIGO in (6, 8)"},
       {5}},
      {"own screen inactive: no partners are found",
       {Fila(1, 5, "10"), "update CADTRP set TRP_ATIVO = 'N' where TRP_CODIGO = 5"},
       {5}},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    // Each case starts from an empty queue with every screen active and an average of 1.
    ExecutarNoOutro("delete from TRP");
    ExecutarNoOutro("update CADTRP set TRP_ATIVO = 'S', TRP_TEMPOMEDIOPEDIDO = 1");
    for (const QString& sql : caso.sql) ExecutarNoOutro(sql);
    // Runs after the SQL so that the decision reads this case's rows.
    Reiniciar();
    const int escolhida = BalancearTRP(5, slot);
    EXPECT_TRUE(caso.aceitos.contains(escolhida)) << escolhida;
  }
}

TEST_F(LoadBalancing, TracesOfADecision) {
  ExecutarNoOutro(Fila(1, 5, "10"));
  Reiniciar();
  EXPECT_EQ(BalancearTRP(5, slot), 6);
  // A screen with partners traces three queries; a screen without partners stops after the first,
  // as the next test shows.
  EXPECT_EQ(janela.Aux(), QStringList({"cons 1", "cons 1 - fim", "cons 2", "cons - fim", "cons 3", "cons 3 - fim"}));
}

TEST_F(LoadBalancing, ScreenWithoutPartnersStaysAndReadsNoLoad) {
  EXPECT_EQ(BalancearTRP(6, slot), 6);
  EXPECT_EQ(janela.Aux(), QStringList({"cons 1", "cons 1 - fim"}));
}

TEST_F(LoadBalancing, PartnersAreThoseOfStoreOne) {
  // Store 2 is set and screen 9 is given a partner in store 2. Partners are still read for store 1
  // only, so 9 stays with its own work while 5 goes to 6.
  md->iLOJ_CODIGO = 2;  // the store of this copy does not matter
  Tela(9, 0);
  Tela(9, 0, "S", 1, 2);
  Tela(10, 0, "S", 1, 2);
  Parceiro(9, 10, 2);
  ExecutarNoOutro(Fila(1, 9, "10"));
  ExecutarNoOutro(Fila(1, 5, "10"));
  Reiniciar();
  EXPECT_FALSE(PossuiBalanceamentoTRP(9, slot));
  EXPECT_EQ(BalancearTRP(9, slot), 9);
  EXPECT_TRUE(PossuiBalanceamentoTRP(5, slot));
  EXPECT_EQ(BalancearTRP(5, slot), 6);
}

TEST_F(LoadBalancing, PartnerTestCountsPartnerCodesAboveZero) {
  // Partner codes 0 and -3 do not count, so screen 6 still has no partners.
  Parceiro(6, 0);
  Parceiro(6, -3);
  Reiniciar();
  EXPECT_FALSE(PossuiBalanceamentoTRP(6, slot));
  EXPECT_TRUE(PossuiBalanceamentoTRP(5, slot));
  // Each call to PossuiBalanceamentoTRP traces one partner count.
  EXPECT_EQ(janela.Aux(), QStringList({"Cons Trp Balan", "Cons Trp balan - Fim", "Cons Trp Balan",
                                       "Cons Trp balan - Fim"}));
}

// The same screens in a database without the queue or without the partner table.
class BalancingWithoutQueue : public LoadBalancing {
 protected:
  QStringList ScriptsExtras() const override { return {kTelas, "drop table TRP;"}; }
};
class BalancingWithoutPartnerTable : public LoadBalancing {
 protected:
  QStringList ScriptsExtras() const override { return {"drop table CADTRPBALANCEAMENTO;"}; }
};

TEST_F(BalancingWithoutQueue, RefusedLoadQueryReachesTheCaller) {
  EXPECT_THROW(BalancearTRP(5, slot), ErroDataset);
  // The failed load query reaches the main log with TOTTEMPO in its text.
  EXPECT_TRUE(MainLog().contains("TOTTEMPO"));
}

TEST_F(BalancingWithoutPartnerTable, RefusedPartnerCountRaisesAndRefusedPartnerListKeepsTheScreen) {
  // A missing partner table makes the count raise, while BalancearTRP keeps screen 5 when its
  // partner list cannot be read.
  EXPECT_THROW(PossuiBalanceamentoTRP(5, slot), ErroDataset);
  EXPECT_EQ(BalancearTRP(5, slot), 5);
}

}  // namespace
