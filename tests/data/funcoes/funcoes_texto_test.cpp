/*
 * Tests the text helpers as functions of QString and ANSI QByteArray: padding and cutting, blank
 * checks, tokens and replacement, centring and alignment in fixed columns, and the quantity mask
 * built from the configured decimal places. They also cover time differences in seconds, the
 * key-subtracting descrambler and the replacement of special characters. Only MascaraQuantidade
 * reads shared state, and its fixture restores that state after each test.
 */
#include "data/funcoes/funcoes_texto.h"

#include "data/funcoes/casas_decimais.h"
#include "platform/erro_conversao.h"
#include "platform/regional.h"
#include "platform/win1252.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Builds a QString from UTF-8 so that non-ASCII expectations read as written.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

TEST(FuncoesTexto, ReplicarDireitaZerosEsquerda) {
  // A count of zero or below, or an empty pattern, gives an empty string.
  EXPECT_EQ(Replicar("ab", 3), "ababab");
  EXPECT_EQ(Replicar("-", 1), "-");
  EXPECT_EQ(Replicar("ab", 0), "");
  EXPECT_EQ(Replicar("ab", -2), "");
  EXPECT_EQ(Replicar("", 5), "");

  // A count above the length gives the whole text, and zero or below gives an empty one.
  EXPECT_EQ(Direita("abcdef", 2), "ef");
  EXPECT_EQ(Direita("abcdef", 6), "abcdef");
  EXPECT_EQ(Direita("abcdef", 10), "abcdef");
  EXPECT_EQ(Direita("abcdef", 0), "");
  EXPECT_EQ(Direita("abcdef", -1), "");

  // ZerosEsquerda never cuts a longer text, and a negative width leaves the text as it is.
  EXPECT_EQ(ZerosEsquerda("7", 3), "007");
  EXPECT_EQ(ZerosEsquerda("1234", 3), "1234");
  EXPECT_EQ(ZerosEsquerda("123", 3), "123");
  EXPECT_EQ(ZerosEsquerda("", 2), "00");
  EXPECT_EQ(ZerosEsquerda("12", -1), "12");
}

TEST(FuncoesTexto, EstaVazioTrimsBlanksAndControlCharacters) {
  // Blank means nothing is left after trimming blanks and control characters such as NUL, 0x01 and
  // 0x1F. The no-break space U+00A0 counts as content.
  for (const QString& vazio : {QString(), QString(" "), QString("\t\r\n  "), QString(QChar(0)), QString("\x01\x1F")})
    EXPECT_TRUE(EstaVazio(vazio)) << vazio.toStdString();
  for (const QString& cheio : {QString("a"), QString(" a "), QString("\t0\n"), U("\u00A0")})
    EXPECT_FALSE(EstaVazio(cheio)) << cheio.toStdString();
  EXPECT_EQ(Aparar(QString("\x02 a b \r\n")), "a b");
}

TEST(FuncoesTexto, ExtrairToken) {
  struct Caso {
    const char* texto;
    const char* separador;
    const char* esperado;
  };
  // The result is the text before the first separator, or the whole text when the separator is
  // absent. It is empty for an empty separator or a leading one, and a separator of several
  // characters must match in full.
  const Caso casos[] = {
      {"27,69", ",", "27"}, {"27", ",", "27"},     {"27,69", "", ""},      {",69", ",", ""},
      {"1,2,3", ",", "1"},  {"a::b::c", "::", "a"}, {"a:b", "::", "a:b"}, {"", ",", ""},
  };
  for (const Caso& c : casos) EXPECT_EQ(ExtrairToken(c.texto, c.separador), c.esperado) << c.texto;

  const QString entrada = "27,69";
  // The argument is left unchanged.
  ExtrairToken(entrada, ",");
  EXPECT_EQ(entrada, "27,69");
}

