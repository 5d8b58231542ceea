#pragma once
// The print road as the print-request intake calls it: the production tickets of a request's items
// and the table and card pre-bills. Each answers whether it printed; it writes its own failures to
// the logs. Called on the print thread with the data-module lock held.
#include <QString>
#include <QtGlobal>

#include "printing/resultado_producao.h"

class OperacoesImpressao {
 public:
  virtual ~OperacoesImpressao() = default;
  // Request types "1" (counter sale or pre-sale), "2" (table) and "6" (card): the items of the
  // comma-separated list Itens of the sale Controle (decimal text) of the cash date Data: printed,
  // refused, or waiting for a fault that can pass.
  virtual ResultadoProducao ImprLancto(const QString& Tipo, const QString& Data, const QString& Controle,
                                       const QString& Itens, bool Reimpressao, bool Venda) = 0;
  // Request type "3": the pre-bill of the table's sale VEN_CONTROLE.
  virtual bool ImprimirConferenciaMesa(const QString& Data, int VEN_CONTROLE, qint16 Pocket, qint16 Garcom,
                                       qint16 Pessoas) = 0;
  // Request type "4": the pre-bill of the card Cartao (decimal text) for the terminal PDV.
  virtual bool ImprimirConferenciaCartao(const QString& Data, const QString& Cartao, qint16 PDV, qint16 NaoUsado) = 0;
};
