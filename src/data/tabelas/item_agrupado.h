#pragma once
// The receipt groups table (cdsItemAgrupado): one row per item line of a pre-bill, rebuilt for each
// pre-bill from the sale's items. Texts are cut to their widths when a row is stored; the fields this
// table declares but the grouping never fills stay null.
#include <QString>
#include <optional>
#include <vector>

#include "platform/moeda.h"

struct TItemAgrupado {
  static constexpr int kTamanhoDescricao = 40;
  static constexpr int kTamanhoUnidade = 3;
  static constexpr int kTamanhoCodigoBarras = 15;
  static constexpr int kTamanhoNomeIntegracao = 25;

  qint32 Codigo = 0;        // PRO_CODIGO
  qint16 Nivel = 0;         // PNI_NIVEL
  QString Descricao;        // 40 characters
  Moeda VlrUnit;
  double Qtde = 0;
  Moeda Subtotal;           // a null subtotal is stored as 0, which is how every reader sees it
  QString Unidade;          // the product's unit, 3 characters
  qint16 Ordem = 0;         // item number of the line's first item
  bool Combinado = false;   // a composite or combined item's line
  qint16 QtdeCombinacao = 0;
  qint16 VIT_COMBINADO = 0;
  qint16 VIT_COMPOSTO = 0;
  std::optional<qint32> VIT_POSICAOCLI;
  Moeda VlrDesctoAuto;
  std::optional<Moeda> VlrDesctoAutoUnit;
  std::optional<QString> CodigoBarras;  // 15 characters
  std::optional<qint32> COP_CODIGO;
  QString VIT_NOMEINTEGRACAO;  // 25 characters
};

class TTabelaItemAgrupado {
 public:
  // Closes the table, makes it anew and opens it empty.
  void Recriar();
  void Close();
  bool Active() const { return ativa_; }

  // Field names separated by ";" among Codigo, Nivel, VlrUnit, Ordem: the rows are kept in that
  // order (equal keys in the order stored). The list is kept as given.
  void SetIndexFieldNames(const QString& campos);
  const QString& IndexFieldNames() const { return indice_; }

  // The row with this (Codigo, Nivel, VlrUnit), exact on the three values; null when there is none.
  TItemAgrupado* Localizar(qint32 Codigo, qint16 Nivel, Moeda VlrUnit);
  // Stores a new row, texts cut to their widths, in its place in the table's order.
  void Append(TItemAgrupado linha);

  int RecordCount() const { return static_cast<int>(linhas_.size()); }
  bool IsEmpty() const { return linhas_.empty(); }
  bool Eof() const { return eof_; }
  void First();
  void Next();
  // The current row; the table must not be empty.
  const TItemAgrupado& Atual() const;
  // Every row, in the table's order.
  const std::vector<TItemAgrupado>& Linhas() const { return linhas_; }

 private:
  void Ordenar();

  bool ativa_ = false;
  std::vector<TItemAgrupado> linhas_;
  QString indice_;
  int atual_ = 0;
  bool eof_ = true;
};
