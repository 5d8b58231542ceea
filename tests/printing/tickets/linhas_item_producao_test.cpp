/*
 * Tests how TLinhasItemProducao::Compor turns one grouped item row into printed lines. It covers
 * the quantity column, product and level text, combination fractions, composition and observation
 * rows, nesting indentation and the production/waiting blocks, and also covers QuebrarDescricao's
 * wrapping at 24 columns. Compor keeps state between calls on the same object (current depth,
 * which blocks were printed), so the expected lines depend on the order of the calls. Composition
 * operation texts come from the injected Composicao function rather than a database.
 */
#include "printing/tickets/linhas_item_producao.h"

#include <gtest/gtest.h>

#include "data/funcoes/casas_decimais.h"
#include "printing/tickets/quebrar_descricao.h"

namespace {

// A dash line as wide as the 24-column ticket, used by the waiting-mode blocks.
const QString kTracos(24, u'-');

// Only operation 7 has a text; any other code gets an empty one, so such parts fall back to their
// kind letter (see the loop over tipos).
QString Composicao(int codigo) { return codigo == 7 ? QStringLiteral("ADICIONAR") : QString(); }

// A top-level item (no main item) of sale Tipo 1, whose print list is just its own number. A
// single-blank level adds nothing to the product text.
TLinhaGrupoProducao ItemDoGrupo(int numero, const char* produto, double qtde = 1) {
  TLinhaGrupoProducao r;
  r.Tipo = 1;
  r.VIT_NUMLANCTO = numero;
  r.PRO_DESCRICAO = QString::fromUtf8(produto);
  r.PNI_DESCRICAO = QStringLiteral(" ");
  r.VIT_QTDE = qtde;
  r.VIT_NUMLANCTOIMPRESSAO = QString::number(numero);
  return r;
}

struct CasoQuantidade {
  double qtde;
  bool posicao;  // table position mode, customer position 3
  const char* linha;
};

// Lets gtest print a failing case as its quantity, mode and expected line instead of raw bytes.
void PrintTo(const CasoQuantidade& c, std::ostream* os) {
  *os << c.qtde << (c.posicao ? " with the customer position" : "") << ": \"" << c.linha << "\"";
}

class QuantityColumn : public ::testing::TestWithParam<CasoQuantidade> {};

// The second argument of Compor is true only for the first row of the ticket; the tests show that
// a later top-level row gets a blank line before it.
TEST_P(QuantityColumn, ThePrintedLine) {
  const CasoQuantidade c = GetParam();
  TAjustesLinhasProducao a;
  a.PosicaoCliente = c.posicao;
  TLinhasItemProducao linhas(a, Composicao);
  TLinhaGrupoProducao r = ItemDoGrupo(1, "X-BURGER", c.qtde);
  // Position mode needs both the flag in the settings and a Tipo 3 row with a customer position.
  if (c.posicao) {
    r.Tipo = 3;
    r.VIT_POSICAOCLI = 3;
  }
  EXPECT_EQ(linhas.Compor(r, true, false, {}), QStringList{QString::fromLatin1(c.linha)});
}

// A quantity wider than its column is printed whole (12345).
INSTANTIATE_TEST_SUITE_P(Examples, QuantityColumn,
                         ::testing::Values(CasoQuantidade{2, false, "  2 X-BURGER"},
                                           CasoQuantidade{12, false, " 12 X-BURGER"},
                                           CasoQuantidade{100, false, "100 X-BURGER"},
                                           CasoQuantidade{1000, false, "1000 X-BURGER"},
                                           CasoQuantidade{12345, false, "12345 X-BURGER"},
                                           CasoQuantidade{1.5, false, "1,5 X-BURGER"},
                                           CasoQuantidade{1, true, " 3     1 X-BURGER"},
                                           CasoQuantidade{100, true, " 3    100 X-BURGER"},
                                           CasoQuantidade{1000, true, " 3    1000 X-BURGER"},
                                           CasoQuantidade{12345, true, " 3 12345 X-BURGER"}),
                         [](const ::testing::TestParamInfo<CasoQuantidade>& info) {
                           // Test names allow only letters, digits and underscores, so 1.5 becomes
                           // "qtde1_5" and 12345 in position mode becomes "qtde12345_position".
                           std::string qtde = QString::number(info.param.qtde).replace(u'.', u'_').toStdString();
                           return "qtde" + qtde + (info.param.posicao ? "_position" : "");
                         });

// The shortest form, with a comma as decimal separator and the sign kept.
TEST(QuantityText, ShortestNumber) {
  EXPECT_EQ(TextoQuantidade(2), "2");
  EXPECT_EQ(TextoQuantidade(-3), "-3");
  EXPECT_EQ(TextoQuantidade(0.25), "0,25");
}

TEST(FractionalQuantity, FollowsTheConfiguredDecimals) {
  // The decimal setting is global: with 3, the value 1.5 prints as "1,500". The test sets it back
  // to 0 so that other tests get the shortest form.
  DefinirQuantidadeCasasDecimais(3);
  TLinhasItemProducao linhas({}, Composicao);
  EXPECT_EQ(linhas.Compor(ItemDoGrupo(1, "X", 1.5), true, false, {}), QStringList{"1,500 X"});
  DefinirQuantidadeCasasDecimais(0);
}

TEST(ProductText, LevelAccentsAndBlankLevel) {
  TLinhasItemProducao linhas({}, Composicao);
  TLinhaGrupoProducao r = ItemDoGrupo(1, "  PIZZA  ");
  r.PNI_DESCRICAO = QStringLiteral(" G ");
  // Product and level are trimmed and joined by a slash: "  PIZZA  " and " G " give "PIZZA/G".
  EXPECT_EQ(linhas.Compor(r, true, false, {}), QStringList{"  1 PIZZA/G"});
  // A single-blank level adds nothing; accents are made plain, symbols blanked.
  r = ItemDoGrupo(2, "AÇAÍ ™ «M»");
  // The Ç and Í become C and I, while ™, « and » each become one blank: "ACAI" + blank + blank +
  // blank + blank + "M" + blank.
  EXPECT_EQ(linhas.Compor(r, true, false, {}), QStringList{"  1 ACAI    M "});
}

TEST(CombinationRows, FractionWholeAndDependentParts) {
  TLinhasItemProducao linhas({}, Composicao);
  TLinhaGrupoProducao meia = ItemDoGrupo(1, "PIZZA CALABRESA", 0.5);
  meia.VIT_QTDCOMBINACAO = 2;
  // Half of a two-part combination prints "1/2" in the quantity column.
  EXPECT_EQ(linhas.Compor(meia, true, false, {}), QStringList{"1/2 PIZZA CALABRESA"});
  TLinhaGrupoProducao inteira = ItemDoGrupo(2, "PIZZA", 1);
  inteira.VIT_QTDCOMBINACAO = 2;
  // A whole quantity inside a combination takes two columns (" 1") instead of the usual three.
  EXPECT_EQ(linhas.Compor(inteira, true, false, {}), QStringList{" 1 PIZZA"});
  TLinhaGrupoProducao parte = ItemDoGrupo(3, "MUSSARELA", 0.5);
  parte.VIT_QTDCOMBINACAO = 2;
  parte.VIT_NUMLANCTOPRINCIPAL = 2;
  EXPECT_EQ(linhas.Compor(parte, true, false, {}), QStringList{"     MUSSARELA"});  // depth 1 + three blanks
  TAjustesLinhasProducao agrupar;
  agrupar.Agrupar = true;
  TLinhasItemProducao agrupadas(agrupar, Composicao);
  // With Agrupar set, the dependent part shows its fraction instead of blanks.
  EXPECT_EQ(agrupadas.Compor(parte, true, false, {}), QStringList{"  1/2 MUSSARELA"});
}

TEST(CompositionRows, OperationTextKindsAndStar) {
  TLinhasItemProducao linhas({}, Composicao);
  TLinhaGrupoProducao principal = ItemDoGrupo(1, "X-BURGER");
  principal.VIT_COMPOSTO = 1;
  principal.VIT_COMPOSTOPRINCIPAL = QStringLiteral("S");
  EXPECT_EQ(linhas.Compor(principal, true, false, {}), QStringList{"  1 X-BURGER"});

  TLinhaGrupoProducao parte = ItemDoGrupo(2, "BACON", 2);
  parte.VIT_COMPOSTO = 1;
  parte.VIT_COMPOSTOPRINCIPAL = QStringLiteral("N");
  parte.COP_CODIGO = 7;
  parte.VIT_NUMLANCTOPRINCIPAL = 1;
  // At depth 1, composition rows start with six blanks and a star, then the operation text and the
  // quantity.
  EXPECT_EQ(linhas.Compor(parte, false, false, {}), QStringList{"      * ADICIONAR 2 BACON"});
  parte.VIT_QTDE = 1;
  // Quantity 1 is left out, leaving the two blanks around it.
  EXPECT_EQ(linhas.Compor(parte, false, false, {}), QStringList{"      * ADICIONAR  BACON"});
  parte.VIT_QTDE = 2.5;  // the nearest whole number, a half to the even one
  EXPECT_EQ(linhas.Compor(parte, false, false, {}), QStringList{"      * ADICIONAR 2 BACON"});

  parte.COP_CODIGO = 0;
  // With no operation text, the kind letter picks a prefix. Only these upper-case letters match,
  // so "s" and an empty kind add nothing.
  const std::pair<const char*, const char*> tipos[] = {
      {"C", "COM "}, {"S", "SEM "}, {"E", "EXTRA "}, {"M", "MENOS "}, {"s", ""}, {"", ""}};
  for (const auto& [tipo, texto] : tipos) {
    parte.VIT_COMPOSTOTIPO = QString::fromLatin1(tipo);
    EXPECT_EQ(linhas.Compor(parte, false, false, {}), QStringList{"      * " + QString::fromLatin1(texto) + "BACON"})
        << tipo;
  }
  // Without a main item, at depth 0, and in table position mode.
  parte.VIT_NUMLANCTOPRINCIPAL = -1;
  parte.VIT_COMPOSTOTIPO = QStringLiteral("S");
  // Without a main item the row is at depth 0: four blanks before the star.
  EXPECT_EQ(linhas.Compor(parte, false, false, {}), QStringList{"    * SEM BACON"});
  parte.Tipo = 3;
  TAjustesLinhasProducao mesa;
  mesa.PosicaoCliente = true;
  TLinhasItemProducao linhasMesa(mesa, Composicao);
  // Table position mode shifts the row two more columns.
  EXPECT_EQ(linhasMesa.Compor(parte, true, false, {}), QStringList{"      * SEM BACON"});
}

TEST(Observations, TypedThenCatalogueWithTheStarPrefix) {
  TLinhasItemProducao linhas({}, Composicao);
  TLinhaGrupoProducao r = ItemDoGrupo(1, "X-BURGER");
  r.VIT_OBSERVACAO = QStringLiteral("  BEM PASSADO ");
  // The typed observation comes first, then each catalogue entry. All are trimmed and printed as
  // star rows one level in.
  EXPECT_EQ(linhas.Compor(r, true, false, {" SEM CEBOLA", "SEM PICLES"}),
            (QStringList{"  1 X-BURGER", "    * BEM PASSADO", "    * SEM CEBOLA", "    * SEM PICLES"}));
  TAjustesLinhasProducao mesa;
  mesa.PosicaoCliente = true;
  TLinhasItemProducao linhasMesa(mesa, Composicao);
  r.Tipo = 3;
  // Catalogue entries are optional; in table mode both lines move two columns right.
  EXPECT_EQ(linhasMesa.Compor(r, true, false, {}), (QStringList{"    1 X-BURGER", "      * BEM PASSADO"}));
}

TEST(Nesting, DependentRowsIndentAndTopLevelRowsStartAgainAfterABlankLine) {
  TAjustesLinhasProducao a;
  // The prefix starts every line, including the separator line printed before a later top-level
  // row.
  a.Prefixo = QStringLiteral("\x1bW1");
  TLinhasItemProducao linhas(a, Composicao);
  TLinhaGrupoProducao combo = ItemDoGrupo(1, "COMBO");
  TLinhaGrupoProducao lanche = ItemDoGrupo(2, "LANCHE");
  lanche.VIT_NUMLANCTOPRINCIPAL = 1;
  TLinhaGrupoProducao molho = ItemDoGrupo(3, "MOLHO");
  molho.VIT_NUMLANCTOPRINCIPAL = 2;
  TLinhaGrupoProducao bebida = ItemDoGrupo(4, "SUCO");
  bebida.VIT_NUMLANCTOPRINCIPAL = 1;
  const QString p = a.Prefixo;
  EXPECT_EQ(linhas.Compor(combo, true, false, {}), QStringList{p + "  1 COMBO"});
  // Indentation is 4 + 2 × depth: LANCHE (main 1) is at depth 1 with six blanks, and MOLHO (main
  // 2) is at depth 2 with eight.
  EXPECT_EQ(linhas.Compor(lanche, false, false, {}), QStringList{p + "      LANCHE"});
  EXPECT_EQ(linhas.Compor(molho, false, false, {}), QStringList{p + "        MOLHO"});
  EXPECT_EQ(linhas.Profundidade(), 2);
  // Depth follows the main item's own depth, so a second child of item 1 returns to depth 1
  // instead of staying at 2.
  EXPECT_EQ(linhas.Compor(bebida, false, false, {}), QStringList{p + "      SUCO"});  // back to depth 1
  // A top-level row that is not first gets a prefix-only blank line before it and resets the depth
  // to 0.
  EXPECT_EQ(linhas.Compor(ItemDoGrupo(5, "AGUA"), false, false, {}), (QStringList{p, p + "  1 AGUA"}));
  EXPECT_EQ(linhas.Profundidade(), 0);
}

TEST(Nesting, DependentQuantityShownBySettingOrSplitInPerItemMode) {
  TLinhaGrupoProducao parte = ItemDoGrupo(2, "LANCHE", 2);
  parte.VIT_NUMLANCTOPRINCIPAL = 1;
  TAjustesLinhasProducao qtde;
  qtde.ImprimirQuantidade = true;
  // ImprimirQuantidade makes a dependent row show its quantity, here 2.
  EXPECT_EQ(TLinhasItemProducao(qtde, Composicao).Compor(parte, false, false, {}), QStringList{"    2 LANCHE"});
  TAjustesLinhasProducao porItem;
  porItem.PorItem = true;
  // In per-item mode, the third argument of Compor or the product's PRO_IMPRDEPTODESMEMBRARVO =
  // "S" shows the quantity. With default settings it is hidden and replaced by blanks.
  EXPECT_EQ(TLinhasItemProducao(porItem, Composicao).Compor(parte, false, true, {}), QStringList{"    2 LANCHE"});
  parte.PRO_IMPRDEPTODESMEMBRARVO = QStringLiteral("S");
  EXPECT_EQ(TLinhasItemProducao(porItem, Composicao).Compor(parte, false, false, {}), QStringList{"    2 LANCHE"});
  EXPECT_EQ(TLinhasItemProducao({}, Composicao).Compor(parte, false, false, {}), QStringList{"      LANCHE"});
  // Table position mode: six blanks where the quantity would be.
  TAjustesLinhasProducao mesa;
  mesa.PosicaoCliente = true;
  parte.Tipo = 3;
  EXPECT_EQ(TLinhasItemProducao(mesa, Composicao).Compor(parte, false, false, {}), QStringList{"        LANCHE"});
}

TEST(WaitingMode, ProductionBlockThenWaitingBlockOnce) {
  TAjustesLinhasProducao a;
  a.Espera = true;
  TLinhasItemProducao linhas(a, Composicao);
  TLinhaGrupoProducao agora1 = ItemDoGrupo(1, "A");
  TLinhaGrupoProducao agora2 = ItemDoGrupo(2, "B");
  agora2.VIT_ESPERAPROD = QStringLiteral("N");
  TLinhaGrupoProducao espera = ItemDoGrupo(3, "C");
  espera.VIT_ESPERAPROD = QStringLiteral("S");
  espera.VIT_HORA = QStringLiteral("14:35:10");
  TLinhaGrupoProducao espera2 = ItemDoGrupo(4, "D");
  espera2.VIT_ESPERAPROD = QStringLiteral("S");
  espera2.VIT_HORA = QStringLiteral("14:40:00");
  // The first row opens the PRODUCAO header, which is centred in 24 columns and followed by
  // dashes.
  EXPECT_EQ(linhas.Compor(agora1, true, false, {}), (QStringList{"        PRODUCAO        ", kTracos, "  1 A"}));
  // A later not-held row gets only the blank separator.
  EXPECT_EQ(linhas.Compor(agora2, false, false, {}), (QStringList{"", "  1 B"}));
  // The first held row opens the ESPERA block once. Held rows print the hours and minutes of
  // VIT_HORA before the product.
  EXPECT_EQ(linhas.Compor(espera, false, false, {}),
            (QStringList{"", kTracos, "        ESPERA         ", kTracos, "  1 14:35 C"}));
  EXPECT_EQ(linhas.Compor(espera2, false, false, {}), (QStringList{"", "  1 14:40 D"}));
}

TEST(WaitingMode, HeldFirstGetsNoDashLineAndPerItemModeRepeatsTheBlocks) {
  TAjustesLinhasProducao a;
  a.Espera = true;
  a.PorItem = true;
  TLinhasItemProducao linhas(a, Composicao);
  TLinhaGrupoProducao agora = ItemDoGrupo(1, "A");
  TLinhaGrupoProducao espera = ItemDoGrupo(2, "C");
  espera.VIT_ESPERAPROD = QStringLiteral("S");
  espera.VIT_HORA = QStringLiteral("09:05:00");
  for (int vez = 0; vez < 2; ++vez) {
    // In per-item mode, both blocks are repeated on every pass. mid(1) drops the blank separator
    // that each non-first call adds.
    EXPECT_EQ(linhas.Compor(agora, vez == 0, false, {}).mid(vez == 0 ? 0 : 1),
              (QStringList{"        PRODUCAO        ", kTracos, "  1 A"}));
    // A held row right after the production block gets no dash line above ESPERA.
    EXPECT_EQ(linhas.Compor(espera, false, false, {}),
              (QStringList{"", "        ESPERA         ", kTracos, "  1 09:05 C"}));
  }
  // A star row gets no block.
  TLinhaGrupoProducao estrela = ItemDoGrupo(3, "SAL");
  estrela.VIT_COMPOSTO = -1;
  // VIT_COMPOSTO = -1 prints as a star row at depth 0, with no block header.
  EXPECT_EQ(linhas.Compor(estrela, false, false, {}), (QStringList{"", "    * SAL"}));
}

TEST(Wrapping, ExpandedPrintWrapsAt24) {
  const QString trinta = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ1234");
  // QuebrarDescricao takes the text, the indent and the depth, and wraps only in expanded print;
  // without it the whole text stays on one line.
  DescricaoQuebrada d = QuebrarDescricao(trinta, 0, 0, true);
  EXPECT_EQ(d.Texto, trinta.left(24));
  EXPECT_EQ(d.Continuacao, QStringList{"    YZ1234"});
  d = QuebrarDescricao(trinta, 0, 0, false);
  EXPECT_EQ(d.Texto, trinta);
  EXPECT_TRUE(d.Continuacao.isEmpty());
  // The rest is trimmed; a long rest takes several lines, each indented by 4 + indent + 2 x depth.
  d = QuebrarDescricao(QString(23, u'A') + "B   " + QString(40, u'C'), 2, 1, true);
  EXPECT_EQ(d.Texto, "  " + QString(22, u'A'));
  EXPECT_EQ(d.Continuacao, (QStringList{"        AB   " + QString(11, u'C'), "        " + QString(16, u'C'),
                                        "        " + QString(13, u'C')}));
  // Exactly 24 characters fit on one line, with no continuation.
  EXPECT_EQ(QuebrarDescricao(QString(24, u'A'), 0, 0, true).Continuacao, QStringList{});
}

TEST(Wrapping, DeepNestingStillEndsWithTextOnEveryLine) {
  // Depths at which 4 + indent + 2 × depth reaches 24 or more. Each continuation line still has 23
  // blanks and one character, so every character of the text is printed.
  for (int profundidade : {9, 10, 12, 30}) {
    const DescricaoQuebrada d = QuebrarDescricao(QStringLiteral("MOLHO ESPECIAL"), 2, profundidade, true);
    ASSERT_FALSE(d.Continuacao.isEmpty()) << profundidade;
    for (const QString& c : d.Continuacao) {
      EXPECT_EQ(c.size(), 24) << profundidade;
      EXPECT_EQ(c.left(23), QString(23, u' ')) << profundidade;
    }
    QString texto = d.Texto;
    for (const QString& c : d.Continuacao) texto += c.mid(23);
    EXPECT_EQ(texto.remove(u' '), "MOLHOESPECIAL") << profundidade;
  }
}

TEST(Wrapping, ContinuationLinesOfARowCarryThePrefix) {
  TAjustesLinhasProducao a;
  a.Prefixo = QStringLiteral("\x1b!");
  a.Expandido = true;
  TLinhasItemProducao linhas(a, Composicao);
  TLinhaGrupoProducao r = ItemDoGrupo(1, "HAMBURGUER DUPLO COM QUEIJO");
  r.VIT_OBSERVACAO = QStringLiteral("SEM CEBOLA E SEM TOMATE POR FAVOR");
  // Every continuation line keeps the prefix. The product continues four columns in; the
  // observation continues six columns in, aligned after its "* ".
  EXPECT_EQ(linhas.Compor(r, true, false, {}),
            (QStringList{"\x1b!  1 HAMBURGUER DUPLO COM", "\x1b!    QUEIJO", "\x1b!    * SEM CEBOLA E SEM T",
                         "\x1b!      OMATE POR FAVOR"}));
}

}  // namespace
