/*
 * Tests how a print request's bytes become a request. The bytes go through
 * TextoRequisicaoImpressao, CamposRequisicaoImpressao and LerRequisicaoImpressao in that order. A
 * table of cases checks the type, date, control, item list, the two flags and the three numbers
 * read from the fields. A second test checks how the field split treats line breaks, and that
 * PegarCampo returns empty outside the list.
 */
#include "service/impressao/requisicao_impressao.h"

#include <gtest/gtest.h>

namespace {

// One case holds the input bytes and every expected field. The numeros entry holds the expected
// values of fields 3 to 5.
struct CasoRequisicao {
  const char* nome;
  const char* bytes;
  const char* tipo;
  const char* data;
  const char* controle;
  const char* itens;
  bool reimpressao;
  bool venda;
  qint16 numeros[3];
};

// Prints only the case name, so a failure report never dumps the raw bytes.
void PrintTo(const CasoRequisicao& caso, std::ostream* os) { *os << caso.nome; }

class LeituraRequisicaoImpressao : public ::testing::TestWithParam<CasoRequisicao> {};

TEST_P(LeituraRequisicaoImpressao, ReadsTheFieldsTheRoadIsHanded) {
  const CasoRequisicao& caso = GetParam();
  // The three steps are chained in their fixed order: bytes to text, text to fields, fields to
  // request.
  const RequisicaoImpressao req =
      LerRequisicaoImpressao(CamposRequisicaoImpressao(TextoRequisicaoImpressao(QByteArray(caso.bytes))));
  EXPECT_EQ(req.Tipo, QString::fromUtf8(caso.tipo));
  EXPECT_EQ(req.Data, QString::fromUtf8(caso.data));
  EXPECT_EQ(req.Controle, QString::fromUtf8(caso.controle));
  EXPECT_EQ(req.Itens, QString::fromUtf8(caso.itens));
  EXPECT_EQ(req.Reimpressao, caso.reimpressao);
  EXPECT_EQ(req.Venda, caso.venda);
  // The message gives the field's position in the pipe-separated line, 3 to 5, rather than the
  // array index.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(req.Numeros[i], caso.numeros[i]) << "number of field " << 3 + i;
}

// Numbers are expected only for type "3" (fields 3 to 5) and type "4" (field 3 alone). Every other
// type, including " 3" and "03", expects zeros. A control that does not fit, or is not a number,
// reads as 0, as does the control of an empty text.
INSTANTIATE_TEST_SUITE_P(
    Requisicoes, LeituraRequisicaoImpressao,
    ::testing::Values(
        CasoRequisicao{"TablePreBillWithClosingBar", "3|2024/03/05|12|7|3|4|\r\n", "3", "2024/03/05", "12", "", false,
                       false, {7, 3, 4}},
        CasoRequisicao{"TablePreBillWithoutClosingBar", "3|2024/03/05|12|7|3|4\r\n", "3", "2024/03/05", "12", "",
                       false, false, {7, 3, 4}},
        CasoRequisicao{"NumbersOutside16BitsReadZero", "3|2024/03/05|12|70000|-5|32767|", "3", "2024/03/05", "12", "",
                       false, false, {0, -5, 32767}},
        CasoRequisicao{"CardPreBill", "4|2024/03/05|30|2|x|", "4", "2024/03/05", "30", "", false, false, {2, 0, 0}},
        CasoRequisicao{"ControlNotANumberReadsZero", "1|2024/03/05|abc|5,6,|N|S|", "1", "2024/03/05", "0", "5,6",
                       false, true, {0, 0, 0}},
        CasoRequisicao{"ControlBeyond32BitsReadsZero", "2|2024/03/05|99999999999|5|N|N|", "2", "2024/03/05", "0", "5",
                       false, false, {0, 0, 0}},
        CasoRequisicao{"ControlWithLeadingBlanks", "6|2024/03/05|  42|5|N|N|", "6", "2024/03/05", "42", "5", false,
                       false, {0, 0, 0}},
        CasoRequisicao{"MissingItemList", "1|2024/03/05|12", "1", "2024/03/05", "12", "", false, false, {0, 0, 0}},
        CasoRequisicao{"OnlyOneTrailingCommaGoes", "1|2024/03/05|12|5,,|N|N|", "1", "2024/03/05", "12", "5,", false,
                       false, {0, 0, 0}},
        CasoRequisicao{"FlagsFromTheFirstCharacterOnly", "2|2024/03/05|12|5|Sim|sim|", "2", "2024/03/05", "12", "5",
                       true, false, {0, 0, 0}},
        CasoRequisicao{"ByteOrderMarkSkipped", "\xEF\xBB\xBF" "2|2024/03/05|15|1,2,|S|N|\r\n", "2", "2024/03/05", "15",
                       "1,2", true, false, {0, 0, 0}},
        CasoRequisicao{"FieldsGoOnOverLineBreaks", "1|2024/03/05|12|5,\r\n6,|N|S|\r\n", "1", "2024/03/05", "12",
                       "5,\r\n6", false, true, {0, 0, 0}},
        CasoRequisicao{"TypeWithBlankIsAnotherType", " 3|2024/03/05|12|7|3|4|", " 3", "2024/03/05", "12", "", false,
                       false, {0, 0, 0}},
        CasoRequisicao{"TypeWithZeroIsAnotherType", "03|2024/03/05|12|7|3|4|", "03", "2024/03/05", "12", "", false,
                       false, {0, 0, 0}},
        CasoRequisicao{"EmptyText", "", "", "", "0", "", false, false, {0, 0, 0}}),
    [](const ::testing::TestParamInfo<CasoRequisicao>& info) { return std::string(info.param.nome); });

// Only the break after the last line is dropped. A second trailing break stays as text of the last
// field, and an inner "\n" comes back as "\r\n". PegarCampo gives "" for an index past the end and
// for a negative one.
TEST(CamposRequisicaoImpressao, OnlyTheBreakAfterTheLastLineGoes) {
  EXPECT_EQ(CamposRequisicaoImpressao("1|a\r\n"), (QStringList{"1", "a"}));
  EXPECT_EQ(CamposRequisicaoImpressao("1|a\n"), (QStringList{"1", "a"}));
  EXPECT_EQ(CamposRequisicaoImpressao("1|a\r\n\r\n"), (QStringList{"1", "a\r\n"}));
  EXPECT_EQ(CamposRequisicaoImpressao("1|a\nb|"), (QStringList{"1", "a\r\nb", ""}));
  EXPECT_EQ(PegarCampo({"1"}, 1), "");
  EXPECT_EQ(PegarCampo({"1"}, -1), "");
}

}  // namespace
