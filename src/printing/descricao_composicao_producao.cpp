/*
 * Looks up a composition operation's production-ticket text and caches the answer per request. The
 * cache key combines the routine name with COP_CODIGO, so each operation is kept apart and read at
 * most once.
 */
#include "printing/descricao_composicao_producao.h"

#include <memory>

#include "data/modulo/md.h"
#include "printing/memoria_requisicao.h"

QString DescricaoComposicaoProducao(int COP_CODIGO) {
  return UmaVezPorRequisicao("DescricaoComposicaoProducao " + QString::number(COP_CODIGO), [COP_CODIGO] {
    std::unique_ptr<TConsulta> q;
    // Only the first row of the result is read. Under ORDER BY COP_PRIORIDADE, that is the row
    // with the lowest priority value.
    MD->Consultar("SELECT          COP_DESCCUPOMPRODUCAO      FROM     CADCOMPOSICAOOPERACAO      WHERE          "
                  "LOJ_CODIGO     = " +
                      QString::number(MD->iLOJ_CODIGO) + " AND " + "        COP_CODIGO     = " +
                      QString::number(COP_CODIGO) + " AND " + "        COP_ATIVO      = 'S'   " +
                      "     ORDER BY COP_PRIORIDADE ",
                  q, kTransacaoPrincipal);
    // An empty result reads an empty text; a result that did not open raises.
    return q->FieldByName(QStringLiteral("COP_DESCCUPOMPRODUCAO")).AsString();
  });
}
