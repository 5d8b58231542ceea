/*
 * Tests MontarListaTRP, which fills a string list with the production screens of a product,
 * starting from a given screen. With CFG_TRPCTRLSIMPLIFICADO at N it follows each screen's control
 * screen in CADTRP. With S it adds the related screens from RELTRPPRODUTO, or from RELTRPPDV when
 * CFG_TRPPDV is S. Rows are written through the other connection, and the checks compare the list
 * and, where shown, the trace lines recorded on the window.
 */
#include "printing/telas/lista_trp.h"

#include "printing/telas/telas_producao_teste.h"

namespace {

class ScreenList : public TelasProducao {
 protected:
  // The list starts with "velho", so every expected result also proves that the call replaces
  // earlier contents instead of appending.
  QStringList Montar(int tela, int produto = 40, int site = 0) {
    QStringList lista{"velho"};
    MontarListaTRP(lista, tela, produto, site, slot);
    return lista;
  }
};

TEST_F(ScreenList, ControlChainEndsAtAScreenAlreadyListed) {
  Tela(5, 7);
  Tela(7, 5);
  // Screen 5 points to 7 and 7 points back to 5; the walk stops at the repeated screen, and the
  // trace shows one "cons 4" pair per screen visited.
  EXPECT_EQ(Montar(5), QStringList({"5", "7"}));
  EXPECT_EQ(janela.Aux(), QStringList({"MontarListaTRP | PRO_CODIGO = 40 | TRP_CODIGO = 5 | TPV_CODIGO = 0",
                                       "CFG_TRPCTRLSIMPLIFICADO = N", "cons 4", "cons 4 - fim", "cons 4",
                                       "cons 4 - fim"}));
}

TEST_F(ScreenList, ControlChainGoesOnThroughActiveScreensOnly) {
  Tela(5, 7);
  Tela(7, 9, "N");  // added, but its own control screen is not followed
  Tela(9, 0);
  EXPECT_EQ(Montar(5), QStringList({"5", "7"}));
  Tela(11, 12, "N");
  Tela(12, 0);
  // An inactive start screen is still listed, but its control screen 12 is not.
  EXPECT_EQ(Montar(11), QStringList({"11"}));
  Tela(20, 21);
  Tela(21, 22);
  Tela(22, -1);
  // The -1 stores a null control on screen 22, which ends the chain.
  EXPECT_EQ(Montar(20), QStringList({"20", "21", "22"}));
}

TEST_F(ScreenList, ControlChainIsTheStoresOwn) {
  Tela(5, 7, "S", 1, 2);
  Tela(5, 0);
  // Store 1's screen 5 has control 0, which lists nothing, while store 2's row for screen 5 points
  // to 7.
  EXPECT_EQ(Montar(5), QStringList({"5"}));
  md->iLOJ_CODIGO = 2;
  EXPECT_EQ(Montar(5), QStringList({"5", "7"}));
}

TEST_F(ScreenList, ChainSettingReadsNoRelationTableAndAnyCaseCounts) {
  Tela(5, 0);
  ExecutarNoOutro("insert into RELTRPPRODUTO (TRP_CODIGO, PRO_CODIGO) values (8, 40)");
  Configurar("n", "N");
  // Lowercase "n" acts as N, so RELTRPPRODUTO's row for screen 8 is ignored and no "cons 5 " trace
  // appears.
  EXPECT_EQ(Montar(5), QStringList({"5"}));
  EXPECT_FALSE(janela.Aux().contains("cons 5 "));
}

TEST_F(ScreenList, RelatedScreensOfTheProductFollowTheOwnScreen) {
  for (const char* sql : {"insert into RELTRPPRODUTO (TRP_CODIGO, PRO_CODIGO) values (8, 40)",
                          "insert into RELTRPPRODUTO (TRP_CODIGO, PRO_CODIGO) values (3, 40)",
                          "insert into RELTRPPRODUTO (TRP_CODIGO, PRO_CODIGO) values (5, 40)",
                          "insert into RELTRPPRODUTO (TRP_CODIGO, PRO_CODIGO) values (0, 40)",
                          "insert into RELTRPPRODUTO (TRP_CODIGO, PRO_CODIGO) values (9, 41)"})
    ExecutarNoOutro(sql);
  Tela(5, 7);  // the chain is not followed without the "N" setting
  Configurar("S", "N");
  // The own screen 5 comes first, then 3 and 8 in ascending order. The row for 5 is not repeated,
  // the row with screen 0 is left out of the count of 3, and product 41's row is ignored.
  EXPECT_EQ(Montar(5), QStringList({"5", "3", "8"}));
  EXPECT_EQ(janela.Aux(), QStringList({"MontarListaTRP | PRO_CODIGO = 40 | TRP_CODIGO = 5 | TPV_CODIGO = 0",
                                       "CFG_TRPCTRLSIMPLIFICADO = S", "cons 5 ", "dtsCons.recordCount = 3",
                                       "cons 5 - fim"}));
  // Without a screen of its own (and even with the chain setting) the item reaches only those.
  Configurar("N", "N");
  EXPECT_EQ(Montar(0), QStringList({"3", "5", "8"}));
}

TEST_F(ScreenList, PerTerminalRelationUsesTheTerminalOfTheSaleTypeSite) {
  for (const char* sql : {"insert into RELTRPPDV (TRP_CODIGO, PRO_CODIGO, PDV_CODIGO) values (8, 40, 2)",
                          "insert into RELTRPPDV (TRP_CODIGO, PRO_CODIGO, PDV_CODIGO) values (9, 40, 4)",
                          "insert into RELTRPPDV (TRP_CODIGO, PRO_CODIGO, PDV_CODIGO) values (6, 40, 6)",
                          "insert into RELTRPPRODUTO (TRP_CODIGO, PRO_CODIGO) values (3, 40)",
                          "insert into CONFIGTIPOVENDAPDV (LOJ_CODIGO, TPV_CODIGO, PDV_CODIGO) values (1, 11, 4)",
                          "insert into CONFIGTIPOVENDAPDV (LOJ_CODIGO, TPV_CODIGO, PDV_CODIGO) values (2, 12, 6)"})
    ExecutarNoOutro(sql);
  Configurar("S", "s");
  // Site 11 maps to terminal 4 in store 1, giving screen 9. RELTRPPRODUTO's screen 3 is not used,
  // and lowercase "s" still enables the per-terminal lookup.
  EXPECT_EQ(Montar(5, 40, 11), QStringList({"5", "9"}));
  EXPECT_EQ(Montar(5, 40, 12), QStringList({"5", "8"}));  // a site of another store: this terminal
  // With no own screen and site 0, only terminal 2's screen 8 is listed.
  EXPECT_EQ(Montar(0, 40, 0), QStringList({"8"}));
}

TEST_F(ScreenList, RefusedRelationQueryCountsAsNoRow) {
  ExecutarNoOutro("drop table RELTRPPRODUTO");
  Configurar("S", "N");
  // The failed query is logged with the table name and handled as zero rows, which leaves only the
  // own screen.
  EXPECT_EQ(Montar(5), QStringList({"5"}));
  EXPECT_TRUE(janela.Aux().contains("dtsCons.recordCount = 0"));
  EXPECT_TRUE(MainLog().contains("RELTRPPRODUTO"));
}

TEST_F(ScreenList, MissingSettingRaises) {
  configuracao_teste::Definir(*md, {{"CFG_TRPPDV", "N"}});
  QStringList lista;
  // Only CFG_TRPPDV is defined, so reading CFG_TRPCTRLSIMPLIFICADO raises ErroDataset out of the
  // call.
  EXPECT_THROW(MontarListaTRP(lista, 5, 40, 0, slot), ErroDataset);
}

}  // namespace
