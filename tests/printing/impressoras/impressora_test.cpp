/*
 * Tests ConverterComandos, which turns a stored comma-separated list of decimal codes into the
 * characters sent to the printer. Malformed pieces raise ErroConversao.
 */
#include "printing/impressoras/impressora.h"

#include <gtest/gtest.h>

#include "platform/erro_conversao.h"
#include "platform/win1252.h"

TEST(ConverterComandos, StoredCodesBecomeTheirCharacters) {
  // Each code becomes its value modulo 256, so 283 gives 27 and -1 gives 255. A trailing comma and
  // spaces before a number are allowed.
  const std::pair<QString, QByteArray> casos[] = {
      {"27,69", "\x1b" "E"},
      {"27,69,", "\x1b" "E"},
      {"", ""},
      {"283", "\x1b"},
      {" 27, 100,3", "\x1b" "d\x03"},
      {"0", QByteArray(1, '\0')},
      {"-1", "\xFF"},
      {"128,129,157,255", "\x80\x81\x9D\xFF"},  // every code reaches the printer as that byte
  };
  for (const auto& [codigos, bytes] : casos) {
    SCOPED_TRACE(codigos.toStdString());
    EXPECT_EQ(ParaAnsi(ConverterComandos(codigos)), bytes);
  }
}

TEST(ConverterComandos, PiecesThatAreNoWholeNumberRaise) {
  // Empty pieces, a space before a comma or at the end, letters, decimals and numbers too large
  // for an integer all raise.
  for (const QString& codigos : {QStringLiteral("27,,69"), QStringLiteral(",27"), QStringLiteral("  "),
                                 QStringLiteral("27, "), QStringLiteral("27,E"), QStringLiteral("27 ,69"),
                                 QStringLiteral("1.5"), QStringLiteral("99999999999")}) {
    SCOPED_TRACE(codigos.toStdString());
    EXPECT_THROW(ConverterComandos(codigos), ErroConversao);
  }
}
