#pragma once
// A writable in-memory table of the data module (the request item tables of the print road and the
// ticket groups): its fields are declared with a kind, a width for texts and a required mark; rows
// are appended and edited through a row buffer and stored on Post. It stands on the table machine
// of tabela_dados.h, so filters, index field lists, named indexes, FindKey, RecNo and the saved
// filter state are the same as on the sale tables.
//
// Writing a row:
//   t.Append();                       // or t.Edit() on the current row
//   t.SetAsInteger("PRO_CODIGO", 10); // fields by name without regard to case
//   t.SetAsString("PRO_DESCRICAO", descricao);   // cut to the field's width
//   t.Post();                         // raises ErroDataset when a required field is null
// Values are converted to the field's kind when set (a null stays null, and reads back the way
// Campo reads a null: 0, empty text, false); an integer outside its kind's range raises ErroDataset.
// A field set outside Append/Edit raises ErroDataset.
//
// A table of the data module is guarded by its lock: its writes check that the writer holds it
// (travaExigida, platform/espera_sem_trava.h).
#include <QDateTime>
#include <QString>
#include <vector>

#include "data/tabelas/tabela_dados.h"
#include "platform/espera_sem_trava.h"
#include "platform/moeda.h"

enum class TipoCampo {
  Inteiro,         // 32-bit signed
  InteiroPequeno,  // 16-bit signed
  Real,            // 64-bit floating
  Moeda,           // four decimals, stored exactly
  Data,            // date
  Hora,            // time of day
  Texto,           // text of at most `tamanho` characters
  Logico           // Boolean
};

struct DefinicaoCampo {
  QString nome;
  TipoCampo tipo = TipoCampo::Inteiro;
  int tamanho = 0;  // texts only
  bool obrigatorio = false;
};

class TTabelaMemoria : public TTabelaDados {
 public:
  explicit TTabelaMemoria(QString nome) : TTabelaDados(std::move(nome)) {}

  // Makes the table anew with these fields, empty and open (filter and index settings are kept).
  void CreateDataSet(std::vector<DefinicaoCampo> campos);
  void Close();
  // Deletes every row; the table stays open with its filter and index.
  void EmptyDataSet();
  const std::vector<DefinicaoCampo>& Campos() const { return campos_; }

  // Starts a new row, every field null; Post stores it after the rows already stored.
  void Append();
  // Starts changing the current row; raises ErroDataset when nothing is shown.
  void Edit();
  // Stores the row being written and goes to it (to the first row when the selection leaves it out).
  void Post();
  // Drops the row being written.
  void Cancel();
  bool Editando() const { return edicao_.has_value(); }

  void SetValor(const QString& nome, const Valor& valor);
  void SetAsInteger(const QString& nome, qint64 valor) { SetValor(nome, Decimal{valor, 0}); }
  void SetAsFloat(const QString& nome, double valor) { SetValor(nome, valor); }
  void SetAsCurrency(const QString& nome, Moeda valor) { SetValor(nome, Decimal{valor.Escalado(), 4}); }
  void SetAsString(const QString& nome, const QString& valor) { SetValor(nome, valor); }
  void SetAsDateTime(const QString& nome, const QDateTime& valor) { SetValor(nome, valor); }
  void SetAsBoolean(const QString& nome, bool valor) { SetValor(nome, valor); }
  void Clear(const QString& nome) { SetValor(nome, std::monostate{}); }

  // The lock the table's writes need; none for a table of no data module.
  TravaExigida travaExigida;

 private:
  Valor Converter(const DefinicaoCampo& campo, const Valor& valor) const;

  std::vector<DefinicaoCampo> campos_;
};
