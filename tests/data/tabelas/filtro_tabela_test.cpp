/*
 * Checks the filter texts a TTabelaMemoria accepts. Each text given to DefinirFiltro while
 * filtering is on must show exactly the listed rows among the four built in SetUp. Each malformed
 * text must raise ErroDataset, and the filter already set keeps both its text and its rows.
 * Numeros walks the selection from First to Eof, so it reads what the filter shows and leaves the
 * cursor past the last row. The cases run in turn on one table, and each DefinirFiltro replaces
 * the one before it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "data/banco/erros_banco.h"
#include "data/tabelas/tabela_memoria.h"

namespace {

// The print road's filter texts on a table of items (number, product, department, printed mark):
// the rows each text shows.
class FiltroTabela : public ::testing::Test {
 protected:
  void SetUp() override {
    t.CreateDataSet({{"VIT_NUMLANCTO", TipoCampo::Inteiro},
                     {"PRO_CODIGO", TipoCampo::Inteiro},
                     {"DPI_CODIGO", TipoCampo::Inteiro},
                     {"VIT_IMPR", TipoCampo::Texto, 1}});
    struct Item {
      int numero, produto, depto;
      const char* impr;
    };
    // Rows are number, product, department and mark. For example, DPI_CODIGO > 0 AND VIT_IMPR =
    // 'N' drops 6 (department 0) and 7 (mark S), leaving 5 and 8.
    for (const Item& i : std::vector<Item>{{5, 10, 3, "N"}, {6, 10, 0, "N"}, {7, 11, 3, "S"}, {8, 11, 7, "N"}}) {
      t.Append();
      t.SetAsInteger("VIT_NUMLANCTO", i.numero);
      t.SetAsInteger("PRO_CODIGO", i.produto);
      t.SetAsInteger("DPI_CODIGO", i.depto);
      t.SetAsString("VIT_IMPR", i.impr);
      t.Post();
    }
  }

  std::vector<int> Numeros() {
    std::vector<int> numeros;
    for (t.First(); !t.Eof(); t.Next()) numeros.push_back(t.FieldByName("VIT_NUMLANCTO").AsInteger());
    return numeros;
  }

  TTabelaMemoria t{"cdsTeste"};
};

TEST_F(FiltroTabela, TheTextDecidesTheRowsShown) {
  const struct {
    const char* texto;
    std::vector<int> numeros;
  } casos[] = {
      {"", {5, 6, 7, 8}},
      {"VIT_IMPR = 'N' ", {5, 6, 8}},
      {"VIT_IMPR = 'S'", {7}},
      {"DPI_CODIGO > 0 AND VIT_IMPR = 'N' ", {5, 8}},
      {"DPI_CODIGO > 0 AND VIT_IMPR = 'N'  AND DPI_CODIGO = 3", {5}},
      {"VIT_IMPR = 'N' AND ( VIT_NUMLANCTO = 5 OR  VIT_NUMLANCTO = 8)", {5, 8}},
      {"VIT_IMPR = 'N' AND VIT_NUMLANCTO = 0", {}},
      {"PRO_CODIGO = 11 AND DPI_CODIGO = 7", {8}},
      {"vit_numlancto = 6", {6}},
      // AND binds before OR.
      {"VIT_IMPR = 'S' OR PRO_CODIGO = 10 AND DPI_CODIGO = 3", {5, 7}},
      {"(VIT_IMPR = 'S' OR PRO_CODIGO = 10) AND DPI_CODIGO = 3", {5, 7}},
      {"(VIT_IMPR = 'S' OR PRO_CODIGO = 10) AND DPI_CODIGO <> 3", {6}},
      {"DPI_CODIGO >= 3 AND DPI_CODIGO <= 6", {5, 7}},
      {"DPI_CODIGO < 3 OR VIT_NUMLANCTO > 7", {6, 8}},
  };
  // Filtering is switched on only once, so every later DefinirFiltro must take effect at once
  // without switching it again.
  t.SetFiltered(true);
  for (const auto& caso : casos) {
    t.DefinirFiltro(caso.texto);
    // The text reads back exactly as given, trailing spaces included.
    EXPECT_EQ(t.Filter(), caso.texto);
    EXPECT_EQ(Numeros(), caso.numeros) << caso.texto;
  }
}

TEST_F(FiltroTabela, TextOutsideTheFormIsRefusedAndTheFilterKept) {
  t.DefinirFiltro("VIT_IMPR = 'N' ");
  t.SetFiltered(true);
  for (const char* texto : {"VIT_IMPR", "VIT_IMPR = N", "VIT_IMPR = 'N", "(DPI_CODIGO > 0", "DPI_CODIGO > 0)",
                            "DPI_CODIGO > 0 AND", "DPI_CODIGO ! 0", "DPI_CODIGO > 0 ORDER BY 1"}) {
    EXPECT_THROW(t.DefinirFiltro(texto), ErroDataset) << texto;
  }
  EXPECT_EQ(t.Filter(), "VIT_IMPR = 'N' ");
  EXPECT_EQ(Numeros(), (std::vector<int>{5, 6, 8}));
}

}  // namespace
