#include "printing/tickets/marcas_producao.h"

#include <gtest/gtest.h>

namespace {

// The production tickets and the distribution's closing pass read the production-wait mark the
// same way: blanks around it do not count.
TEST(MarcasProducao, AnItemIsHeldForProductionByAMarkOtherThanBlankOrN) {
  const struct {
    const char* marca;
    bool retido;
  } casos[] = {{"", false}, {"  ", false}, {"N", false}, {" N", false}, {"N ", false},
               {"S", true},  {" S ", true}, {"n", true},  {"X", true}};
  for (const auto& caso : casos) EXPECT_EQ(RetidoParaProducao(caso.marca), caso.retido) << '"' << caso.marca << '"';
}

TEST(MarcasProducao, OnlyACounterRowOfAPreSaleRequestIsAPreSalesItem) {
  EXPECT_TRUE(ItemDePreVenda(1, false));
  EXPECT_FALSE(ItemDePreVenda(1, true));
  for (int tipo : {3, 4}) {
    EXPECT_FALSE(ItemDePreVenda(tipo, false)) << tipo;
    EXPECT_FALSE(ItemDePreVenda(tipo, true)) << tipo;
  }
}

}  // namespace
