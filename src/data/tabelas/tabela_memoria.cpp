/*
 * Implements the writable table on top of the table machine. CreateDataSet declares the fields and
 * opens the table empty, Append or Edit fills edicao_ with a row buffer, and SetValor converts
 * each value to its field's kind. Post checks the required fields, stores the buffer and calls
 * RecolocarLinha so that only that row is placed anew. Every method except Converter first checks
 * that the caller holds the table's lock.
 */
#include "data/tabelas/tabela_memoria.h"

#include "data/banco/erros_banco.h"
#include "platform/conversao_inteiro.h"

namespace {

// The zero date-time of the installation's programs: what a date-time without a value stands for.
const QDateTime kDataHoraZero(QDate(1899, 12, 30), QTime(0, 0));

// Integers are range-checked by field kind and stored as a Decimal of scale 0; 40000 set into an
// InteiroPequeno field is outside the 16-bit range and raises ErroDataset.
Valor InteiroNaFaixa(const DefinicaoCampo& campo, qint64 n) {
  const FaixaInteiro faixa = campo.tipo == TipoCampo::InteiroPequeno ? FaixaDe<qint16>() : FaixaDe<qint32>();
  if (!faixa.Contem(n)) {
    throw ErroDataset(QString("%1 is not a valid value for field '%2'. The allowed range is %3 to %4")
                          .arg(n)
                          .arg(campo.nome)
                          .arg(faixa.minimo)
                          .arg(faixa.maximo));
  }
  return Decimal{n, 0};
}

}  // namespace

void TTabelaMemoria::CreateDataSet(std::vector<DefinicaoCampo> campos) {
  travaExigida.Exigir("TTabelaMemoria::CreateDataSet");
  campos_ = std::move(campos);
  std::vector<QString> nomes;
  for (const DefinicaoCampo& c : campos_) nomes.push_back(c.nome);
  // A buffered row from the old fields is dropped, since it would not match the new columns.
  edicao_.reset();
  Carregar(std::move(nomes), {});
}

void TTabelaMemoria::Close() {
  travaExigida.Exigir("TTabelaMemoria::Close");
  Fechar();
  campos_.clear();
}

void TTabelaMemoria::EmptyDataSet() {
  travaExigida.Exigir("TTabelaMemoria::EmptyDataSet");
  ExigirAberta();
  edicao_.reset();
  LinhasArmazenadas().clear();
  Reselecionar();
}

void TTabelaMemoria::Append() {
  travaExigida.Exigir("TTabelaMemoria::Append");
  ExigirAberta();
  // Every field starts null, and a linhaEditada_ of -1 marks the buffer as an append.
  edicao_ = Linha(campos_.size());
  linhaEditada_ = -1;
}

void TTabelaMemoria::Edit() {
  travaExigida.Exigir("TTabelaMemoria::Edit");
  ExigirAberta();
  // Calling Edit while a row is already being appended or edited keeps that buffer.
  if (edicao_) return;
  const int linha = LinhaAtual();
  if (linha < 0) throw ErroDataset(QString("%1: Cannot perform this operation on an empty dataset").arg(Nome()));
  edicao_ = LinhasArmazenadas()[static_cast<size_t>(linha)];
  linhaEditada_ = linha;
}

void TTabelaMemoria::Post() {
  travaExigida.Exigir("TTabelaMemoria::Post");
  if (!edicao_) throw ErroDataset(QString("%1: Dataset not in edit or insert mode").arg(Nome()));
  for (size_t i = 0; i < campos_.size(); ++i) {
    if (campos_[i].obrigatorio && std::holds_alternative<std::monostate>((*edicao_)[i])) {
      throw ErroDataset(QString("Field '%1' must have a value").arg(campos_[i].nome));
    }
  }
  std::vector<Linha>& linhas = LinhasArmazenadas();
  int linha = linhaEditada_;
  if (linha < 0) {
    linhas.push_back(std::move(*edicao_));
    // The appended row's stored index is the last one, which RecolocarLinha needs to place it.
    linha = static_cast<int>(linhas.size()) - 1;
  } else {
    linhas[static_cast<size_t>(linha)] = std::move(*edicao_);
  }
  // The buffer is dropped before RecolocarLinha, so FieldByName then reads the stored row.
  edicao_.reset();
  RecolocarLinha(linha);
}

void TTabelaMemoria::Cancel() {
  travaExigida.Exigir("TTabelaMemoria::Cancel");
  edicao_.reset();
}

void TTabelaMemoria::SetValor(const QString& nome, const Valor& valor) {
  travaExigida.Exigir("TTabelaMemoria::SetValor");
  // The field is looked up first, so a closed table or an unknown field raises ErroDataset before
  // the edit-mode check.
  const auto c = static_cast<size_t>(ColunaExigida(nome));
  if (!edicao_) throw ErroDataset(QString("%1: Dataset not in edit or insert mode").arg(Nome()));
  (*edicao_)[c] = Converter(campos_[c], valor);
}

Valor TTabelaMemoria::Converter(const DefinicaoCampo& campo, const Valor& valor) const {
  // Null passes through unchanged. Other values are read through Campo and rebuilt in the field's
  // kind: a date or time without a valid value takes the part of the zero date-time, currency is
  // kept exactly at four decimals, and text is cut to the field's width.
  if (std::holds_alternative<std::monostate>(valor)) return valor;
  const Campo lido(campo.nome, valor);
  const auto dataHora = [&] {
    const QDateTime dt = lido.AsDateTime();
    return dt.isValid() ? dt : kDataHoraZero;
  };
  switch (campo.tipo) {
    case TipoCampo::Inteiro:
    case TipoCampo::InteiroPequeno:
      return InteiroNaFaixa(campo, lido.AsInt64());
    case TipoCampo::Real:
      return lido.AsFloat();
    case TipoCampo::Moeda:
      return Decimal{lido.AsCurrency().Escalado(), 4};
    case TipoCampo::Data:
      return dataHora().date();
    case TipoCampo::Hora:
      return dataHora().time();
    case TipoCampo::Texto:
      return lido.AsString().left(campo.tamanho);
    case TipoCampo::Logico:
      return lido.AsBoolean();
  }
  return valor;
}
