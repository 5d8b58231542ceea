/*
 * Implements the table machine. The stored rows are narrowed into a selection (visiveis_, indexes
 * into linhas_) by the master link and the filter, then sorted stably by the index columns in
 * force, and the cursor is a position in that selection. Most setting changes (load, close,
 * filter, index) end in Reselecionar, which rebuilds the selection and repositions the cursor.
 * Each repositioning reselects every detail table, which is how details follow their master. After
 * one row is written, RecolocarLinha places only that row anew, and CompararValores gives the one
 * ordering used for sorting, linking and key search.
 */
#include "data/tabelas/tabela_dados.h"

#include <algorithm>

#include "data/banco/erros_banco.h"
#include "data/tabelas/filtro_tabela.h"
#include "data/tabelas/ordem.h"

namespace {

// Brings both decimals to the larger scale by multiplying the smaller-scale digits by 10, using
// 128-bit integers, then compares them as whole numbers: 15 at scale 1 (1.5) against 150 at scale
// 2 (1.50) makes x 150, so they compare equal.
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
  // Null comes before any value and equals only null: null against a Decimal 5 gives -1, and null
  // against null gives 0.
  if (nuloA || nuloB) return nuloA == nuloB ? 0 : (nuloA ? -1 : 1);
  if (a.index() != b.index()) {
    const auto numero = [](const Valor& v) { return std::holds_alternative<Decimal>(v) || std::holds_alternative<double>(v); };
    // A Decimal and a double compare through AsFloat, so Decimal 15 at scale 1 equals double 1.5.
    // Any other mix of kinds orders by the alternative's position in the variant, which keeps the
    // order fixed.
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

// The master keeps a pointer to this table and reselects it each time the master repositions.
TTabelaDados::TTabelaDados(QString nome, TTabelaDados& mestre, QStringList camposLigacao)
    : nome_(std::move(nome)), mestre_(&mestre), ligacao_(std::move(camposLigacao)) {
  mestre.detalhes_.push_back(this);
}

// The filter and index settings are kept; Reselecionar with no row given goes to the first row
// shown.
void TTabelaDados::Carregar(std::vector<QString> nomes, std::vector<Linha> linhas) {
  nomes_ = std::move(nomes);
  linhas_ = std::move(linhas);
  ativa_ = true;
  Reselecionar();
}

void TTabelaDados::Fechar() {
  // Details are closed first. The Reselecionar that follows empties this selection and
  // repositions, which reselects the details again.
  for (TTabelaDados* d : detalhes_) d->Fechar();
  ativa_ = false;
  edicao_.reset();
  nomes_.clear();
  linhas_.clear();
  Reselecionar();
}

void TTabelaDados::DefinirFiltro(const QString& texto) {
  // LerFiltro runs before either member is set, so a text it rejects leaves the old filter in
  // place. The selection is recomputed only while filtering is on; otherwise the new filter waits
  // for SetFiltered.
  selecao_ = LerFiltro(texto);
  filtro_ = texto;
  if (filtrado_) Reselecionar();
}

void TTabelaDados::SetFiltered(bool ligado) {
  filtrado_ = ligado;
  Reselecionar();
}

void TTabelaDados::RestaurarFiltro(const EstadoFiltro& estado) {
  filtro_ = estado.texto;
  selecao_ = estado.selecao;
  filtrado_ = estado.filtrado;
  Reselecionar();
}

void TTabelaDados::SetIndexFieldNames(const QString& campos) {
  // The named index is cleared because CamposDoIndice prefers a selected name over the field list.
  indice_ = campos;
  nomeIndice_.clear();
  Reselecionar();
}

// Names are stored upper-cased so that lookups ignore case; adding a name again replaces its field
// list.
void TTabelaDados::AddIndex(const QString& nome, const QString& campos) { indicesNomeados_[nome.toUpper()] = campos; }

void TTabelaDados::ClearIndexDefs() {
  indicesNomeados_.clear();
  // Only a table with a named index selected can change order; a field list in force does not
  // depend on the map.
  if (!nomeIndice_.isEmpty()) {
    nomeIndice_.clear();
    Reselecionar();
  }
}

void TTabelaDados::SetIndexName(const QString& nome) {
  // An empty name is accepted without lookup and, with IndexFieldNames cleared, selects the stored
  // order. The name is kept as given and is upper-cased only for lookups.
  if (!nome.isEmpty() && !indicesNomeados_.contains(nome.toUpper())) {
    throw ErroDataset(QString("%1: Index '%2' not found").arg(nome_, nome));
  }
  nomeIndice_ = nome;
  indice_.clear();
  Reselecionar();
}

QString TTabelaDados::CamposDoIndice() const {
  if (nomeIndice_.isEmpty()) return indice_;
  // A non-empty nomeIndice_ always has its key in the map: SetIndexName checks it, AddIndex never
  // removes one, and ClearIndexDefs clears the name together with the map.
  return indicesNomeados_.at(nomeIndice_.toUpper());
}

std::vector<int> TTabelaDados::ColunasDoIndice() const {
  std::vector<int> colunas;
  // Empty parts are skipped and names are trimmed, so "Codigo; Nivel;" gives two columns. A closed
  // table or an unknown field raises ErroDataset.
  for (const QString& campo : CamposDoIndice().split(';', Qt::SkipEmptyParts)) {
    colunas.push_back(ColunaExigida(campo.trimmed()));
  }
  return colunas;
}

int TTabelaDados::Coluna(const QString& nome) const {
  for (size_t i = 0; i < nomes_.size(); ++i) {
    // Case-insensitive linear search; the first matching column wins.
    if (nomes_[i].compare(nome, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
  }
  return -1;
}

void TTabelaDados::ExigirAberta() const {
  if (!ativa_) throw ErroDataset(QString("%1: Cannot perform this operation on a closed dataset").arg(nome_));
}

int TTabelaDados::ColunaExigida(const QString& nome) const {
  ExigirAberta();
  const int c = Coluna(nome);
  if (c < 0) throw ErroDataset(QString("%1: Field '%2' not found").arg(nome_, nome));
  return c;
}

Campo TTabelaDados::CampoDe(const Linha& linha, const QString& nome) const {
  return Campo(nome, linha[static_cast<size_t>(ColunaExigida(nome))]);
}

Campo TTabelaDados::FieldByName(const QString& nome) const {
  const auto c = static_cast<size_t>(ColunaExigida(nome));
  // Order of precedence: the row being written, then null when nothing is shown, then the current
  // shown row.
  if (edicao_) return Campo(nome, (*edicao_)[c]);
  if (visiveis_.empty()) return Campo(nome, std::monostate{});
  return Campo(nome, linhas_[static_cast<size_t>(LinhaAtual())][c]);
}

int TTabelaDados::LinhaAtual() const { return visiveis_.empty() ? -1 : visiveis_[static_cast<size_t>(atual_)]; }

int TTabelaDados::CompararChaves(const std::vector<int>& colunas, int a, int b) const {
  // The first index column that differs decides: with columns {Codigo, Nivel}, rows (10, 2) and
  // (10, 1) give 1 from Nivel.
  for (int c : colunas) {
    const int r = CompararValores(linhas_[static_cast<size_t>(a)][static_cast<size_t>(c)],
                                  linhas_[static_cast<size_t>(b)][static_cast<size_t>(c)]);
    if (r != 0) return r;
  }
  return 0;
}

void TTabelaDados::Reselecionar(int linha) {
  visiveis_.clear();
  if (ativa_) {
    // A detail shows nothing while its master is closed or shows no row.
    const bool mestreComLinha = mestre_ && mestre_->ativa_ && !mestre_->visiveis_.empty();
    // The link columns of this table and the master's values they must equal, looked up once.
    std::vector<std::pair<size_t, Valor>> ligacao;
    // The master's link values are read once, before the loop. A link field missing here or in the
    // master raises ErroDataset, but only when this table has rows.
    if (mestreComLinha && !linhas_.empty()) {
      for (const QString& campo : ligacao_) {
        const auto coluna = static_cast<size_t>(ColunaExigida(campo));
        ligacao.emplace_back(coluna, mestre_->FieldByName(campo).Dado());
      }
    }
    for (size_t i = 0; i < linhas_.size(); ++i) {
      const Linha& l = linhas_[i];
      if (mestre_) {
        // Without a master row, the loop stops at once and the selection stays empty.
        if (!mestreComLinha) break;
        const bool pertence = std::all_of(ligacao.begin(), ligacao.end(), [&](const auto& ligado) {
          return CompararValores(l[ligado.first], ligado.second) == 0;
        });
        if (!pertence) continue;
      }
      if (filtrado_ && selecao_ && !selecao_(*this, l)) continue;
      visiveis_.push_back(static_cast<int>(i));
    }
    // An unknown index field raises ErroDataset here, after visiveis_ is refilled but before
    // ordemDaSelecao_ changes.
    std::vector<int> colunas = ColunasDoIndice();
    if (!colunas.empty()) {
      std::stable_sort(visiveis_.begin(), visiveis_.end(),
                       [&](int a, int b) { return CompararChaves(colunas, a, b) < 0; });
    }
    // Records the columns the selection was sorted by, so that RecolocarLinha can tell whether the
    // order still matches the index in force.
    ordemDaSelecao_ = std::move(colunas);
  }
  IrParaLinha(linha);
}

void TTabelaDados::IrParaLinha(int linha) {
  const auto achada = std::find(visiveis_.begin(), visiveis_.end(), linha);
  // A row of -1, or one not shown, goes to the first row and sets Bof.
  if (linha >= 0 && achada != visiveis_.end()) {
    Posicionar(static_cast<int>(achada - visiveis_.begin()));
  } else {
    Posicionar(0);
    bof_ = true;
  }
}

void TTabelaDados::RecolocarLinha(int linha) {
  // Falls back to a full reselection whenever placing one row could differ from it: a closed
  // table, a detail (its rows depend on the master), an index naming an unknown field, or an index
  // changed since the last sort.
  if (!ativa_ || mestre_ || !IndiceConhecido() || ColunasDoIndice() != ordemDaSelecao_) {
    Reselecionar(linha);
    return;
  }
  // Only the written row is judged against the filter, because a selection decides on the row it
  // is given alone.
  const bool mostrada = !filtrado_ || !selecao_ || selecao_(*this, linhas_[static_cast<size_t>(linha)]);
  const auto estava = std::find(visiveis_.begin(), visiveis_.end(), linha);
  if (estava != visiveis_.end()) visiveis_.erase(estava);
  if (mostrada) {
    // The full reselection sorts the stored order stably: rows of equal keys stand by their place
    // among the stored rows.
    const auto lugar = std::lower_bound(visiveis_.begin(), visiveis_.end(), linha, [&](int a, int b) {
      const int r = CompararChaves(ordemDaSelecao_, a, b);
      // Breaking ties by stored index reproduces the stable sort, so an appended row (the highest
      // index) goes after every row with an equal key.
      return r != 0 ? r < 0 : a < b;
    });
    visiveis_.insert(lugar, linha);
  }
  IrParaLinha(linha);
}

bool TTabelaDados::IndiceConhecido() const {
  const QStringList campos = CamposDoIndice().split(';', Qt::SkipEmptyParts);
  return std::all_of(campos.begin(), campos.end(), [&](const QString& campo) { return Coluna(campo.trimmed()) >= 0; });
}

bool TTabelaDados::FindKey(const std::vector<Valor>& chave) {
  const std::vector<int> colunas = ColunasDoIndice();
  if (colunas.empty()) throw ErroDataset(QString("%1: No index currently active").arg(nome_));
  if (chave.size() > colunas.size()) throw ErroDataset(QString("%1: Too many key values").arg(nome_));
  // Linear scan of the shown rows in index order that compares only the first chave.size() index
  // columns. A shorter key therefore finds the first row matching its prefix, and an empty key
  // matches the first row shown.
  for (size_t i = 0; i < visiveis_.size(); ++i) {
    const Linha& l = linhas_[static_cast<size_t>(visiveis_[i])];
    bool igual = true;
    for (size_t k = 0; k < chave.size() && igual; ++k) {
      igual = CompararValores(l[static_cast<size_t>(colunas[k])], chave[k]) == 0;
    }
    if (igual) {
      Posicionar(static_cast<int>(i));
      return true;
    }
  }
  return false;
}

void TTabelaDados::Posicionar(int indice) {
  // The index is clamped into the selection; on an empty one atual_ is 0 and both Eof and Bof are
  // set.
  atual_ = std::clamp(indice, 0, std::max(0, RecordCount() - 1));
  eof_ = visiveis_.empty();
  bof_ = visiveis_.empty();
  AtualizarDetalhes();
}

void TTabelaDados::AtualizarDetalhes() {
  for (TTabelaDados* d : detalhes_) d->Reselecionar();
}

void TTabelaDados::First() {
  Posicionar(0);
  bof_ = true;
}

void TTabelaDados::Last() {
  // On an empty table RecordCount() - 1 is -1, which Posicionar clamps to 0.
  Posicionar(RecordCount() - 1);
  eof_ = true;
}

void TTabelaDados::Next() {
  if (atual_ + 1 < RecordCount()) {
    Posicionar(atual_ + 1);
  } else {
    // At the last row, Next only sets Eof: the cursor stays and details are not reselected.
    eof_ = true;
  }
}

void TTabelaDados::Prior() {
  if (atual_ > 0) {
    Posicionar(atual_ - 1);
  } else {
    bof_ = true;
  }
}
