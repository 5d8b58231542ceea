/*
 * Picks the terminal for a sale type. In the key/value layout it looks the type up in
 * CONFIGTIPOVENDAPDV; otherwise, or when no terminal is found, it uses the terminal's own code.
 */
#include "printing/pdv_por_tipo_venda.h"

#include <memory>

#include "data/md.h"

int PdvPorTipoVenda(int TipoVenda) {
  int pdv = 0;
  // The row count is asked of the database on each call, not through UmaVezPorRequisicao.
  if (MD->QtdeRegConfigGeral() > 1) {
    std::unique_ptr<TConsulta> q;
    const QString sql = "SELECT    PDV_CODIGO FROM    CONFIGTIPOVENDAPDV WHERE    LOJ_CODIGO = " +
                        QString::number(MD->iLOJ_CODIGO) + " AND " + "   TPV_CODIGO = " + QString::number(TipoVenda);
    if (MD->Consultar(sql, q, kTransacaoPrincipal) == 1 && !q->IsEmpty()) {
      pdv = q->FieldByName(QStringLiteral("PDV_CODIGO")).AsInteger();
    }
  }
  // A missing row, a failed query, or a code of 0 or below all fall back to iPDV_CODIGO.
  return pdv > 0 ? pdv : MD->iPDV_CODIGO;
}
