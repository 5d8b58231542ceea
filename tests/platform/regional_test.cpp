/*
 * Checks regional formatting and parsing: numbers written through masks, dates and times written
 * through patterns, and times and short dates read back from text. The free functions are tested
 * against the installation's settings (decimal comma, thousands point, '/' and ':'). A separately
 * built TConfiguracaoRegional with changed separators shows that the characters in a mask or
 * pattern only mark places, and the settings choose the characters that are printed. The number
 * tests are table-driven and stream the mask and value on failure, so the failing row can be
 * identified.
 */
#include "platform/regional.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// One row of a number table: the mask, the value as a double, and the exact text it must produce.
struct CasoNumero {
  const char* mascara;
  double valor;
  const char* esperado;
};

// The installation's settings: decimal comma, thousands point.
TEST(FormatarNumero, MasksWithTheMachinesSeparators) {
  // In a mask, ',' marks grouping and '.' the decimal point, whatever the output uses. '0' is a
  // digit that is always written and '#' one written only when needed. So 1234.5 through
  // "###,##0.00" gives "1.234,50", and 0.0004 through "######0.###" rounds to zero in every shown
  // decimal, which leaves just "0".
  const CasoNumero casos[] = {
      {"###,##0.00", 1234.5, "1.234,50"},
      {"###,##0.00", 0, "0,00"},
      {"###,##0.00", 999.999, "1.000,00"},          // rounding carries into a new group
      {"###,##0.00", 1234567.891, "1.234.567,89"},  // more digits than places: written whole
      {"###,###,##0.00", 12.3, "12,30"},
      {"###,##0.00", -1234.5, "-1.234,50"},
      {"###0.00", 1234.5, "1234,50"},
      {"##0.00", 12345.678, "12345,68"},
      {"##0.00", 0.5, "0,50"},
      {"0.000", 2, "2,000"},
      {"######0.###", 2.5, "2,5"},
      {"######0.###", 2, "2"},                      // no shown decimals: no separator either
      {"######0.###", 0.0004, "0"},
      {"######0.###", 1.23456, "1,235"},
      {"######0.00", 2, "2,00"},
      {"0", 2.5, "3"},
      {"0", -2.5, "-3"},                            // half away from zero
      {"00000", 42, "00042"},
      {"#.##", 0.5, ",5"},                          // no required integer digit
      {"0.0#", 1.5, "1,5"},
      {"0.0#", 1.456, "1,46"},
  };
  // EXPECT_EQ carries on through the whole table, and the streamed mask and value identify each
  // failing row.
  for (const CasoNumero& c : casos)
    EXPECT_EQ(FormatarNumero(QString::fromLatin1(c.mascara), c.valor), QString::fromLatin1(c.esperado))
        << c.mascara << " " << c.valor;
}

// 2.675 and 1.005 are held as doubles just below the half, so rounding their exact binary values
// would give 2,67 and 1,00, where the table expects 2,68 and 1,01. 0.125 is exact and rounds away
// to 0,13. 0.1 + 0.2 and 1.15 * 3 carry small binary errors that must not show.
TEST(FormatarNumero, RoundsTheDecimalValueHalfAwayFromZero) {
  // These halves are not exact in binary: the value as written decides, not its binary neighbour.
  const CasoNumero casos[] = {
      {"0.00", 2.675, "2,68"}, {"0.00", 1.005, "1,01"}, {"0.00", 0.125, "0,13"},
      {"0.00", -2.675, "-2,68"}, {"0.0", 0.05, "0,1"}, {"0.00", 0.1 + 0.2, "0,30"},
      {"0.00", 1.15 * 3, "3,45"},
  };
  for (const CasoNumero& c : casos)
    EXPECT_EQ(FormatarNumero(QString::fromLatin1(c.mascara), c.valor), QString::fromLatin1(c.esperado))
        << c.mascara << " " << c.valor;
}

