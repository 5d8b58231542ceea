/*
 * Tests three shared printing helpers: Arredondar with each rounding mode, RemoverAcentos and
 * ObterDescricaoTipoVenda. Rounding reads its mode from the global MD, which the fixture points at
 * a local TMD, and takes its cases as values scaled by ten thousand. The sale-type label tests use
 * store 2's site rows, the card configuration for a negative site and the fixed label when the
 * lookup fails.
 */
#include "printing/funcoes_compartilhadas.h"

#include "support/configuracao_teste.h"
#include "support/dialogos_gravados.h"
#include "support/md_global_teste.h"

namespace {

struct CasoArredondar {
  int casas;
  bool forcar;
  int modo;
  qint64 valor;     // x 10^4
  double esperado;
};

// Arredondar reads the ECF rounding mode through the global MD, so each case points MD at its own
// TMD and clears it afterwards.
class Rounding : public ::testing::TestWithParam<CasoArredondar> {
 protected:
  void SetUp() override { MD = &md; }
  void TearDown() override { MD = nullptr; }
  TMD md;
};

TEST_P(Rounding, WorksOnTheFirstDroppedDigit) {
  const CasoArredondar c = GetParam();
  md.dDadosECF.ECF_ARREDONDAMENTO = static_cast<qint16>(c.modo);
  // The scaled value is turned back into money, e.g. 10050 into 1,0050.
  EXPECT_DOUBLE_EQ(Arredondar(c.casas, c.forcar, Moeda::DeEscalado(c.valor)), c.esperado);
}

// Mode 1 rounds 1,0050 up to 1,01, mode 0 truncates unless forcar is set, and mode 2 takes a 5 to
// the even digit (1,00 and 1,02). A positive count of decimals acts like the negative one (2,3449
// gives 2,34). Four or five decimals keep 1,2345 as it is.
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
                      CasoArredondar{-2, false, 1, 70000, 7.0}, CasoArredondar{-2, false, 1, 0, 0.0}));

// Zero decimals is rejected with an error dialog, and the value comes back unrounded.
TEST(RoundingArguments, ZeroDecimalsShowsTheErrorAndKeepsTheValue) {
  DialogosGravados dialogos;
  EXPECT_DOUBLE_EQ(Arredondar(0, false, Moeda::DeEscalado(10055)), 1.0055);
  ASSERT_EQ(dialogos.Mostrados().size(), 1u);
  EXPECT_FALSE(dialogos.Mostrados()[0].Pergunta);  // not waited for
  EXPECT_EQ(dialogos.Mostrados()[0].Tipo, TipoDialogo::Erro);
  EXPECT_EQ(dialogos.Mostrados()[0].Texto,
            QString::fromUtf8("Parâmetro inválido passado para a função Arredondar (QtdeCasasDecimais = 0)"));
}

// Only the listed accented Latin letters lose their marks; letters such as Å, Æ, Ø, ß, ý and ÿ and
// the signs × and ÷ are kept.
TEST(PlainLetters, AccentedLettersBecomePlainOthersStay) {
  EXPECT_EQ(RemoverAcentos(QString::fromUtf8("Ação Pão Über")), "Acao Pao Uber");
  EXPECT_EQ(RemoverAcentos(QString::fromUtf8("ÀÁÂÃÄÇÈÉÊËÌÍÎÏÑÒÓÔÕÖÙÚÛÜàáâãäçèéêëìíîïñòóôõöùúûü")),
            "AAAAACEEEEIIIINOOOOOUUUUaaaaaceeeeiiiinooooouuuu");
  EXPECT_EQ(RemoverAcentos(QString::fromUtf8("ÅÆØßýÿ×÷")), QString::fromUtf8("ÅÆØßýÿ×÷"));
  EXPECT_EQ(RemoverAcentos(""), "");
}

// Store 2's site 8 has an all-blank description, and site 9 belongs to store 1.
const char kTiposVenda[] = R"(
insert into CADTIPOVENDA (LOJ_CODIGO, TPV_CODIGO, TPV_DESCRICAOPRODUCAO) values (2, 7, 'IFOOD ');
insert into CADTIPOVENDA (LOJ_CODIGO, TPV_CODIGO, TPV_DESCRICAOPRODUCAO) values (2, 8, '   ');
insert into CADTIPOVENDA (LOJ_CODIGO, TPV_CODIGO, TPV_DESCRICAOPRODUCAO) values (1, 9, 'BALCAO 2');
)";

class SaleTypeLabel : public MDGlobalTeste {
 protected:
  QStringList ScriptsExtras() const override { return {kTiposVenda}; }
  void SetUp() override {
    MDGlobalTeste::SetUp();
    md->iLOJ_CODIGO = 2;
  }
};

TEST_F(SaleTypeLabel, SiteDescriptionAsStoredElseTheSaleTypesLabel) {
  // The description keeps its trailing space before ": ".
  EXPECT_EQ(ObterDescricaoTipoVenda(7, 4, 0), "IFOOD : ");
  EXPECT_EQ(ObterDescricaoTipoVenda(8, 4, 0), "CARTAO: ");     // blank description
  EXPECT_EQ(ObterDescricaoTipoVenda(9, 1, 0), "BALCAO: ");     // another store's site
  const char* rotulos[] = {"PRE-VENDA: ", "BALCAO: ", "DELIVERY: ", "MESA: ", "CARTAO: ", "NF MANUAL: ", ""};
  // Kinds 0 to 5 have fixed labels followed by a space; kind 6 gives an empty label.
  for (qint16 tipo = 0; tipo <= 6; ++tipo) EXPECT_EQ(ObterDescricaoTipoVenda(0, tipo, 0), rotulos[tipo]) << tipo;
}

TEST_F(SaleTypeLabel, NegativeSiteComesFromTheCardConfiguration) {
  // Site -1 takes the site from CFG_TVSCARTAO, here 7.
  configuracao_teste::Definir(*md, {{"CFG_TVSCARTAO", "7"}, {"CFG_TIPOVENDAPDV", "N"}, {"CFG_TIPOVENDAABERTURA", "N"}});
  EXPECT_EQ(ObterDescricaoTipoVenda(-1, 4, 0), "IFOOD : ");
}

TEST_F(SaleTypeLabel, DatabaseErrorFallsBackToTheFixedLabel) {
  ExecutarNoOutro("drop table CADTIPOVENDA");
  // A failed lookup falls back to the label for kind 3.
  EXPECT_EQ(ObterDescricaoTipoVenda(7, 3, 0), "MESA: ");
}

}  // namespace
