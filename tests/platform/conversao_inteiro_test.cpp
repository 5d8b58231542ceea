/*
 * Checks the integer readers against a table of texts. LerInteiro gives an empty optional for text
 * it cannot read or that falls outside a given range, and TextoParaInteiro throws ErroConversao
 * quoting the text.
 */
#include "platform/conversao_inteiro.h"

#include <gtest/gtest.h>

#include "platform/erro_conversao.h"

namespace {

TEST(ConversaoInteiro, ReadsWhatThePlatformReads) {
  struct Caso {
    const char* texto;
    std::optional<qint64> valor;
  };
  // Leading spaces and a sign are accepted. A tab, a trailing space, a hex prefix or one past the
  // qint64 maximum gives no value.
  const Caso casos[] = {
      {"27", 27},           {"  -5", -5},         {"+7", 7},
      {"9223372036854775807", std::numeric_limits<qint64>::max()},
      {"-9223372036854775808", std::numeric_limits<qint64>::min()},
      {"9223372036854775808", std::nullopt},
      {"", std::nullopt},   {"  ", std::nullopt}, {"-", std::nullopt},
      {"12 ", std::nullopt}, {"1a", std::nullopt}, {"\t3", std::nullopt}, {"0x1F", std::nullopt},
  };
  // Streaming the text into the message names the failing row.
  for (const Caso& c : casos) EXPECT_EQ(LerInteiro(c.texto), c.valor) << c.texto;
}

TEST(ConversaoInteiro, RangeAndError) {
  EXPECT_EQ(LerInteiro("32767", -32768, 32767), 32767);
  EXPECT_EQ(LerInteiro("32768", -32768, 32767), std::nullopt);
  try {
    TextoParaInteiro("A1");
    ADD_FAILURE() << "no error";
  } catch (const ErroConversao& e) {
    EXPECT_STREQ(e.what(), "'A1' is not a valid integer value");
  }
}

}  // namespace
