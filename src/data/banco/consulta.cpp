/*
 * TConsulta runs its SQL through FbExecutar and keeps the whole result in memory, with a row index
 * moving over it. Open fills the rows and an upper-case name-to-column index. ExecSQL runs the
 * text without a result and records only the affected count. Close resets everything, after which
 * moves and field reads raise ErroDataset while Eof and Bof read true.
 */
#include "data/banco/consulta.h"

TConsulta::TConsulta(FbConexao& conexao, FbTransacao& transacao, QString sql)
    : conexao_(conexao), transacao_(transacao), sql_(std::move(sql)) {}

void TConsulta::Open() {
  // Closing first means a server error in FbExecutar leaves the query closed instead of still
  // showing old rows.
  Close();
  FbExecutar(conexao_, transacao_, sql_, &resultado_);
  for (int i = 0; i < static_cast<int>(resultado_.nomes.size()); ++i) {
    // QHash insert overwrites, so when two columns share a name regardless of case, the later
    // column wins.
    indices_.insert(resultado_.nomes[static_cast<std::size_t>(i)].toUpper(), i);
  }
  aberta_ = true;
  First();
}

void TConsulta::ExecSQL(bool contarLinhas) {
  // ExecSQL drops any open result, so FieldByName raises until the next Open.
  Close();
  afetadas_ = FbExecutar(conexao_, transacao_, sql_, nullptr, contarLinhas);
}

void TConsulta::Close() {
  aberta_ = false;
  resultado_ = {};
  indices_.clear();
  linha_ = 0;
  eof_ = bof_ = true;
}

void TConsulta::ExigirAberta() const {
  if (!aberta_) throw ErroDataset("Cannot perform this operation on a closed dataset");
}

int TConsulta::RecordCount() const {
  ExigirAberta();
  return static_cast<int>(resultado_.linhas.size());
}

bool TConsulta::Eof() const { return !aberta_ || eof_; }
bool TConsulta::Bof() const { return !aberta_ || bof_; }

void TConsulta::First() {
  ExigirAberta();
  linha_ = 0;
  bof_ = true;
  // An empty result is at Eof at once, so a First/Eof/Next loop runs zero times.
  eof_ = resultado_.linhas.empty();
}

void TConsulta::Last() {
  ExigirAberta();
  linha_ = resultado_.linhas.empty() ? 0 : RecordCount() - 1;
  // Last sets Eof true while the current row is the final one, so a loop testing Eof stops at
  // once.
  eof_ = true;
  bof_ = resultado_.linhas.empty();
}

void TConsulta::Next() {
  ExigirAberta();
  bof_ = false;
  // Next does not move off the final row; it only sets Eof. With 3 rows, Next at index 2 leaves
  // the row at 2 and ends the loop after that row was read.
  if (linha_ + 1 < RecordCount()) {
    ++linha_;
  } else {
    eof_ = true;
  }
}

void TConsulta::Prior() {
  ExigirAberta();
  eof_ = false;
  if (linha_ > 0) {
    --linha_;
  } else {
    bof_ = true;
  }
}

bool TConsulta::TemCampo(const QString& nome) const { return indices_.contains(nome.toUpper()); }

Campo TConsulta::FieldByName(const QString& nome) const {
  ExigirAberta();
  const auto it = indices_.constFind(nome.toUpper());
  if (it == indices_.constEnd()) throw ErroDataset(QString("Field '%1' not found").arg(nome));
  // On an empty result the field comes back null with the column's name, so it reads as 0 or empty
  // text rather than raising.
  if (resultado_.linhas.empty()) return Campo(resultado_.nomes[static_cast<std::size_t>(*it)], {});
  return Campo(resultado_.nomes[static_cast<std::size_t>(*it)],
               resultado_.linhas[static_cast<std::size_t>(linha_)][static_cast<std::size_t>(*it)]);
}
