/*
 * Tests Moeda's exact arithmetic on values scaled by 10^4. Proporcao multiplies, then divides with
 * a single rounding of halves to even. MultiplicadoPor and DeReal round a decimal factor the same
 * way, and a zero divisor gives zero.
 */
#include <gtest/gtest.h>

#include "platform/moeda.h"

namespace {

TEST(MoneyProportion, RoundsOnceWithHalvesToEven) {
  struct Caso {
    qint64 valor, multiplicador, divisor, esperado;  // scaled by 10^4
  };
  const Caso casos[] = {
      {1000000, 10000, 50000, 200000},  // 100.00 / 5 x 1 = 20.0000
      {1000000, 10000, 30000, 333333},  // 33.33333.. -> 33.3333
      {1, 5000, 10000, 0},              // 0.00005 -> 0.0000 (even)
      {3, 5000, 10000, 2},              // 0.00015 -> 0.0002 (even)
      {-3, 5000, 10000, -2},            // halves to even also below zero
      {20000, 10000, 30000, 6667},      // 2 / 3 -> 0.6667
      {1000000, 25000, 20000, 1250000}, // the factor multiplies: 100 / 2 x 2.5
      {1000000, 10000, 0, 0},           // no divisor
  };
  // Inputs are scaled integers, so 1000000 is 100.0000 and 5000 is 0.5. For example, 3 x 0.5 / 1
  // is 1.5 units of 10^-4, which rounds to the even 2.
  for (const Caso& c : casos) {
    EXPECT_EQ(Moeda::Proporcao(Moeda::DeEscalado(c.valor), Moeda::DeEscalado(c.multiplicador),
                               Moeda::DeEscalado(c.divisor)).Escalado(), c.esperado)
        << c.valor << " x " << c.multiplicador << " / " << c.divisor;
  }
}

TEST(MoneyTimesQuantity, DecimalQuantitiesAreExactAndHalvesGoToEven) {
  EXPECT_EQ(Moeda::DeInteiro(10).MultiplicadoPor(0.3).Escalado(), 30000);
  EXPECT_EQ(Moeda::DeEscalado(25000).MultiplicadoPor(1.3).Escalado(), 32500);
  EXPECT_EQ(Moeda::DeEscalado(1).MultiplicadoPor(0.5).Escalado(), 0);
  EXPECT_EQ(Moeda::DeEscalado(3).MultiplicadoPor(0.5).Escalado(), 2);
  EXPECT_EQ(Moeda::DeEscalado(33333).MultiplicadoPor(3).Escalado(), 99999);
  EXPECT_EQ(Moeda::DeInteiro(2).MultiplicadoPor(-1.5).Escalado(), -30000);
  // A factor of a million multiplies without loss: 2 x 10^6 is 2 x 10^10 when scaled.
  EXPECT_EQ(Moeda::DeInteiro(2).MultiplicadoPor(1e6).Escalado(), 2000000LL * 10000);
  EXPECT_EQ(Moeda::DeReal(1.01).Escalado(), 10100);
  EXPECT_EQ(Moeda::DeReal(-9.995).Escalado(), -99950);
  EXPECT_EQ(Moeda::DeReal(0.00005).Escalado(), 0);
}

}  // namespace
