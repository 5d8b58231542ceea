/*
 * Exercises TTabelaMemoria as a dataset whose rows are stored in append order. The tests cover
 * ordering by field lists and named indexes, filters switched on, off, saved and restored, FindKey
 * and RecNo, and Edit, Post and Cancel. They also cover emptying and closing, how values convert
 * into each field kind, integer ranges, required fields and the print tables' field lists. In the
 * TabelaItens fixture, Incluir appends and posts one row, and Numeros walks the selection from
 * First to Eof, so any check that calls it moves the cursor. The random test rebuilds the
 * selection after each Post and uses that as the expected answer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "data/banco/erros_banco.h"
#include "data/tabelas/tabela_memoria.h"
#include "data/tabelas/tabelas_impressao.h"

namespace {

// A small table of items: number, product, department, printed mark.
class TabelaItens : public ::testing::Test {
 protected:
  void SetUp() override {
    t.CreateDataSet({{"VIT_NumLancto", TipoCampo::Inteiro},
                     {"PRO_CODIGO", TipoCampo::Inteiro},
                     {"DPI_CODIGO", TipoCampo::Inteiro},
                     {"VIT_IMPR", TipoCampo::Texto, 1}});
  }

  void Incluir(int numero, int produto, int depto, const QString& impr) {
    t.Append();
    // The field is defined as VIT_NumLancto; field names match without regard to case.
    t.SetAsInteger("VIT_NUMLANCTO", numero);
    t.SetAsInteger("PRO_CODIGO", produto);
    t.SetAsInteger("DPI_CODIGO", depto);
    t.SetAsString("VIT_IMPR", impr);
    t.Post();
  }

  // The item numbers shown, in the order shown.
  std::vector<int> Numeros() {
    std::vector<int> numeros;
    for (t.First(); !t.Eof(); t.Next()) numeros.push_back(t.FieldByName("VIT_NumLancto").AsInteger());
    return numeros;
  }

  void FiltrarNaoImpressos() {
    t.DefinirFiltro("VIT_IMPR = 'N' ");
  }

  TTabelaMemoria t{"cdsTeste"};
};

TEST_F(TabelaItens, RowsStandInAppendOrderUntilAnIndexOrdersThemStably) {
  Incluir(5, 10, 3, "N");
  Incluir(2, 11, 7, "N");
  Incluir(9, 12, 3, "S");
  Incluir(1, 13, 7, "N");
  EXPECT_EQ(Numeros(), (std::vector<int>{5, 2, 9, 1}));
  t.SetIndexFieldNames("DPI_CODIGO");
  // Department 3 holds 5 and 9 and department 7 holds 2 and 1, each pair in append order.
  EXPECT_EQ(Numeros(), (std::vector<int>{5, 9, 2, 1}));  // equal departments keep the stored order
  t.SetIndexFieldNames("DPI_CODIGO;VIT_NUMLANCTO");
  // The second field breaks the ties, so department 7 now gives 1 before 2.
  EXPECT_EQ(Numeros(), (std::vector<int>{5, 9, 1, 2}));
  t.SetIndexFieldNames("");
  EXPECT_EQ(Numeros(), (std::vector<int>{5, 2, 9, 1}));
}

TEST_F(TabelaItens, FilterKeepsItsTextAndSelectsThroughItsPredicateWhileOn) {
  Incluir(1, 10, 3, "N");
  Incluir(2, 10, 3, "S");
  Incluir(3, 10, 3, "N");
  FiltrarNaoImpressos();
  EXPECT_EQ(t.Filter(), "VIT_IMPR = 'N' ");
  // The text is set but filtering is still off, so all three rows count.
  EXPECT_EQ(t.RecordCount(), 3);  // not on yet
  t.SetFiltered(true);
  EXPECT_EQ(Numeros(), (std::vector<int>{1, 3}));
  // A row appended under the filter that the filter leaves out is stored but not shown.
  Incluir(4, 10, 3, "S");
  EXPECT_EQ(Numeros(), (std::vector<int>{1, 3}));
  t.SetFiltered(false);
  EXPECT_EQ(t.RecordCount(), 4);
}

TEST_F(TabelaItens, SavedFilterStateComesBackWholeAfterAnotherFilter) {
  Incluir(1, 10, 0, "N");
  Incluir(2, 10, 4, "N");
  Incluir(3, 10, 4, "S");
  FiltrarNaoImpressos();
  t.SetFiltered(true);
  // The saved state carries both the text and whether filtering is on.
  const TTabelaDados::EstadoFiltro salvo = t.SalvarFiltro();
  t.DefinirFiltro("DPI_CODIGO > 0");
  // Setting a text while filtering is on applies it at once: rows 2 and 3 have a department above
  // 0.
  EXPECT_EQ(Numeros(), (std::vector<int>{2, 3}));
  t.RestaurarFiltro(salvo);
  EXPECT_EQ(t.Filter(), "VIT_IMPR = 'N' ");
  EXPECT_TRUE(t.Filtered());
  // Row 3 is marked S, so the restored text drops it.
  EXPECT_EQ(Numeros(), (std::vector<int>{1, 2}));

  // A state saved with filtering off puts it back off.
  t.SetFiltered(false);
  const TTabelaDados::EstadoFiltro desligado = t.SalvarFiltro();
  t.SetFiltered(true);
  t.RestaurarFiltro(desligado);
  EXPECT_FALSE(t.Filtered());
  EXPECT_EQ(t.RecordCount(), 3);
}

TEST_F(TabelaItens, FindKeyGoesToTheFirstEqualRowInIndexOrderAndRecNoCountsTheSelection) {
  Incluir(7, 30, 1, "N");
  Incluir(3, 20, 1, "N");
  Incluir(5, 20, 2, "S");
  Incluir(4, 20, 1, "N");
  t.SetIndexFieldNames("PRO_CODIGO;VIT_NumLancto");
  // Index order is 3, 4, 5 (product 20) then 7 (product 30). A key shorter than the index matches
  // on its leading field, so row 3 is the first equal row.
  ASSERT_TRUE(t.FindKey({Decimal{20, 0}}));
  EXPECT_EQ(t.FieldByName("VIT_NUMLANCTO").AsInteger(), 3);
  EXPECT_EQ(t.RecNo(), 1);
  t.Next();
  EXPECT_EQ(t.FieldByName("VIT_NUMLANCTO").AsInteger(), 4);
  EXPECT_EQ(t.RecNo(), 2);
  // A key of another numeric kind finds the same rows; a missing key keeps the position.
  ASSERT_TRUE(t.FindKey({20.0, Decimal{5, 0}}));
  EXPECT_EQ(t.RecNo(), 3);
  EXPECT_FALSE(t.FindKey({Decimal{99, 0}}));
  EXPECT_EQ(t.RecNo(), 3);
  // Under a filter the record number counts the rows shown only.
  FiltrarNaoImpressos();
  t.SetFiltered(true);
  // The filter drops row 5 (mark S), leaving 3, 4 and 7, so row 7 is third.
  ASSERT_TRUE(t.FindKey({Decimal{30, 0}}));
  EXPECT_EQ(t.RecNo(), 3);
  EXPECT_FALSE(t.FindKey({Decimal{20, 0}, Decimal{5, 0}}));  // filtered out

  t.SetIndexFieldNames("");
  // FindKey raises when no index fields are set.
  EXPECT_THROW(t.FindKey({Decimal{20, 0}}), ErroDataset);
}

TEST_F(TabelaItens, NamedIndexIsSelectedByNameAndForgottenWithTheDefinitions) {
  Incluir(1, 10, 9, "S");
  Incluir(2, 10, 1, "N");
  Incluir(3, 10, 5, "N");
  t.SetIndexFieldNames("VIT_NUMLANCTO");
  t.AddIndex("EsperaProducao", "VIT_IMPR;DPI_CODIGO");
  // Selecting the named index clears IndexFieldNames. Rows then order by mark (N before S) and
  // then by department, giving 2, 3 and then 1.
  t.SetIndexName("EsperaProducao");
  EXPECT_EQ(t.IndexFieldNames(), "");
  EXPECT_EQ(Numeros(), (std::vector<int>{2, 3, 1}));
  EXPECT_THROW(t.SetIndexName("Outro"), ErroDataset);
  t.ClearIndexDefs();
  EXPECT_EQ(t.IndexName(), "");
  // Clearing the definitions also clears IndexName, and the rows come back in stored order.
  EXPECT_EQ(Numeros(), (std::vector<int>{1, 2, 3}));
}

TEST_F(TabelaItens, EditChangesTheCurrentRowAndReadsItsBufferUntilPostOrCancel) {
  Incluir(1, 10, 3, "N");
  Incluir(2, 11, 3, "N");
  t.SetIndexFieldNames("VIT_NUMLANCTO");
  ASSERT_TRUE(t.FindKey({Decimal{2, 0}}));
  t.Edit();
  t.SetAsInteger("DPI_CODIGO", 8);
  EXPECT_EQ(t.FieldByName("DPI_CODIGO").AsInteger(), 8);  // the row being written
  t.Cancel();
  // Cancel throws the buffer away, so the stored 3 reads again.
  EXPECT_EQ(t.FieldByName("DPI_CODIGO").AsInteger(), 3);
  t.Edit();
  // Reads 3 from the edit buffer and writes 8.
  t.SetAsInteger("DPI_CODIGO", t.FieldByName("DPI_CODIGO").AsInteger() + 5);
  t.Post();
  EXPECT_EQ(t.FieldByName("VIT_NUMLANCTO").AsInteger(), 2);  // still on the edited row
  EXPECT_EQ(t.FieldByName("DPI_CODIGO").AsInteger(), 8);
  EXPECT_EQ(t.RecordCount(), 2);
  // Setting a field outside Append and Edit raises.
  EXPECT_THROW(t.SetAsInteger("DPI_CODIGO", 1), ErroDataset);
}

// After every Post the selection, the current row and the record number are those a whole
// reselection of the stored rows gives (SetFiltered reselects all), whatever the order rows are
// appended and edited in: a few departments, so that many rows tie on the index.
TEST_F(TabelaItens, RowWrittenStandsWhereAWholeReselectionPutsIt) {
  struct Caso {
    const char* indice;
    bool filtrado;
  };
  // Each case pairs an index list with filtering on or off. The empty list checks the unordered
  // selection under the filter.
  const Caso casos[] = {{"DPI_CODIGO", true}, {"DPI_CODIGO;PRO_CODIGO", true}, {"DPI_CODIGO", false}, {"", true}};
  FiltrarNaoImpressos();
  for (const Caso& caso : casos) {
    SCOPED_TRACE(std::string(caso.indice) + (caso.filtrado ? " filtered" : ""));
    // Emptying keeps the filter text set above and the index, so each case starts with no rows but
    // the same filter.
    t.EmptyDataSet();
    t.SetIndexFieldNames(caso.indice);
    t.SetFiltered(caso.filtrado);
    // A fixed seed makes every run write the same sequence of rows.
    std::mt19937 sorteio(7);
    // Gives 0 to ate-1 by remainder, so ate must be positive.
    const auto sortear = [&](int ate) { return static_cast<int>(sorteio() % static_cast<unsigned>(ate)); };
    int proximo = 1;
    for (int passo = 0; passo < 300; ++passo) {
      int escrito;
      // Two draws in three append a new row numbered in sequence; otherwise the row reached by
      // walking a random count from First is edited. The mark comes out S one time in four, so the
      // filter leaves some rows out.
      if (t.IsEmpty() || sortear(3) > 0) {
        escrito = proximo++;
        Incluir(escrito, sortear(4), sortear(3), sortear(4) == 0 ? "S" : "N");
      } else {
        t.First();
        for (int k = sortear(t.RecordCount()); k > 0; --k) t.Next();
        escrito = t.FieldByName("VIT_NUMLANCTO").AsInteger();
        t.Edit();
        t.SetAsInteger("PRO_CODIGO", sortear(4));
        t.SetAsInteger("DPI_CODIGO", sortear(3));
        t.SetAsString("VIT_IMPR", sortear(4) == 0 ? "S" : "N");
        t.Post();
      }
      const int recNo = t.RecNo();
      const int atual = t.FieldByName("VIT_NUMLANCTO").AsInteger();
      const bool bof = t.Bof();
      const std::vector<int> ordem = Numeros();
      // Setting Filtered to its own value rebuilds the whole selection, which is the reference the
      // state after Post must match.
      t.SetFiltered(t.Filtered());
      ASSERT_EQ(ordem, Numeros()) << "after step " << passo;
      // On the row written when it is shown, else on the first row shown, at the beginning.
      const auto lugar = std::find(ordem.begin(), ordem.end(), escrito);
      const bool mostrado = lugar != ordem.end();
      // Bof is true exactly when the written row is not shown, because the table then stands on
      // its first row.
      ASSERT_EQ(bof, !mostrado) << "after step " << passo;
      // An empty selection has no record number or current row to compare.
      if (ordem.empty()) continue;
      // For example, if the written row is third among those shown, RecNo must be 3 and the
      // current row must be ordem[2].
      const size_t esperado = mostrado ? static_cast<size_t>(lugar - ordem.begin()) : 0;
      ASSERT_EQ(recNo, static_cast<int>(esperado) + 1) << "after step " << passo;
      ASSERT_EQ(atual, ordem[esperado]) << "after step " << passo;
    }
  }
}

TEST_F(TabelaItens, RowWrittenUnderAnIndexTakesItsPlaceAmongEqualKeysByItsStoredPlace) {
  t.SetIndexFieldNames("DPI_CODIGO");
  FiltrarNaoImpressos();
  t.SetFiltered(true);
  Incluir(5, 10, 3, "N");
  Incluir(2, 11, 7, "N");
  Incluir(9, 12, 3, "N");
  Incluir(1, 13, 7, "N");
  EXPECT_EQ(Numeros(), (std::vector<int>{5, 9, 2, 1}));
  // The last stored row joins department 3 after the rows stored before it; the first stored row
  // joins department 7 before them.
  ASSERT_TRUE(t.FindKey({Decimal{7, 0}}));
  // FindKey lands on 2, the first row of department 7, and Next moves to 1, the last stored row.
  t.Next();
  t.Edit();
  t.SetAsInteger("DPI_CODIGO", 3);
  t.Post();
  EXPECT_EQ(t.RecNo(), 3);
  // Row 1 moves to department 3 and, being stored after 5 and 9, follows them as the third row
  // shown.
  EXPECT_EQ(Numeros(), (std::vector<int>{5, 9, 1, 2}));
  t.First();
  t.Edit();
  t.SetAsInteger("DPI_CODIGO", 7);
  t.Post();
  EXPECT_EQ(t.RecNo(), 3);
  // First is row 5, the first stored, so in department 7 it goes before 2, giving 9, 1, 5, 2 with
  // row 5 third.
  EXPECT_EQ(Numeros(), (std::vector<int>{9, 1, 5, 2}));
  // A row the filter leaves out leaves the selection, and the table goes to its first row.
  ASSERT_TRUE(t.FindKey({Decimal{7, 0}}));
  t.Edit();
  t.SetAsString("VIT_IMPR", "S");
  t.Post();
  // Row 5 is the first row of department 7. Marked S, it leaves the selection, and the table
  // stands at row 9, the first shown, with Bof set.
  EXPECT_EQ(t.RecNo(), 1);
  EXPECT_TRUE(t.Bof());
  EXPECT_EQ(Numeros(), (std::vector<int>{9, 1, 2}));
  // A named index given new fields orders the selection by them from the next row written on.
  t.AddIndex("Produto", "PRO_CODIGO");
  t.SetIndexName("Produto");
  t.AddIndex("Produto", "VIT_NUMLANCTO");
  Incluir(3, 1, 3, "N");
  // Redefining Produto while it is in use gives it the new field. Once row 3 is written the order
  // is by number, 1, 2, 3, 9, whereas by product it would be 3, 2, 9, 1.
  EXPECT_EQ(Numeros(), (std::vector<int>{1, 2, 3, 9}));
}

TEST_F(TabelaItens, EmptyingKeepsFilterAndIndexAndAClosedTableRaises) {
  Incluir(1, 10, 3, "N");
  FiltrarNaoImpressos();
  t.SetFiltered(true);
  t.SetIndexFieldNames("VIT_NUMLANCTO");
  t.EmptyDataSet();
  EXPECT_TRUE(t.IsEmpty());
  // An empty table reads its fields as null.
  EXPECT_TRUE(t.FieldByName("PRO_CODIGO").IsNull());
  EXPECT_EQ(t.Filter(), "VIT_IMPR = 'N' ");
  EXPECT_EQ(t.IndexFieldNames(), "VIT_NUMLANCTO");
  t.Close();
  EXPECT_THROW(t.EmptyDataSet(), ErroDataset);
  EXPECT_THROW(t.Append(), ErroDataset);
  EXPECT_THROW(t.FieldByName("PRO_CODIGO"), ErroDataset);
}

// ---- Field kinds ------------------------------------------------------------------------------

struct CasoCampo {
  const char* nome;
  DefinicaoCampo campo;
  Valor entrada;
  Valor guardado;  // what the field holds afterwards
};

// Gives each case its name in failure messages instead of a dump of its bytes.
void PrintTo(const CasoCampo& caso, std::ostream* os) { *os << caso.nome; }

class CamposPorTipo : public ::testing::TestWithParam<CasoCampo> {};

TEST_P(CamposPorTipo, ValueIsConvertedToTheFieldsKind) {
  const CasoCampo& caso = GetParam();
  TTabelaMemoria t("cdsTeste");
  t.CreateDataSet({caso.campo});
  t.Append();
  t.SetValor(caso.campo.nome.toLower(), caso.entrada);  // names without regard to case
  t.Post();
  EXPECT_EQ(t.FieldByName(caso.campo.nome).Dado(), caso.guardado);
}

// One fixed day serves as both input and expected value, so the date cases do not depend on the
// current day.
const QDate kDia(2024, 3, 5);

// Decimal{a, b} reads as a over ten to the b, as the quantity case shows (15, 1 gives 1.5). Money
// keeps four decimals, so 12.34567 is stored as 12.3457. Text is cut to its width, and a float
// stored as an integer loses its fraction. An invalid date-time stores 30 December 1899 as a date
// and midnight as a time.
INSTANTIATE_TEST_SUITE_P(
    Tabela, CamposPorTipo,
    ::testing::Values(
        CasoCampo{"TextCutToWidth", {"VEN_NOMECLI", TipoCampo::Texto, 20}, QString("MARIA APARECIDA DOS SANTOS"),
                  QString("MARIA APARECIDA DOS ")},
        CasoCampo{"MarkCutToOneCharacter", {"VIT_IMPR", TipoCampo::Texto, 1}, QString("Sim"), QString("S")},
        CasoCampo{"NumberIntoText", {"VIT_COMBINADO", TipoCampo::Texto, 11}, Decimal{12, 0}, QString("12")},
        CasoCampo{"TextIntoInteger", {"PRO_CODIGO", TipoCampo::Inteiro}, QString(" 42"), Decimal{42, 0}},
        CasoCampo{"FloatIntoIntegerTruncates", {"PRO_CODIGO", TipoCampo::Inteiro}, 7.9, Decimal{7, 0}},
        CasoCampo{"NullStaysNull", {"PRV_CONTROLE", TipoCampo::Inteiro}, std::monostate{}, std::monostate{}},
        CasoCampo{"MoneyExactToFourDecimals", {"VlrUnit", TipoCampo::Moeda}, Decimal{1234567, 5}, Decimal{123457, 4}},
        CasoCampo{"QuantityAsFloat", {"VIT_QTDE", TipoCampo::Real}, Decimal{15, 1}, 1.5},
        CasoCampo{"DateOfADateTime", {"CAI_DATA", TipoCampo::Data}, QDateTime(kDia, QTime(13, 4)), kDia},
        CasoCampo{"TimeOfADateTime", {"VIT_HORA", TipoCampo::Hora}, QDateTime(kDia, QTime(13, 4, 5)), QTime(13, 4, 5)},
        CasoCampo{"InvalidDateTimeIsTheZeroDate", {"CAI_DATA", TipoCampo::Data}, QDateTime(), QDate(1899, 12, 30)},
        CasoCampo{"InvalidDateTimeIsMidnight", {"VIT_HORA", TipoCampo::Hora}, QDateTime(), QTime(0, 0)},
        CasoCampo{"Boolean", {"ObsPersonalizada", TipoCampo::Logico}, Decimal{1, 0}, true}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(CamposPorTipo, IntegersOutsideTheirKindsRangeRaise) {
  TTabelaMemoria t("cdsTeste");
  t.CreateDataSet({{"VIT_NUMLANCTO", TipoCampo::InteiroPequeno}, {"PRO_CODIGO", TipoCampo::Inteiro}});
  t.Append();
  // A small integer holds -32768 to 32767, so 32767 fits and one past either end raises.
  t.SetAsInteger("VIT_NUMLANCTO", 32767);
  EXPECT_THROW(t.SetAsInteger("VIT_NUMLANCTO", 32768), ErroDataset);
  EXPECT_THROW(t.SetAsInteger("VIT_NUMLANCTO", -32769), ErroDataset);
  try {
    // This is one above the largest 32-bit integer; the message is checked word for word.
    t.SetAsInteger("PRO_CODIGO", 2147483648LL);
    ADD_FAILURE() << "no error";
  } catch (const ErroDataset& e) {
    EXPECT_STREQ(e.what(),
                 "2147483648 is not a valid value for field 'PRO_CODIGO'. The allowed range is -2147483648 to 2147483647");
  }
  // The refused values left the fields as they were: the small integer holds 32767 and PRO_CODIGO
  // stays null.
  t.Post();
  EXPECT_EQ(t.FieldByName("VIT_NUMLANCTO").AsInteger(), 32767);
  EXPECT_EQ(t.FieldByName("PRO_CODIGO").AsInteger(), 0);  // a null integer reads 0
}

TEST(CamposPorTipo, RequiredFieldWithoutValueIsRefusedAndNothingIsStored) {
  TTabelaMemoria t("cdsTeste");
  // The last member makes LOJ_CODIGO required. It gets no value in this first row, so Post raises.
  t.CreateDataSet({{"PRO_CODIGO", TipoCampo::Inteiro}, {"LOJ_CODIGO", TipoCampo::Inteiro, 0, true}});
  t.Append();
  t.SetAsInteger("PRO_CODIGO", 5);
  EXPECT_THROW(t.Post(), ErroDataset);
  // Cancel drops the refused row, so nothing was stored.
  t.Cancel();
  EXPECT_TRUE(t.IsEmpty());
  t.Append();
  t.SetAsInteger("LOJ_CODIGO", 1);
  t.Post();
  EXPECT_EQ(t.RecordCount(), 1);
}

TEST(TabelasImpressao, FieldListsHoldEveryFieldOnceWithTheRequiredOnes) {
  struct Lista {
    const std::vector<DefinicaoCampo>& campos;
    size_t tamanho;
    QStringList obrigatorios;
  };
  // Gives each list's size and its required fields, in the order the list holds them.
  const Lista listas[] = {{CamposImpressao(), 44, {"LOJ_CODIGO"}},
                          {CamposImpressaoObs(), 3, {}},
                          {CamposVendaItemAgrupado(), 33, {"VEN_CONTROLE", "CAI_DATA", "LOJ_CODIGO"}}};
  for (const Lista& lista : listas) {
    EXPECT_EQ(lista.campos.size(), lista.tamanho);
    QStringList nomes;
    QStringList obrigatorios;
    for (const DefinicaoCampo& c : lista.campos) {
      // Names must be unique ignoring case, because field lookup ignores case.
      EXPECT_FALSE(nomes.contains(c.nome, Qt::CaseInsensitive)) << c.nome.toStdString();
      nomes << c.nome;
      if (c.obrigatorio) obrigatorios << c.nome;
    }
    EXPECT_EQ(obrigatorios, lista.obrigatorios);
  }
}

}  // namespace
