#pragma once
// A table of the open sale: the rows of one query, each column typed as the database gives it, read
// only. What it shows can be narrowed by a filter and ordered by an index field list; a detail table
// shows only the rows that belong to the current row of its master table (equal link fields), and
// follows the master as it moves.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "data/campo.h"

class TTabelaVenda {
 public:
  using Linha = std::vector<Valor>;
  // The selection of a filter, given the table (for CampoDe) and one stored row.
  using Predicado = std::function<bool(const TTabelaVenda& tabela, const Linha& linha)>;

  explicit TTabelaVenda(QString nome) : nome_(std::move(nome)) {}
  // A detail of `mestre`, linked on the fields named in both.
  TTabelaVenda(QString nome, TTabelaVenda& mestre, QStringList camposLigacao);
  TTabelaVenda(const TTabelaVenda&) = delete;
  TTabelaVenda& operator=(const TTabelaVenda&) = delete;

  const QString& Nome() const { return nome_; }

  // Opens the table on these columns and rows (the filter and index settings are kept).
  void Abrir(std::vector<QString> nomes, std::vector<Linha> linhas);
  // Closes the table and its details.
  void Close();
  bool Active() const { return ativa_; }

  // The filter text is kept as set (it is what traces show); the predicate is the selection it
  // stands for. Filtering applies only while Filtered is on.
  void DefinirFiltro(const QString& texto, Predicado selecao);
  const QString& Filter() const { return filtro_; }
  void SetFiltered(bool ligado);
  bool Filtered() const { return filtrado_; }
  // Field names separated by ";": the rows shown are ordered by them (equal keys keep the stored
  // order). Empty: the stored order.
  void SetIndexFieldNames(const QString& campos);
  const QString& IndexFieldNames() const { return indice_; }

  // Rows shown (after the link to the master and the filter).
  int RecordCount() const { return static_cast<int>(visiveis_.size()); }
  bool IsEmpty() const { return visiveis_.empty(); }
  bool Eof() const { return eof_; }
  bool Bof() const { return bof_; }
  void First();
  void Last();
  void Next();
  void Prior();

  // A field of the current row. A table without rows reads every field as null; a closed table
  // or an unknown field raises ErroDataset.
  Campo FieldByName(const QString& nome) const;
  bool TemCampo(const QString& nome) const { return Coluna(nome) >= 0; }
  const std::vector<QString>& NomesCampos() const { return nomes_; }
  // A field of any stored row (for filter predicates).
  Campo CampoDe(const Linha& linha, const QString& nome) const;

 private:
  int Coluna(const QString& nome) const;
  int ColunaExigida(const QString& nome) const;
  // Recomputes the rows shown and goes to the first; details follow.
  void Atualizar();
  void Posicionar(int indice);
  void AtualizarDetalhes();

  QString nome_;
  bool ativa_ = false;
  std::vector<QString> nomes_;
  std::vector<Linha> linhas_;
  std::vector<int> visiveis_;  // indexes into linhas_, in the order shown
  int atual_ = 0;
  bool eof_ = true;
  bool bof_ = true;
  QString filtro_;
  Predicado selecao_;
  bool filtrado_ = false;
  QString indice_;
  TTabelaVenda* mestre_ = nullptr;
  QStringList ligacao_;
  std::vector<TTabelaVenda*> detalhes_;
};

// Orders two column values: null first, then by value (exact decimals by their amount).
int CompararValores(const Valor& a, const Valor& b);
