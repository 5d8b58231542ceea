/*
 * Connects the intake's three print operations to the print road's free functions. Production
 * printing builds its steps and runs TImprLancto. The two checks are passed straight on.
 */
#include "service/estrada_impressao.h"

#include <utility>

#include "printing/conferencia_cartao.h"
#include "printing/conferencia_mesa.h"
#include "printing/impr_lancto.h"
#include "printing/imprime_itens_por_depto.h"
#include "printing/imprimir_depto.h"

// The item loading, then the production-screen queue, then the department distribution with one
// production ticket per department slot.
bool EstradaImpressao::ImprLancto(const QString& Tipo, const QString& Data, const QString& Controle,
                                  const QString& Itens, bool Reimpressao, bool Venda) {
  TEtapasImprLancto etapas;
  // The department step gets its own steps with the per-department item printing and runs
  // ImprimirDepto.
  etapas.ImprimirDepto = [](const QString& NomeTipoVenda, bool bVenda) {
    TEtapasImprimirDepto depto;
    depto.ImprimeItensPorDepto = ImprimeItensPorDepto;
    ImprimirDepto(NomeTipoVenda, bVenda, depto);
  };
  // A temporary TImprLancto runs once, and its answer says whether the lancto printed.
  return TImprLancto(std::move(etapas)).Executar(Tipo, Data, Controle, Itens, Reimpressao, Venda);
}

bool EstradaImpressao::ImprimirConferenciaMesa(const QString& Data, int VEN_CONTROLE, qint16 Pocket, qint16 Garcom,
                                               qint16 Pessoas) {
  // The global qualifier calls the free function, not this member of the same name.
  return ::ImprimirConferenciaMesa(Data, VEN_CONTROLE, Pocket, Garcom, Pessoas);
}

bool EstradaImpressao::ImprimirConferenciaCartao(const QString& Data, const QString& Cartao, qint16 PDV,
                                                 qint16 NaoUsado) {
  // All four values are passed through unchanged to the free function of the same name.
  return ::ImprimirConferenciaCartao(Data, Cartao, PDV, NaoUsado);
}
