/*
 * Every setter here (Abrir, Close, the filter and the index) ends in Atualizar, which rebuilds
 * visiveis_ from linhas_ and moves to the first row. Navigation changes atual_ through Posicionar,
 * which refreshes every table registered in detalhes_, so a detail's rows track its master's
 * current row. CompararValores supplies the single ordering used both for matching link fields and
 * for sorting by the index.
 */
#include "data/tabela_venda.h"

#include <algorithm>

#include "data/erros_banco.h"

namespace {

template <typename T>
int Ordem(const T& a, const T& b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

int CompararDecimais(const Decimal& a, const Decimal& b) {
  __extension__ typedef __int128 Inteiro128;
  Inteiro128 x = a.digitos;
  Inteiro128 y = b.digitos;
  for (int i = a.escala; i < b.escala; ++i) x *= 10;
  for (int i = b.escala; i < a.escala; ++i) y *= 10;
  return Ordem(x, y);
}

}  // namespace

int CompararValores(const Valor& a, const Valor& b) {
  const bool nuloA = std::holds_alternative<std::monostate>(a);
  const bool nuloB = std::holds_alternative<std::monostate>(b);
  // Null sorts before every value, and two nulls are equal.
  if (nuloA || nuloB) return nuloA == nuloB ? 0 : (nuloA ? -1 : 1);
  // For different alternatives, a Decimal and a double compare as floating values. Any other mix
  // is ordered by variant index, so such values never compare equal.
  if (a.index() != b.index()) {
    const auto numero = [](const Valor& v) { return std::holds_alternative<Decimal>(v) || std::holds_alternative<double>(v); };
    if (numero(a) && numero(b)) return Ordem(Campo({}, a).AsFloat(), Campo({}, b).AsFloat());
    return Ordem(a.index(), b.index());
  }
  if (const auto* d = std::get_if<Decimal>(&a)) return CompararDecimais(*d, std::get<Decimal>(b));
  if (const auto* v = std::get_if<double>(&a)) return Ordem(*v, std::get<double>(b));
  if (const auto* s = std::get_if<QString>(&a)) return Ordem(*s, std::get<QString>(b));
  if (const auto* d = std::get_if<QDate>(&a)) return Ordem(*d, std::get<QDate>(b));
  if (const auto* t = std::get_if<QTime>(&a)) return Ordem(*t, std::get<QTime>(b));
  if (const auto* dt = std::get_if<QDateTime>(&a)) return Ordem(*dt, std::get<QDateTime>(b));
  return Ordem(std::get<bool>(a), std::get<bool>(b));
}

TTabelaVenda::TTabelaVenda(QString nome, TTabelaVenda& mestre, QStringList camposLigacao)
    : nome_(std::move(nome)), mestre_(&mestre), ligacao_(std::move(camposLigacao)) {
  // The detail registers itself so that each move of the master refreshes it.
  mestre.detalhes_.push_back(this);
}

void TTabelaVenda::Abrir(std::vector<QString> nomes, std::vector<Linha> linhas) {
  nomes_ = std::move(nomes);
  linhas_ = std::move(linhas);
  ativa_ = true;
  Atualizar();
}

void TTabelaVenda::Close() {
  // Details close first. The master's own refresh then finds them inactive and leaves them empty.
  for (TTabelaVenda* d : detalhes_) d->Close();
  ativa_ = false;
  nomes_.clear();
  linhas_.clear();
  Atualizar();
}

void TTabelaVenda::DefinirFiltro(const QString& texto, Predicado selecao) {
  filtro_ = texto;
  selecao_ = std::move(selecao);
  // While filtering is off, the new predicate waits for SetFiltered(true) to take effect.
  if (filtrado_) Atualizar();
}

void TTabelaVenda::SetFiltered(bool ligado) {
  filtrado_ = ligado;
  Atualizar();
}

void TTabelaVenda::SetIndexFieldNames(const QString& campos) {
  indice_ = campos;
  Atualizar();
}

int TTabelaVenda::Coluna(const QString& nome) const {
  for (size_t i = 0; i < nomes_.size(); ++i) {
    if (nomes_[i].compare(nome, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
  }
  return -1;
}

int TTabelaVenda::ColunaExigida(const QString& nome) const {
  if (!ativa_) throw ErroDataset(QString("%1: Cannot perform this operation on a closed dataset").arg(nome_));
  const int c = Coluna(nome);
  if (c < 0) throw ErroDataset(QString("%1: Field '%2' not found").arg(nome_, nome));
  return c;
}

Campo TTabelaVenda::CampoDe(const Linha& linha, const QString& nome) const {
  return Campo(nome, linha[static_cast<size_t>(ColunaExigida(nome))]);
}

Campo TTabelaVenda::FieldByName(const QString& nome) const {
  const int c = ColunaExigida(nome);
  if (visiveis_.empty()) return Campo(nome, std::monostate{});
  return Campo(nome, linhas_[static_cast<size_t>(visiveis_[static_cast<size_t>(atual_)])][static_cast<size_t>(c)]);
}

void TTabelaVenda::Atualizar() {
  visiveis_.clear();
  if (ativa_) {
    // A detail of a closed or empty master shows no rows, whatever it has stored.
    const bool mestreComLinha = mestre_ && mestre_->ativa_ && !mestre_->visiveis_.empty();
    for (size_t i = 0; i < linhas_.size(); ++i) {
      const Linha& linha = linhas_[i];
      if (mestre_) {
        if (!mestreComLinha) break;
        bool pertence = true;
        for (const QString& campo : ligacao_) {
          const Valor& meu = linha[static_cast<size_t>(ColunaExigida(campo))];
          // Every link field must match the master's current row. ColunaExigida raises if the
          // detail lacks one of them.
          if (CompararValores(meu, mestre_->FieldByName(campo).Dado()) != 0) pertence = false;
        }
        if (!pertence) continue;
      }
      // A filter set without a predicate passes every row.
      if (filtrado_ && selecao_ && !selecao_(*this, linha)) continue;
      visiveis_.push_back(static_cast<int>(i));
    }
    if (!indice_.isEmpty()) {
      std::vector<int> colunas;
      // Each index name is resolved before sorting, so an unknown field raises ErroDataset from
      // Atualizar before visiveis_ is reordered.
      for (const QString& campo : indice_.split(';', Qt::SkipEmptyParts)) colunas.push_back(ColunaExigida(campo.trimmed()));
      std::stable_sort(visiveis_.begin(), visiveis_.end(), [&](int a, int b) {
        for (int c : colunas) {
          const int r = CompararValores(linhas_[static_cast<size_t>(a)][static_cast<size_t>(c)],
                                        linhas_[static_cast<size_t>(b)][static_cast<size_t>(c)]);
          if (r != 0) return r < 0;
        }
        return false;
      });
    }
  }
  Posicionar(0);
  // After a refresh the cursor sits on the first row, so Bof holds even when there are rows.
  bof_ = true;
}

void TTabelaVenda::Posicionar(int indice) {
  // The index is clamped to the rows shown. With no rows it becomes 0, and FieldByName then
  // returns nulls.
  atual_ = std::clamp(indice, 0, std::max(0, RecordCount() - 1));
  eof_ = visiveis_.empty();
  bof_ = visiveis_.empty();
  AtualizarDetalhes();
}

void TTabelaVenda::AtualizarDetalhes() {
  for (TTabelaVenda* d : detalhes_) d->Atualizar();
}

void TTabelaVenda::First() {
  Posicionar(0);
  bof_ = true;
}

void TTabelaVenda::Last() {
  Posicionar(RecordCount() - 1);
  // Unlike Posicionar alone, Last also sets Eof, even when there are rows.
  eof_ = true;
}

void TTabelaVenda::Next() {
  if (atual_ + 1 < RecordCount()) {
    Posicionar(atual_ + 1);
  } else {
    // At the last row, Next stays where it is and only raises Eof.
    eof_ = true;
  }
}

void TTabelaVenda::Prior() {
  if (atual_ > 0) {
    Posicionar(atual_ - 1);
  } else {
    bof_ = true;
  }
}
