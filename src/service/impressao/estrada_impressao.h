#pragma once
// The program's print road behind the print-request intake: the production tickets of a request's
// items and the table and card pre-bills of printing/.
#include "service/impressao/operacoes_impressao.h"

class EstradaImpressao final : public OperacoesImpressao {
 public:
  ResultadoProducao ImprLancto(const QString& Tipo, const QString& Data, const QString& Controle,
                               const QString& Itens, bool Reimpressao, bool Venda) override;
  bool ImprimirConferenciaMesa(const QString& Data, int VEN_CONTROLE, qint16 Pocket, qint16 Garcom,
                               qint16 Pessoas) override;
  bool ImprimirConferenciaCartao(const QString& Data, const QString& Cartao, qint16 PDV, qint16 NaoUsado) override;
};
