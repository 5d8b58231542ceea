/*
 * Finds the terminal for a sale type. In the key/value layout, PdvConfigurado queries
 * CONFIGTIPOVENDAPDV once per request through UmaVezPorRequisicao, with the sale type in the cache
 * key. Any result of 0 or less falls back to iPDV_CODIGO.
 */
#include "printing/tickets/pdv_por_tipo_venda.h"

#include <memory>

#include "data/modulo/md.h"
#include "printing/leiaute_configuracao.h"
#include "printing/memoria_requisicao.h"

namespace {

int PdvConfigurado(int TipoVenda) {
  std::unique_ptr<TConsulta> q;
  const QString sql = "SELECT    PDV_CODIGO FROM    CONFIGTIPOVENDAPDV WHERE    LOJ_CODIGO = " +
                      QString::number(MD->iLOJ_CODIGO) + " AND " + "   TPV_CODIGO = " + QString::number(TipoVenda);
  // Returns 0 when the query does not conclude or finds no row, which PdvPorTipoVenda turns into
  // the fallback.
  if (MD->Consultar(sql, q, kTransacaoPrincipal) == kSqlConcluido && !q->IsEmpty()) {
    return q->FieldByName(QStringLiteral("PDV_CODIGO")).AsInteger();
  }
  return 0;
}

}  // namespace

int PdvPorTipoVenda(int TipoVenda) {
  int pdv = 0;
  if (ConfiguracaoChaveValor()) {
    pdv = UmaVezPorRequisicao("PdvPorTipoVenda " + QString::number(TipoVenda),
                              [TipoVenda] { return PdvConfigurado(TipoVenda); });
  }
  return pdv > 0 ? pdv : MD->iPDV_CODIGO;
}
