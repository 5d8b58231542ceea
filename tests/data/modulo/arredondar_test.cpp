/*
 * Tests Arredondar against the rounding mode it reads from md.dDadosECF.ECF_ARREDONDAMENTO through
 * the global MD. Each case gives a value scaled by 10^4, a count of decimals, a mode and the
 * forcing flag. The cases show mode 0 truncating, mode 1 rounding half up, mode 2 rounding a 5
 * toward the even kept digit, and mode 7 rounding up only on 6 to 9. A count of zero is refused
 * with an error dialog.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "data/modulo/arredondar.h"
#include "data/modulo/md.h"
#include "support/dialogos_gravados.h"

namespace {

struct CasoArredondar {
  int casas;
  bool forcar;
  int modo;
  // Value scaled by 10^4, so 10050 stands for 1.0050.
  qint64 valor;     // x 10^4
  double esperado;
};

class Rounding : public ::testing::TestWithParam<CasoArredondar> {
 protected:
  // Arredondar reaches the mode through the global MD, so each test points MD at its own TMD and
  // clears it afterwards.
  void SetUp() override { MD = &md; }
  void TearDown() override { MD = nullptr; }
  TMD md;
};

TEST_P(Rounding, WorksOnTheFirstDroppedDigit) {
  const CasoArredondar c = GetParam();
  md.dDadosECF.ECF_ARREDONDAMENTO = static_cast<qint16>(c.modo);
  EXPECT_DOUBLE_EQ(Arredondar(c.casas, c.forcar, Moeda::DeEscalado(c.valor)), c.esperado);
}

void PrintTo(const CasoArredondar& c, std::ostream* os) {
  *os << c.valor / 10000.0 << " to " << c.casas << " decimals, mode " << c.modo << (c.forcar ? ", forced" : "");
}

INSTANTIATE_TEST_SUITE_P(
    Arredondar, Rounding,
    ::testing::Values(CasoArredondar{-2, false, 1, 10050, 1.01}, CasoArredondar{-2, false, 0, 10050, 1.00},
                      CasoArredondar{-2, false, 2, 10050, 1.00}, CasoArredondar{-2, false, 2, 10150, 1.02},
                      CasoArredondar{-2, true, 0, 10050, 1.01}, CasoArredondar{-2, false, 1, 99950, 10.00},
                      CasoArredondar{-2, false, 1, -99950, -10.00}, CasoArredondar{2, false, 1, 23449, 2.34},
                      CasoArredondar{-2, false, 2, 1251, 0.12},      // digits behind the first dropped play no part
                      CasoArredondar{-2, false, 7, 10050, 1.00},     // another mode rounds up only on 6 to 9
                      CasoArredondar{-2, false, 7, 10060, 1.01},
                      CasoArredondar{-2, false, 0, 10099, 1.00},     // truncation
                      CasoArredondar{-1, false, 1, 99500, 10.0},
                      CasoArredondar{4, false, 1, 12345, 1.2345}, CasoArredondar{-5, false, 0, 12345, 1.2345},
                      CasoArredondar{-2, false, 1, 70000, 7.0}, CasoArredondar{-2, false, 1, 0, 0.0}),
    [](const ::testing::TestParamInfo<CasoArredondar>& info) {
      // Test names allow only letters, digits and underscores, so a minus sign becomes "minus" and
      // the decimal point an underscore. For example, {-2, false, 1, 10050} is named
      // 1_0050_decimalsminus2_mode1.
      const CasoArredondar& c = info.param;
      const qint64 v = c.valor < 0 ? -c.valor : c.valor;
      const QString valor =
          QString("%1%2_%3").arg(c.valor < 0 ? "minus" : "").arg(v / 10000).arg(v % 10000, 4, 10, QChar('0'));
      const QString casas = QString("%1%2").arg(c.casas < 0 ? "minus" : "").arg(std::abs(c.casas));
      return QString("%1_decimals%2_mode%3%4").arg(valor, casas).arg(c.modo).arg(c.forcar ? "_forced" : "")
          .toStdString();
    });

// The only dialog is an error that is not waited for, and the value comes back unchanged.
TEST(RoundingArguments, ZeroDecimalsShowsTheErrorAndKeepsTheValue) {
  DialogosGravados dialogos;
  EXPECT_DOUBLE_EQ(Arredondar(0, false, Moeda::DeEscalado(10055)), 1.0055);
  ASSERT_EQ(dialogos.Mostrados().size(), 1u);
  EXPECT_FALSE(dialogos.Mostrados()[0].Pergunta);  // not waited for
  EXPECT_EQ(dialogos.Mostrados()[0].Tipo, TipoDialogo::Erro);
  EXPECT_EQ(dialogos.Mostrados()[0].Texto,
            QString::fromUtf8("Parâmetro inválido passado para a função Arredondar (QtdeCasasDecimais = 0)"));
}

}  // namespace
