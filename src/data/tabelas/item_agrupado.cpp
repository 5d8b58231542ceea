/*
 * Keeps the grouped items as a vector of TItemAgrupado held in index order. Append trims the text
 * fields to their widths and re-sorts after every row, and SetIndexFieldNames re-sorts and
 * rewinds. Only Codigo, Nivel, VlrUnit and Ordem can be index fields; any other name raises
 * ErroDataset. Localizar returns a pointer into the vector, which a later Append or re-sort can
 * move.
 */
#include "data/tabelas/item_agrupado.h"

#include <QStringList>
#include <algorithm>
#include <functional>

#include "data/banco/erros_banco.h"
#include "data/tabelas/ordem.h"

namespace {

QString Cortar(const QString& texto, int largura) { return texto.left(largura); }

using Comparacao = std::function<int(const TItemAgrupado&, const TItemAgrupado&)>;

Comparacao ComparacaoDoCampo(const QString& campo) {
  if (campo.compare("Codigo", Qt::CaseInsensitive) == 0) {
    return [](const TItemAgrupado& a, const TItemAgrupado& b) { return Ordem(a.Codigo, b.Codigo); };
  }
  if (campo.compare("Nivel", Qt::CaseInsensitive) == 0) {
    return [](const TItemAgrupado& a, const TItemAgrupado& b) { return Ordem(a.Nivel, b.Nivel); };
  }
  if (campo.compare("VlrUnit", Qt::CaseInsensitive) == 0) {
    return [](const TItemAgrupado& a, const TItemAgrupado& b) { return Ordem(a.VlrUnit, b.VlrUnit); };
  }
  if (campo.compare("Ordem", Qt::CaseInsensitive) == 0) {
    return [](const TItemAgrupado& a, const TItemAgrupado& b) { return Ordem(a.Ordem, b.Ordem); };
  }
  throw ErroDataset(QString("cdsItemAgrupado: Field '%1' not found").arg(campo));
}

std::vector<Comparacao> Comparacoes(const QString& campos) {
  std::vector<Comparacao> comparacoes;
  for (const QString& campo : campos.split(';', Qt::SkipEmptyParts)) comparacoes.push_back(ComparacaoDoCampo(campo.trimmed()));
  return comparacoes;
}

}  // namespace

// Recriar reopens the table empty, and the index setting survives because Close leaves indice_
// alone. Append raises until the table is opened this way.
void TTabelaItemAgrupado::Recriar() {
  Close();
  ativa_ = true;
}

void TTabelaItemAgrupado::Close() {
  ativa_ = false;
  linhas_.clear();
  atual_ = 0;
  eof_ = true;
}

void TTabelaItemAgrupado::SetIndexFieldNames(const QString& campos) {
  Comparacoes(campos);  // an unknown field raises before anything changes
  indice_ = campos;
  Ordenar();
  First();
}

void TTabelaItemAgrupado::Ordenar() {
  const std::vector<Comparacao> comparacoes = Comparacoes(indice_);
  // An empty index leaves the rows in the order they were appended.
  if (comparacoes.empty()) return;
  // stable_sort keeps append order among rows with equal keys, such as two items with the same
  // Codigo under the index "Codigo".
  std::stable_sort(linhas_.begin(), linhas_.end(), [&](const TItemAgrupado& a, const TItemAgrupado& b) {
    for (const Comparacao& c : comparacoes) {
      const int r = c(a, b);
      if (r != 0) return r < 0;
    }
    return false;
  });
}

TItemAgrupado* TTabelaItemAgrupado::Localizar(qint32 Codigo, qint16 Nivel, Moeda VlrUnit) {
  for (TItemAgrupado& linha : linhas_) {
    // The first row matching all three keys wins, and VlrUnit must be exactly equal.
    if (linha.Codigo == Codigo && linha.Nivel == Nivel && linha.VlrUnit == VlrUnit) return &linha;
  }
  return nullptr;
}

void TTabelaItemAgrupado::Append(TItemAgrupado linha) {
  if (!ativa_) throw ErroDataset("cdsItemAgrupado: Cannot perform this operation on a closed dataset");
  linha.Descricao = Cortar(linha.Descricao, TItemAgrupado::kTamanhoDescricao);
  linha.Unidade = Cortar(linha.Unidade, TItemAgrupado::kTamanhoUnidade);
  linha.VIT_NOMEINTEGRACAO = Cortar(linha.VIT_NOMEINTEGRACAO, TItemAgrupado::kTamanhoNomeIntegracao);
  if (linha.CodigoBarras) linha.CodigoBarras = Cortar(*linha.CodigoBarras, TItemAgrupado::kTamanhoCodigoBarras);
  linhas_.push_back(std::move(linha));
  // Sorting after each append keeps the vector in index order, so atual_ may now point at a
  // different row.
  Ordenar();
}

void TTabelaItemAgrupado::First() {
  atual_ = 0;
  eof_ = linhas_.empty();
}

void TTabelaItemAgrupado::Next() {
  // At the last row, Next stays where it is and only sets eof_.
  if (atual_ + 1 < RecordCount()) {
    ++atual_;
  } else {
    eof_ = true;
  }
}

const TItemAgrupado& TTabelaItemAgrupado::Atual() const {
  if (linhas_.empty()) throw ErroDataset("cdsItemAgrupado: the table has no rows");
  return linhas_[static_cast<size_t>(atual_)];
}
