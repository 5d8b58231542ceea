#pragma once
// The table machine of the data module's in-memory tables: named columns over stored rows, each
// value a Valor. What a table shows (its selection) can be narrowed by a filter and ordered by an
// index field list or a named index; a detail table shows only the rows that belong to the current
// row of its master table (equal link fields) and follows the master as it moves.
//
// Two kinds of table stand on it: the sale tables, which show the rows of a query and are read only
// (TTabelaVenda, tabela_venda.h), and the writable tables of the print road, whose fields are
// declared with their kinds and widths and whose rows are appended and edited (TTabelaMemoria,
// tabela_memoria.h).
//
// A filter is its text, kept as set (traces show it), and the selection read from that text
// (filtro_tabela.h), so the two cannot disagree. Filtering applies only while Filtered is on. A
// selection decides on the row it is given alone: after a row is written, only that row is judged
// again.
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "data/banco/campo.h"

class TTabelaDados {
 public:
  using Linha = std::vector<Valor>;
  // The selection of a filter, given the table (for CampoDe) and one stored row.
  using Predicado = std::function<bool(const TTabelaDados& tabela, const Linha& linha)>;
  // A table's filter as a whole, to be put back later (RestaurarFiltro).
  struct EstadoFiltro {
    QString texto;
    Predicado selecao;
    bool filtrado = false;
  };

  explicit TTabelaDados(QString nome) : nome_(std::move(nome)) {}
  // A detail of `mestre`, linked on the fields named in both.
  TTabelaDados(QString nome, TTabelaDados& mestre, QStringList camposLigacao);
  TTabelaDados(const TTabelaDados&) = delete;
  TTabelaDados& operator=(const TTabelaDados&) = delete;

  const QString& Nome() const { return nome_; }
  bool Active() const { return ativa_; }

  // Raises ErroDataset for a text filtro_tabela.h does not read.
  void DefinirFiltro(const QString& texto);
  const QString& Filter() const { return filtro_; }
  void SetFiltered(bool ligado);
  bool Filtered() const { return filtrado_; }
  EstadoFiltro SalvarFiltro() const { return {filtro_, selecao_, filtrado_}; }
  void RestaurarFiltro(const EstadoFiltro& estado);

  // Field names separated by ";": the rows shown are ordered by them (equal keys keep the stored
  // order). Empty: the stored order. Setting it clears IndexName.
  void SetIndexFieldNames(const QString& campos);
  const QString& IndexFieldNames() const { return indice_; }
  // Named indexes: a name for a field list, selected by SetIndexName (which clears IndexFieldNames;
  // an empty name selects the stored order). ClearIndexDefs forgets them all and empties IndexName.
  void AddIndex(const QString& nome, const QString& campos);
  void ClearIndexDefs();
  void SetIndexName(const QString& nome);
  const QString& IndexName() const { return nomeIndice_; }

  // Rows shown (after the link to the master and the filter).
  int RecordCount() const { return static_cast<int>(visiveis_.size()); }
  bool IsEmpty() const { return visiveis_.empty(); }
  bool Eof() const { return eof_; }
  bool Bof() const { return bof_; }
  void First();
  void Last();
  void Next();
  void Prior();
  // Position of the current row within the selection, from 1; 0 when nothing is shown.
  int RecNo() const { return visiveis_.empty() ? 0 : atual_ + 1; }
  // Goes to the first row shown, in index order, whose leading index fields equal the key values
  // (numbers compare by value whatever their kind); false, and the position kept, when there is none.
  // Raises ErroDataset without an index or with more key values than index fields.
  bool FindKey(const std::vector<Valor>& chave);

  // A field of the current row (of the row being written while a row is appended or edited). A
  // table without rows reads every field as null; a closed table or an unknown field raises
  // ErroDataset.
  Campo FieldByName(const QString& nome) const;
  bool TemCampo(const QString& nome) const { return Coluna(nome) >= 0; }
  const std::vector<QString>& NomesCampos() const { return nomes_; }
  // A field of any stored row (for filter selections).
  Campo CampoDe(const Linha& linha, const QString& nome) const;

 protected:
  // Opens on these columns and rows (the filter and index settings are kept), on the first row.
  void Carregar(std::vector<QString> nomes, std::vector<Linha> linhas);
  // Closes, with the details.
  void Fechar();
  // Raises ErroDataset when the table is closed.
  void ExigirAberta() const;
  int Coluna(const QString& nome) const;
  int ColunaExigida(const QString& nome) const;
  std::vector<Linha>& LinhasArmazenadas() { return linhas_; }
  // The stored row under the cursor; -1 when nothing is shown.
  int LinhaAtual() const;
  // Recomputes the selection; goes to the stored row `linha` when it is shown, else to the first.
  void Reselecionar(int linha = -1);
  // After the stored row `linha` was written (appended or changed): the selection and position
  // Reselecionar(linha) gives, found by placing that one row anew (a detail table is reselected).
  void RecolocarLinha(int linha);

  // The row being appended or edited, which FieldByName reads; -1 in `linhaEditada_` for an append.
  std::optional<Linha> edicao_;
  int linhaEditada_ = -1;

 private:
  // The index field list in force (IndexFieldNames or the selected named index).
  QString CamposDoIndice() const;
  std::vector<int> ColunasDoIndice() const;
  // Orders two stored rows by the index columns: <0, 0 or >0.
  int CompararChaves(const std::vector<int>& colunas, int a, int b) const;
  // Every field of the index in force is a column of the table.
  bool IndiceConhecido() const;
  // Goes to the stored row `linha` when it is shown, else to the first.
  void IrParaLinha(int linha);
  void Posicionar(int indice);
  void AtualizarDetalhes();

  QString nome_;
  bool ativa_ = false;
  std::vector<QString> nomes_;
  std::vector<Linha> linhas_;
  std::vector<int> visiveis_;  // indexes into linhas_, in the order shown
  std::vector<int> ordemDaSelecao_;  // the index columns visiveis_ was last ordered by
  int atual_ = 0;
  bool eof_ = true;
  bool bof_ = true;
  QString filtro_;
  Predicado selecao_;
  bool filtrado_ = false;
  QString indice_;
  QString nomeIndice_;
  std::map<QString, QString> indicesNomeados_;  // upper-case name -> field list
  TTabelaDados* mestre_ = nullptr;
  QStringList ligacao_;
  std::vector<TTabelaDados*> detalhes_;
};

// Orders two column values: null first, then by value (exact decimals by their amount; numbers of
// different kinds by value).
int CompararValores(const Valor& a, const Valor& b);
