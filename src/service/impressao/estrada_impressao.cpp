/*
 * Forwards each print-road operation to the printing layer. Production tickets go through a new
 * TImprLancto built from default TEtapasImprLancto. The two pre-bills go to the free functions of
 * the same names in the global namespace.
 */
#include "service/impressao/estrada_impressao.h"

#include "printing/conferencias/conferencia_cartao.h"
#include "printing/conferencias/conferencia_mesa.h"
#include "printing/impr_lancto.h"

// The item loading, then the production-screen queue, then the department distribution with one
// production ticket per department slot.
ResultadoProducao EstradaImpressao::ImprLancto(const QString& Tipo, const QString& Data, const QString& Controle,
                                               const QString& Itens, bool Reimpressao, bool Venda) {
  return TImprLancto(TEtapasImprLancto{}).Executar(Tipo, Data, Controle, Itens, Reimpressao, Venda);
}

bool EstradaImpressao::ImprimirConferenciaMesa(const QString& Data, int VEN_CONTROLE, qint16 Pocket, qint16 Garcom,
                                               qint16 Pessoas) {
  // The leading :: reaches the free function rather than this override of the same name, which
  // would call itself.
  return ::ImprimirConferenciaMesa(Data, VEN_CONTROLE, Pocket, Garcom, Pessoas);
}

bool EstradaImpressao::ImprimirConferenciaCartao(const QString& Data, const QString& Cartao, qint16 PDV,
                                                 qint16 NaoUsado) {
  return ::ImprimirConferenciaCartao(Data, Cartao, PDV, NaoUsado);
}