// The sign is decided after rounding: -0.001 and -0.0 both print as 0,00. Moeda::DeEscalado takes
// ten-thousandths, so -49 is -0.0049 and rounds to zero without a sign, while -50 is -0.005, a
// half that goes away from zero to -0,01.
TEST(FormatarNumero, NoMinusSignWhenEveryShownDigitIsZero) {
  EXPECT_EQ(FormatarNumero("0.00", -0.001), "0,00");
  EXPECT_EQ(FormatarNumero("0.00", -0.0), "0,00");
  EXPECT_EQ(FormatarNumero("0.00", Moeda::DeEscalado(-49)), "0,00");
  EXPECT_EQ(FormatarNumero("0.00", Moeda::DeEscalado(-50)), "-0,01");
}

TEST(FormatarNumero, ExactFourDecimalValues) {
  struct Caso {
    const char* mascara;
    qint64 vezes10000;
    const char* esperado;
  };
  const Caso casos[] = {
      {"###,##0.00", 12345000, "1.234,50"},
      {"###,##0.00", 50, "0,01"},        // 0.005 rounds up
      {"###,##0.00", 49, "0,00"},
      {"###,##0.00", -10050, "-1,01"},
      {"0.0000", 1, "0,0001"},
      {"0.00000", 1, "0,00010"},
      {"0", 5000, "1"},
      {"###,##0.00", 9223372036854775807LL, "922.337.203.685.477,58"},
      {"###,##0.00", std::numeric_limits<qint64>::min(), "-922.337.203.685.477,58"},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(FormatarNumero(QString::fromLatin1(c.mascara), Moeda::DeEscalado(c.vezes10000)),
              QString::fromLatin1(c.esperado))
        << c.mascara << " " << c.vezes10000;
}

// Text outside the digit marks, such as "R$ " or " kg", is copied as it is. 1.25 is exact in
// binary, so with one place it is a true half and becomes 1,3. 1e20 is written with every integer
// digit, 1e-300 prints as 0,00, and NaN and negative infinity bypass the mask as NAN and -INF.
TEST(FormatarNumero, LiteralsAroundTheNumberAndOddValues) {
  EXPECT_EQ(FormatarNumero("R$ ###,##0.00", 1500.0), "R$ 1.500,00");
  EXPECT_EQ(FormatarNumero("0.0 kg", 1.25), "1,3 kg");
  EXPECT_EQ(FormatarNumero("0.00", 1e20), "100000000000000000000,00");
  EXPECT_EQ(FormatarNumero("0.00", 1e-300), "0,00");
  EXPECT_EQ(FormatarNumero("0.00", std::numeric_limits<double>::quiet_NaN()), "NAN");
  EXPECT_EQ(FormatarNumero("0.00", -std::numeric_limits<double>::infinity()), "-INF");
}

// Only the separators of this object change, and the masks stay the same: ',' in a mask still
// means grouping and '.' the decimal point. 15000 ten-thousandths is 1.5, and the '###' decimals
// drop its trailing zeros.
TEST(FormatarNumero, OtherSeparatorsComeFromTheSettings) {
  TConfiguracaoRegional americano;
  americano.SeparadorDecimal = u'.';
  americano.SeparadorMilhar = u',';
  EXPECT_EQ(americano.FormatarNumero("###,##0.00", 1234567.5), "1,234,567.50");
  EXPECT_EQ(americano.FormatarNumero("######0.###", Moeda::DeEscalado(15000)), "1.5");
}

// These are the settings that the earlier expected texts were written for. The short date format
// uses "mm" for the month and the long time format uses "nn" for minutes.
TEST(ConfiguracaoRegional, InstallationDefaults) {
  const TConfiguracaoRegional& r = ConfiguracaoRegional();
  EXPECT_EQ(r.SeparadorDecimal, u',');
  EXPECT_EQ(r.SeparadorMilhar, u'.');
  EXPECT_EQ(r.SeparadorData, u'/');
  EXPECT_EQ(r.SeparadorHora, u':');
  EXPECT_EQ(r.FormatoDataCurta, "dd/mm/yyyy");
  EXPECT_EQ(r.FormatoHoraLonga, "hh:nn:ss");
}

// Every field of this moment differs (day 5, month 3, hour 7, minute 8, second 9, 45 ms), so the
// output of each token can be told apart. "mm" is the month unless it follows "hh", in which case
// it means minutes: in "mm hh mm" the first gives 03 and the second 08. "nn" always means minutes,
// "zzz" gives the milliseconds padded to 045, tokens match in either case, and other characters
// pass through.
TEST(FormatarDataHora, Patterns) {
  const QDateTime momento(QDate(2024, 3, 5), QTime(7, 8, 9, 45));
  struct Caso {
    const char* padrao;
    const char* esperado;
  };
  const Caso casos[] = {
      {"dd/mm/yyyy", "05/03/2024"},
      {"hh:nn:ss", "07:08:09"},
      {"dd/mm/yyyy hh:mm:ss", "05/03/2024 07:08:09"},  // mm after hh: minutes
      {"hh:nn:ss.zzz", "07:08:09.045"},
      {"yyyy-mm-dd", "2024-03-05"},
      {"yyyy/mm/dd", "2024/03/05"},
      {"hhmm", "0708"},
      {"mm hh mm", "03 07 08"},
      {"DD/MM/YYYY HH:NN", "05/03/2024 07:08"},
      {"yy", "24"},
      {"log_x", "log_x"},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(FormatarDataHora(QString::fromLatin1(c.padrao), momento), QString::fromLatin1(c.esperado))
        << c.padrao;
}

// '/' and ':' in a pattern stand for the settings' date and time separators, so with '-' and '.'
// the pattern "dd/mm/yyyy hh:nn" gives 31-12-2024 23.59.
TEST(FormatarDataHora, SeparatorsComeFromTheSettings) {
  TConfiguracaoRegional outro;
  outro.SeparadorData = u'-';
  outro.SeparadorHora = u'.';
  EXPECT_EQ(outro.FormatarDataHora("dd/mm/yyyy hh:nn", QDateTime(QDate(2024, 12, 31), QTime(23, 59))),
            "31-12-2024 23.59");
}

// Seconds are optional and surrounding spaces are ignored. A bare hour, a fourth field, a signed
// or non-decimal field, or a value out of range (hour 24, minute or second 60, a three-digit hour)
// is refused. Expected values are seconds since midnight: 10:01:05 is 36000 + 60 + 5 = 36065, and
// 7:5:3 is 25200 + 300 + 3 = 25503.
TEST(LerHora, ValidAndInvalidTimes) {
  struct Caso {
    const char* texto;
    bool valida;
    int segundos;
  };
  const Caso casos[] = {
      {"10:01:05", true, 36065}, {"00:00:00", true, 0},   {"23:59:59", true, 86399},
      {"7:5:3", true, 25503},    {" 10:00 ", true, 36000}, {"24:00:00", false, 0},
      {"10:60:00", false, 0},    {"10:00:60", false, 0},  {"", false, 0},
      {"abc", false, 0},         {"10", false, 0},        {"10:00:00:00", false, 0},
      {"10:-1:00", false, 0},    {"10:00:0x", false, 0},  {"100:00:00", false, 0},
  };
  for (const Caso& c : casos) {
    QTime hora;
    // ASSERT_EQ ends the test at the first wrong verdict, so the time is compared only after the
    // read agreed on validity.
    ASSERT_EQ(ConfiguracaoRegional().LerHora(QString::fromLatin1(c.texto), hora), c.valida) << c.texto;
    if (c.valida) {
      EXPECT_EQ(hora.msecsSinceStartOfDay() / 1000, c.segundos) << c.texto;
    }
  }
}

// Only day/month/year with the date separator and a four-digit year is read, and leading zeros may
// be left out. Impossible dates, year-first order, another separator and a two-digit year all
// fail.
TEST(LerData, ShortDateOrderIsDayMonthYear) {
  QDate data;
  ASSERT_TRUE(ConfiguracaoRegional().LerData("05/03/2024", data));
  EXPECT_EQ(data, QDate(2024, 3, 5));
  ASSERT_TRUE(ConfiguracaoRegional().LerData("5/3/2024", data));
  EXPECT_EQ(data, QDate(2024, 3, 5));
  for (const char* errada : {"31/02/2024", "2024/03/05", "05/13/2024", "05-03-2024", "05/03/24", ""})
    EXPECT_FALSE(ConfiguracaoRegional().LerData(QString::fromLatin1(errada), data)) << errada;
  EXPECT_EQ(data, QDate(2024, 3, 5));  // a failed read leaves the date alone
}

}  // namespace
