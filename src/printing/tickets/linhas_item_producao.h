#pragma once
// The lines a production ticket prints for each ticket group row: the product text with its time,
// composition prefix, quantity field or combination fraction and customer position, indented by
// the nesting of dependent items and wrapped for expanded print; the PRODUCAO and ESPERA blocks of
// waiting mode; the typed and catalogue observations.
#include <QString>
#include <QStringList>
#include <functional>

#include "data/funcoes/funcoes_texto.h"
#include "printing/tickets/linha_grupo_producao.h"

struct TAjustesLinhasProducao {
  QString Prefixo;                   // the ticket's line prefix (expanded-on or empty)
  bool Expandido = false;            // the printer has an expanded-on command: lines are wrapped at 24
  bool PosicaoCliente = false;       // bCFG_MESPOSICAOCLI
  bool ImprimirQuantidade = false;   // gb_CFGVOIMPRIMIRQTDEPRODUCAO: dependent rows show their quantity
  bool Agrupar = false;              // bCFG_AGRUPARPRODUTODEPTO
  bool Espera = false;               // waiting mode (CFG_ENVIITEMESPEPROD): the PRODUCAO and ESPERA blocks
  bool PorItem = false;              // the department prints one ticket per item
  QString MascaraQtde = MascaraQuantidade();  // the quantity mask of a fractional quantity
};

class TLinhasItemProducao {
 public:
  // DescricaoComposicao gives the production text of a composition operation.
  TLinhasItemProducao(TAjustesLinhasProducao ajustes, std::function<QString(int)> DescricaoComposicao);

  // The lines of one row, each beginning with the line prefix. Primeira: the row is the first of
  // the selection; MarcaDesmembrar: the ticket's split mark; Observacoes: the row's catalogue
  // observations in order. Keeps the nesting and the block marks for the next rows of the call.
  QStringList Compor(const TLinhaGrupoProducao& linha, bool Primeira, bool MarcaDesmembrar,
                     const QStringList& Observacoes);

  int Profundidade() const { return static_cast<int>(aninhamento_.size()); }

 private:
  void Acrescentar(QStringList& linhas, const QString& texto, int recuo) const;
  void Blocos(QStringList& linhas, const QString& espera);

  TAjustesLinhasProducao ajustes_;
  std::function<QString(int)> descricaoComposicao_;
  QStringList aninhamento_;  // main-item numbers of the chain above the current row
  bool producaoImpressa_ = false;
  bool esperaImpressa_ = false;
};

// A quantity as the shortest number text: no decimals when whole (2 is "2"), else the decimal
// separator and the needed decimals.
QString TextoQuantidade(double quantidade);
