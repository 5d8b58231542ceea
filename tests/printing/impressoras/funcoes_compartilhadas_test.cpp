/*
 * Tests three shared helpers. RemoverAcentos maps accented Latin letters to plain ones.
 * AvancarBobinaTermica writes a thermal paper feed to a port file and advances the caller's line
 * count. ObterDescricaoTipoVenda builds a sale-kind label from store 2's site descriptions,
 * falling back to fixed labels.
 */
#include "printing/impressoras/funcoes_compartilhadas.h"

#include <QFile>
#include <QTemporaryDir>

#include "support/configuracao_teste.h"
#include "support/dialogos_gravados.h"
#include "support/md_global_teste.h"

namespace {

TEST(PlainLetters, AccentedLettersBecomePlainOthersStay) {
  EXPECT_EQ(RemoverAcentos(QString::fromUtf8("Ação Pão Über")), "Acao Pao Uber");
  EXPECT_EQ(RemoverAcentos(QString::fromUtf8("ÀÁÂÃÄÇÈÉÊËÌÍÎÏÑÒÓÔÕÖÙÚÛÜàáâãäçèéêëìíîïñòóôõöùúûü")),
            "AAAAACEEEEIIIINOOOOOUUUUaaaaaceeeeiiiinooooouuuu");
  // Letters outside the mapped set, such as Å, Æ, Ø, ß, ý and ÿ, pass through unchanged.
  EXPECT_EQ(RemoverAcentos(QString::fromUtf8("ÅÆØßýÿ×÷")), QString::fromUtf8("ÅÆØßýÿ×÷"));
  EXPECT_EQ(RemoverAcentos(""), "");
}

TEST(ThermalPaperFeed, BlankLinesEndingInADotAfterWhatIsOnTheLine) {
  struct Caso {
    int ajusteBobina;
    QByteArray escrito;
    int linhaFinal;
  };
  // A positive feed of n writes n line breaks, each after the first on a line holding one space,
  // then a dot, and adds n to the line count; for example, 3 takes it from 4 to 7. A feed of zero
  // or less writes nothing.
  const Caso casos[] = {
      {-1, "fim", 4},
      {0, "fim", 4},
      {1, "fim\r\n.", 5},
      {3, "fim\r\n \r\n \r\n.", 7},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.ajusteBobina);
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("porta.txt"));
    ArquivoPorta porta;
    porta.Abrir(caminho);
    porta.Escrever(QStringLiteral("fim"));
    int linha = 4;
    AvancarBobinaTermica(porta, linha, c.ajusteBobina);
    porta.Fechar();
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), c.escrito);
    EXPECT_EQ(linha, c.linhaFinal);
  }
}

// Site 8's description is only blanks, and site 9 belongs to store 1, while the fixture works as
// store 2.
const char kTiposVendaSite[] = R"(
insert into CADTIPOVENDA (LOJ_CODIGO, TPV_CODIGO, TPV_DESCRICAOPRODUCAO) values (2, 7, 'IFOOD ');
insert into CADTIPOVENDA (LOJ_CODIGO, TPV_CODIGO, TPV_DESCRICAOPRODUCAO) values (2, 8, '   ');
insert into CADTIPOVENDA (LOJ_CODIGO, TPV_CODIGO, TPV_DESCRICAOPRODUCAO) values (1, 9, 'BALCAO 2');
)";

class SaleTypeLabel : public MDGlobalTeste {
 protected:
  QStringList ScriptsExtras() const override { return {kTiposVendaSite}; }
  void SetUp() override {
    MDGlobalTeste::SetUp();
    md->iLOJ_CODIGO = 2;
  }
};

TEST_F(SaleTypeLabel, SiteDescriptionAsStoredElseTheSaleTypesLabel) {
  // A stored description gets ": " appended after its own trailing space, giving "IFOOD : ". A
  // blank description, or another store's site, falls back to the kind's label.
  EXPECT_EQ(ObterDescricaoTipoVenda(7, 4, 0), "IFOOD : ");
  EXPECT_EQ(ObterDescricaoTipoVenda(8, 4, 0), "CARTAO: ");     // blank description
  EXPECT_EQ(ObterDescricaoTipoVenda(9, 1, 0), "BALCAO: ");     // another store's site
  // Kinds 0 to 5 have fixed labels; kind 6 gets an empty text.
  const char* rotulos[] = {"PRE-VENDA: ", "BALCAO: ", "DELIVERY: ", "MESA: ", "CARTAO: ", "NF MANUAL: ", ""};
  for (qint16 tipo = 0; tipo <= 6; ++tipo) EXPECT_EQ(ObterDescricaoTipoVenda(0, tipo, 0), rotulos[tipo]) << tipo;
}

TEST_F(SaleTypeLabel, NegativeSiteComesFromTheCardConfiguration) {
  configuracao_teste::Definir(*md, {{"CFG_TVSCARTAO", "7"}, {"CFG_TIPOVENDAPDV", "N"}, {"CFG_TIPOVENDAABERTURA", "N"}});
  // A negative site takes the site configured in CFG_TVSCARTAO, here 7.
  EXPECT_EQ(ObterDescricaoTipoVenda(-1, 4, 0), "IFOOD : ");
}

TEST_F(SaleTypeLabel, DatabaseErrorFallsBackToTheFixedLabel) {
  ExecutarNoOutro("drop table CADTIPOVENDA");
  // With the table gone, the lookup error gives kind 3's fixed label.
  EXPECT_EQ(ObterDescricaoTipoVenda(7, 3, 0), "MESA: ");
}

}  // namespace