TEST(FuncoesTexto, SubstituirTexto) {
  struct Caso {
    const char* texto;
    const char* antigo;
    const char* novo;
    const char* esperado;
  };
  const Caso casos[] = {
      {"a,b,c", ",", ".", "a.b.c"},
      {"aba", "a", "aa", "aabaa"},  // the inserted text is not searched again
      {"aaa", "aa", "b", "ba"},     // leftmost first, no overlaps
      {"Aba", "a", "x", "Abx"},     // case-sensitive
      {"a,b,c", ",", "", "abc"},
      {"abc", "", "x", "abc"},
      {"abc", "z", "x", "abc"},
      {"", "a", "b", ""},
      {"'O''Brien'", "'", "''", "''O''''Brien''"},
  };
  for (const Caso& c : casos) EXPECT_EQ(SubstituirTexto(c.texto, c.antigo, c.novo), c.esperado) << c.texto;
}

TEST(FuncoesTexto, Centralizar) {
  // Only left padding of (width − length) / 2, rounded down, is added: 8 − 3 and 7 − 2 both give 2
  // blanks. A text longer than the width gives an empty string, and one of exactly the width comes
  // back unchanged.
  EXPECT_EQ(Centralizar("ABC", 8), "  ABC");
  EXPECT_EQ(Centralizar("ABCDEFGHI", 8), "");
  EXPECT_EQ(Centralizar("ABCDEFGH", 8), "ABCDEFGH");
  EXPECT_EQ(Centralizar("AB", 7), "  AB");
  EXPECT_EQ(Centralizar("", 4), "  ");
  EXPECT_EQ(Centralizar("A", 0), "");
}

