// Loading an in-memory table row by row, as the print road loads the catalogue observations of a
// request (cdsImpressaoObs, its index "VIT_NumLancto" kept from request to request): the time to
// append n rows with the index set and without it, the item numbers in a shuffled order with a few
// observations each. The median of a few rounds for each size.
//   bench_tabela_memoria
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

#include "maquina.h"
#include "data/tabelas/tabela_memoria.h"
#include "data/tabelas/tabelas_impressao.h"

namespace {

constexpr int kRodadas = 7;

// Milliseconds to append `linhas` rows to an emptied table, its index set or not.
double Carregar(TTabelaMemoria& t, const std::vector<int>& numeros, bool comIndice) {
  t.EmptyDataSet();
  t.SetIndexFieldNames(comIndice ? "VIT_NumLancto" : "");
  QElapsedTimer relogio;
  relogio.start();
  for (size_t i = 0; i < numeros.size(); ++i) {
    t.Append();
    t.SetAsInteger("VIT_NumLancto", numeros[i]);
    t.SetAsInteger("OBS_CODIGO", static_cast<qint64>(i));
    t.SetAsString("OBS_DESCRICAO", "SEM CEBOLA");
    t.Post();
  }
  return static_cast<double>(relogio.nsecsElapsed()) / 1e6;
}

double Mediana(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main() {
  ImprimirMaquina();
  TTabelaMemoria t("cdsImpressaoObs");
  t.CreateDataSet(CamposImpressaoObs());
  std::mt19937 sorteio(42);
  std::printf("%8s %14s %14s\n", "rows", "index, ms", "no index, ms");
  for (const int linhas : {500, 1500, 3000}) {
    std::vector<int> numeros;
    for (int i = 0; i < linhas; ++i) numeros.push_back(i / 3 + 1);  // three observations per item
    std::shuffle(numeros.begin(), numeros.end(), sorteio);
    std::vector<double> comIndice;
    std::vector<double> semIndice;
    for (int r = 0; r < kRodadas; ++r) {
      comIndice.push_back(Carregar(t, numeros, true));
      semIndice.push_back(Carregar(t, numeros, false));
    }
    std::printf("%8d %14.2f %14.2f\n", linhas, Mediana(comIndice), Mediana(semIndice));
  }
  return 0;
}
