/*
 * Extends a department's print slots along its chain of control departments, each looked up for
 * the terminal once per request through the printer relations of the store.
 */
#include "printing/tickets/depto_controle.h"

#include <memory>

#include "data/modulo/md.h"
#include "printing/memoria_requisicao.h"

namespace {

// The control department of a department's printer on the terminal; empty when there is none.
QString ConsultarDeptoControle(const QString& departamento, int terminal) {
  const QString sql =
      "SELECT    D.DPI_CODIGO_CONTROLE FROM    RELIMPRDEPTO RD       INNER JOIN CADDEPTOIMPRESSAO D ON          "
      "(RD.LOJ_CODIGO = D.LOJ_CODIGO AND RD.DPI_CODIGO = D.DPI_CODIGO)       INNER JOIN RELIMPRPDV RI ON          "
      "(RD.LOJ_CODIGO = RI.LOJ_CODIGO AND RD.IMP_CODIGO = RI.IMP_CODIGO AND RD.PDV_CODIGO = RI.PDV_CODIGO) WHERE    "
      "RD.LOJ_CODIGO = " +
      QString::number(MD->iLOJ_CODIGO) + " AND " + "   RD.DPI_CODIGO = " + departamento + " AND " +
      "   RD.PDV_CODIGO = " + QString::number(terminal);
  std::unique_ptr<TConsulta> q;
  // A failed query, no row or a null control all give an empty result, which ends the chain.
  if (MD->Consultar(sql, q, kTransacaoPrincipal) != kSqlConcluido || q->IsEmpty()) return {};
  const Campo controle = q->FieldByName("DPI_CODIGO_CONTROLE");
  return controle.IsNull() ? QString() : QString::number(controle.AsInteger());
}

// Asked once per request: departments that share a control department ask for it once.
QString DeptoControle(const QString& departamento, int terminal) {
  // The key holds both department and terminal, so the same department on another terminal is
  // queried again.
  return UmaVezPorRequisicao("DeptoControle " + departamento + ' ' + QString::number(terminal),
                             [&] { return ConsultarDeptoControle(departamento, terminal); });
}

}  // namespace

void AdicionarDeptoControle(TSlotsDepartamento& vagas, const QString& departamento, const QStringList& numeros,
                            int terminal) {
  // Departments already reached stop the walk, so a chain that loops back, e.g. A to B to A, adds
  // B's slot once and ends.
  QStringList alcancados{departamento};
  for (QString atual = departamento;;) {
    const QString controle = DeptoControle(atual, terminal);
    if (controle.isEmpty() || alcancados.contains(controle)) return;
    alcancados << controle;
    int slot = vagas.Slot(controle);
    // Slot 0 means the department has no slot yet; each control department in the chain gets the
    // same item numbers.
    if (slot == 0) slot = vagas.Acrescentar(controle);
    vagas.AcrescentarItens(slot, numeros);
    atual = controle;
  }
}