TEST(FuncoesTexto, AlinharTexto) {
  struct Caso {
    const char* texto;
    char alinhamento;
    int largura;
    bool truncar;
    const char* esperado;
  };
  // The letters d, e and c, in either case, choose right, left and centre, and any other letter
  // returns the text trimmed and unpadded. Centring 3 characters in 6 puts 1 blank left and 2
  // right. With truncar, the raw text is cut first, blanks included (" ABCDEFG " becomes " ABC").
  // A width of zero or below gives an empty string.
  const Caso casos[] = {
      {"ABC", 'd', 6, false, "   ABC"},
      {"ABC", 'D', 6, true, "   ABC"},
      {"ABC", 'E', 6, false, "ABC   "},
      {"ABC", 'e', 6, false, "ABC   "},
      {"ABC", 'C', 6, false, " ABC  "},  // the odd blank goes to the right
      {"ABC", 'c', 7, false, "  ABC  "},
      {"ABC", 'X', 6, false, "ABC"},
      {"ABC", '1', 6, true, "ABC"},
      {" ABCDEFG ", 'E', 4, true, " ABC"},
      {" ABCDEFG ", 'E', 4, false, "ABCDEFG"},   // longer than the column
      {" ABC ", 'D', 5, false, "ABC"},           // exactly the width: trimmed
      {" ABC ", 'D', 5, true, " ABC "},
      {"ABC", 'D', 0, true, ""},
      {"ABC", 'D', -3, true, ""},
      {"", 'E', 3, true, "   "},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(AlinharTexto(c.texto, QChar(c.alinhamento), c.largura, c.truncar), c.esperado)
        << "'" << c.texto << "' " << c.alinhamento << c.largura << c.truncar;
}

// MascaraQuantidade reads the configured decimals; each test puts back what it found.
class MascaraQuantidadeTest : public ::testing::Test {
 protected:
  void TearDown() override { DefinirQuantidadeCasasDecimais(casasAntes_); }
  // Read when the fixture is built, before the test changes it.
  int casasAntes_ = QuantidadeCasasDecimais();
};

TEST_F(MascaraQuantidadeTest, MaskByConfiguredDecimals) {
  const struct {
    int casas;
    const char* mascara;
  } casos[] = {{0, "######0.###"}, {-1, "######0.###"}, {1, "######0.0"}, {2, "######0.00"}, {3, "######0.000"}};
  for (const auto& c : casos) {
    DefinirQuantidadeCasasDecimais(c.casas);
    EXPECT_EQ(MascaraQuantidade(), c.mascara) << c.casas;
  }
}

TEST_F(MascaraQuantidadeTest, FormatsQuantitiesWithTheDecimalComma) {
  DefinirQuantidadeCasasDecimais(0);
  // With zero decimals, trailing zeros vanish and 0.3333 is cut to three places. With three
  // decimals, 2.0 keeps "2,000".
  EXPECT_EQ(FormatarNumero(MascaraQuantidade(), 2.5), "2,5");
  EXPECT_EQ(FormatarNumero(MascaraQuantidade(), 2.0), "2");
  EXPECT_EQ(FormatarNumero(MascaraQuantidade(), 0.3333), "0,333");
  EXPECT_EQ(FormatarNumero(MascaraQuantidade(), 12345678.0), "12345678");  // no thousands separator
  DefinirQuantidadeCasasDecimais(3);
  EXPECT_EQ(FormatarNumero(MascaraQuantidade(), 2.0), "2,000");
  EXPECT_EQ(FormatarNumero(MascaraQuantidade(), Moeda::DeEscalado(15000)), "1,500");
}

TEST(FuncoesTexto, DiferencaSegundos) {
  struct Caso {
    const char* inicial;
    const char* fim;
    int segundos;
  };
  // Across midnight the result is (86399 − start) + end. For 23:59:50 to 00:00:10 that is 9 + 10 =
  // 19. For 08:00:00 to 07:59:59 it is 57599 + 28799 = 86398.
  const Caso casos[] = {
      {"10:00:00", "10:01:05", 65},
      {"23:59:50", "00:00:10", 19},  // across midnight the day ends at 23:59:59
      {"12:34:56", "12:34:56", 0},
      {"00:00:00", "23:59:59", 86399},
      {"23:59:59", "00:00:00", 0},
      {"08:00:00", "07:59:59", 86398},
  };
  for (const Caso& c : casos) EXPECT_EQ(DiferencaSegundos(c.inicial, c.fim), c.segundos) << c.inicial;
}

TEST(FuncoesTexto, DiferencaSegundosRejectsWhatIsNoTime) {
  for (const char* errada : {"", "25:00:00", "10:61:00", "dez horas", "10-00-00"}) {
    EXPECT_THROW(DiferencaSegundos(errada, "10:00:00"), ErroConversao) << errada;
    EXPECT_THROW(DiferencaSegundos("10:00:00", errada), ErroConversao) << errada;
  }
  try {
    DiferencaSegundos("10:00:00", "25:00:00");
    FAIL();
  } catch (const std::runtime_error& erro) {
    // The error is catchable as std::runtime_error, and its message quotes the faulty text.
    EXPECT_NE(std::string(erro.what()).find("'25:00:00'"), std::string::npos) << erro.what();
  }
}

TEST(FuncoesTexto, DescriptografarSubtractsTheCyclingKey) {
  struct Caso {
    QString texto;
    QString chave;
    QString esperado;
  };
  // Each character is mapped to its Windows-1252 byte. The key byte at the same position modulo
  // the key length is subtracted modulo 256, and the result is mapped back.
  const Caso casos[] = {
      {"BCD", "\x01", "ABC"},                // one key character: the same byte off every character
      {"BCD", "\x01\x01\x01\x05\x07", "ABC"},  // a longer key: only its first characters
      {"BBBBB", "\x01\x02", "A@A@A"},        // the key cycles
      {"\x0A", "\x14", U("\u00F6")},          // 10 - 20 wraps to 246
      {"A", "A", QString(QChar(0))},          // 0 gives the character of code 0
      {U("\u00E1"), "a", U("\u20AC")},        // 225 - 97 = 128, the euro sign
      {U("\u20AC"), "\x01", "\x7F"},
      {"", "", ""},
      {"", "abc", ""},
  };
  for (const Caso& c : casos) {
    const QString resultado = Descriptografar(c.texto, c.chave);
    EXPECT_EQ(resultado, c.esperado) << c.texto.toStdString();
    EXPECT_EQ(resultado.size(), c.texto.size());
  }
  // An empty key throws instead of dividing by a zero length.
  EXPECT_THROW(Descriptografar("abc", ""), std::invalid_argument);
}

TEST(FuncoesTexto, DescriptografarUndoesTheScrambling) {
  const QString chave = "QuorinMobileChave2024!#";  // 23 characters, like the installation's key
  const QString sql = U("UPDATE VENDA SET VEN_OBS = 'Pão, açúcar € 100%' WHERE VEN_CONTROLE = 12345");
  QString embaralhado;
  // Scrambles the opposite way, adding the key byte modulo 256 in Windows-1252, so the test checks
  // a round trip through accents, € and %.
  for (qsizetype i = 0; i < sql.size(); ++i) {
    const int t = UnicodeParaWin1252(sql[i].unicode(), -1);
    const int c = UnicodeParaWin1252(chave[i % chave.size()].unicode(), -1);
    embaralhado += QChar(Win1252ParaUnicode(static_cast<unsigned char>((t + c) % 256)));
  }
  EXPECT_EQ(Descriptografar(embaralhado, chave), sql);
}

// Turns a UTF-8 literal into the ANSI bytes the function takes.
QByteArray Ansi(const char* utf8) { return ParaAnsi(QString::fromUtf8(utf8)); }

TEST(FuncoesTexto, RemoverCaracteresEspeciaisWordsAndFlags) {
  const QByteArray texto = Ansi("Pão & Açúcar");
  // Accents are removed in every mode. Whether & survives depends only on manterPontuacao.
  EXPECT_EQ(RemoverCaracteresEspeciais(texto, false, false), "Pao   Acucar");
  EXPECT_EQ(RemoverCaracteresEspeciais(texto, true, true), "Pao & Acucar");
  EXPECT_EQ(RemoverCaracteresEspeciais(texto, true, false), "Pao   Acucar");
  EXPECT_EQ(RemoverCaracteresEspeciais(texto, false, true), "Pao & Acucar");
}

TEST(FuncoesTexto, RemoverCaracteresEspeciaisByteClasses) {
  struct Caso {
    QByteArray texto;
    bool todosPorEspaco;
    bool manterPontuacao;
    QByteArray esperado;
  };
  const QByteArray pontuacao = "!\"#$%&()*+,-./:;<>@[]_`{}";
  const QByteArray acentuadas = Ansi("áéíóúàèìòùâêîôûäëïöüãõñçÁÉÍÓÚÀÈÌÒÙÂÊÎÔÛÄËÏÖÜÃÕÑÇ");
  const QByteArray simbolosAltos = Ansi("’§ª®²³´¹º×");
  const Caso casos[] = {
      {"Az09", true, false, "Az09"},
      {acentuadas, false, false, "aeiouaeiouaeiouaeiouaoncAEIOUAEIOUAEIOUAEIOUAONC"},
      {acentuadas, true, true, "aeiouaeiouaeiouaeiouaoncAEIOUAEIOUAEIOUAEIOUAONC"},
      {pontuacao, false, true, pontuacao},
      {pontuacao, true, true, pontuacao},
      {pontuacao, false, false, "! #$% ()  ,-. :   @[]_ {}"},
      {pontuacao, true, false, QByteArray(pontuacao.size(), ' ')},
      {"a b'c", false, true, "a b c"},       // the apostrophe is no kept punctuation
      {"a b'c", true, true, "a b c"},
      {"\\|?~^=", false, false, "  ?~^="},
      {"\\|?~^=", false, true, "  ?~^="},
      {"\\|?~^=", true, true, "      "},
      {simbolosAltos, false, false, QByteArray(simbolosAltos.size(), ' ')},
      {Ansi("€ÿý¿"), false, false, Ansi("€ÿý¿")},
      {Ansi("€ÿý¿"), true, false, "    "},
      {QByteArray("a\tb\0c", 5), false, false, QByteArray("a\tb\0c", 5)},
      {QByteArray("a\tb\0c", 5), true, true, "a b c"},
      {"", true, true, ""},
  };
  for (const Caso& c : casos) {
    const QByteArray resultado = RemoverCaracteresEspeciais(c.texto, c.todosPorEspaco, c.manterPontuacao);
    EXPECT_EQ(resultado, c.esperado) << c.texto.toHex().toStdString() << " " << c.todosPorEspaco
                                     << c.manterPontuacao;
  }
}

}  // namespace
