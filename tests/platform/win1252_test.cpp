/*
 * Checks the Windows-1252 conversion both ways, byte by byte and for whole texts. This covers the
 * bytes 128 to 159, which differ from Latin-1, and the fallback for code points that have no byte.
 */
#include "platform/win1252.h"

#include <gtest/gtest.h>

TEST(Win1252, EveryByteMakesTheRoundTrip) {
  for (int b = 0; b < 256; ++b) {
    char16_t c = Win1252ParaUnicode(static_cast<unsigned char>(b));
    EXPECT_EQ(UnicodeParaWin1252(c, -1), b) << "byte " << b;
  }
}

TEST(Win1252, KnownCodePoints) {
  struct Caso { char16_t codigo; int byte; };
  const Caso casos[] = {{0x20AC, 128}, {0x0081, 129}, {0x2122, 153}, {0x00E3, 0xE3}, {0x0000, 0}};
  for (const Caso& c : casos) EXPECT_EQ(UnicodeParaWin1252(c.codigo, -1), c.byte);
  // The second argument is the value returned when the code point has no byte.
  EXPECT_EQ(UnicodeParaWin1252(0x0100, 63), 63);
  EXPECT_EQ(UnicodeParaWin1252(0x0080, 7), 7);  // U+0080 has no byte: 128 is the euro sign
}

TEST(Win1252, WholeTexts) {
  const QString texto = QString::fromUtf8("Pão € ™");
  const QByteArray ansi = ParaAnsi(texto);
  EXPECT_EQ(ansi, QByteArray("P\xE3o \x80 \x99"));
  EXPECT_EQ(DeAnsi(ansi), texto);
  EXPECT_EQ(ParaAnsi(QString::fromUtf8("Ā")), QByteArray("?"));
}
