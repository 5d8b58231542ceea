#pragma once
// The query object of the data module: an SQL text on a connection and a transaction; once open it
// holds every row of its result. Fields are found by name without regard to letter case.
#include <QHash>
#include <QString>
#include <vector>

#include "data/banco/campo.h"
#include "data/banco/firebird.h"

class TConsulta {
 public:
  TConsulta(FbConexao& conexao, FbTransacao& transacao, QString sql);

  const QString& SQL() const { return sql_; }
  FbTransacao& Transacao() const { return transacao_; }

  // Runs the query and fetches every row; raises ErroBanco and stays closed on a server error.
  void Open();
  // Runs the text as a statement; with `contarLinhas` also asks the server for the rows it changed.
  void ExecSQL(bool contarLinhas = false);
  // Rows the last ExecSQL with `contarLinhas` inserted, changed or deleted (0 without).
  quint64 RowsAffected() const { return afetadas_; }
  void Close();
  bool Active() const { return aberta_; }

  int RecordCount() const;
  bool IsEmpty() const { return RecordCount() == 0; }
  bool Eof() const;
  bool Bof() const;
  void First();
  void Last();
  void Next();
  void Prior();

  // The field of the current row; raises ErroDataset when the query is not open or has no such field.
  Campo FieldByName(const QString& nome) const;
  bool TemCampo(const QString& nome) const;
  const std::vector<QString>& NomesCampos() const { return resultado_.nomes; }

 private:
  void ExigirAberta() const;

  FbConexao& conexao_;
  FbTransacao& transacao_;
  QString sql_;
  bool aberta_ = false;
  quint64 afetadas_ = 0;
  FbResultado resultado_;
  QHash<QString, int> indices_;  // upper-case field name -> column
  int linha_ = 0;
  bool eof_ = true;
  bool bof_ = true;
};
