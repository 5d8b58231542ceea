/*
 * Chooses which production screen gets an order. A screen with balancing partners may be swapped
 * for its active partner with the least pending load. PossuiBalanceamentoTRP is answered once per
 * request; BalancearTRP asks the database on each call.
 */
#include "printing/telas/balanceamento_trp.h"

#include <QStringList>

#include "data/janelas.h"
#include "data/modulo/md.h"
#include "printing/memoria_requisicao.h"

namespace {

// Load is the screen's average order time (1 when null) times the summed TRP_QTDE of its rows in
// situation A or E. Example: time 3 with pending quantities 2 and 4 gives 3 × 6 = 18. With no
// pending rows SUM is NULL, so the product is NULL.
const char kCarga[] =
    "(COALESCE(C.TRP_TEMPOMEDIOPEDIDO, 1) * (SELECT SUM(T.TRP_QTDE) FROM TRP T WHERE T.TRP_SITUACAO IN ('A', 'E') "
    "AND T.TRP_CODIGO = C.TRP_CODIGO)) AS TOTTEMPO";

// The partner codes of an active screen, joined with ","; empty when it has none.
QString Parceiros(int TRP_CODIGO, quint8 transacao) {
  std::unique_ptr<TConsulta> q;
  GravaLogAux("cons 1");
  const quint8 r = MD->Consultar(
      QString("SELECT C.TRP_CODIGOBALANC FROM CADTRPBALANCEAMENTO C INNER JOIN CADTRP P ON  P.TRP_CODIGO = "
              "C.TRP_CODIGO AND C.LOJ_CODIGO = P.LOJ_CODIGO AND P.TRP_ATIVO = 'S' WHERE C.LOJ_CODIGO = 1 AND "
              "C.TRP_CODIGO = %1")
          .arg(TRP_CODIGO),
      q, transacao);
  GravaLogAux("cons 1 - fim");
  // Any other result counts as no partners, so BalancearTRP keeps the screen itself.
  if (r != kSqlConcluido) return {};
  QStringList codigos;
  for (q->First(); !q->Eof(); q->Next()) {
    const QString codigo = q->FieldByName("TRP_CODIGOBALANC").AsString();
    // Empty codes are skipped so the joined list has no empty entries for the IN list.
    if (!codigo.isEmpty()) codigos << codigo;
  }
  return codigos.join(',');
}

}  // namespace

bool PossuiBalanceamentoTRP(int TRP_CODIGO, int Transacao) {
  GravaLogAux("Cons Trp Balan");
  // The key carries the screen code, so each screen is counted once per request.
  const bool possui = UmaVezPorRequisicao("PossuiBalanceamentoTRP " + QString::number(TRP_CODIGO), [=] {
    std::unique_ptr<TConsulta> q;
    MD->Consultar(QString("SELECT COUNT(*) AS QTDE FROM CADTRPBALANCEAMENTO WHERE LOJ_CODIGO = 1 AND TRP_CODIGO = %1 "
                          "AND TRP_CODIGOBALANC > 0")
                      .arg(TRP_CODIGO),
                  q, static_cast<quint8>(Transacao + 10));
    return q->FieldByName("QTDE").AsInteger() > 0;
  });
  GravaLogAux("Cons Trp balan - Fim");
  return possui;
}

int BalancearTRP(int TRP_CODIGO, int Transacao) {
  const auto transacao = static_cast<quint8>(Transacao + 10);
  const QString parceiros = Parceiros(TRP_CODIGO, transacao);
  if (parceiros.isEmpty()) return TRP_CODIGO;

  std::unique_ptr<TConsulta> q;
  GravaLogAux("cons 2");
  // The screen's own row is filtered by code only, not by TRP_ATIVO, so an inactive screen still
  // yields its load and its flag. The chained arg inserts kCarga first; it holds no "%", so
  // TRP_CODIGO fills %2.
  MD->Consultar(QString("SELECT FIRST 1 C.TRP_CODIGO, C.TRP_ATIVO, %1 FROM CADTRP C WHERE C.TRP_CODIGO = %2 "
                        "ORDER BY TOTTEMPO")
                    .arg(kCarga)
                    .arg(TRP_CODIGO),
                q, transacao);
  GravaLogAux("cons - fim");
  const qint64 cargaPropria = q->FieldByName("TOTTEMPO").AsInt64();
  const bool ativa = q->FieldByName("TRP_ATIVO").AsString() == u"S";

  GravaLogAux("cons 3");
  // The least-loaded active partner. The query reuses q, so the screen's own row is no longer
  // readable after this.
  MD->Consultar(QString("SELECT FIRST 1 C.TRP_CODIGO, %1 FROM CADTRP C WHERE C.TRP_ATIVO = 'S' AND "
                        "C.TRP_CODIGO IN (%2) ORDER BY TOTTEMPO")
                    .arg(kCarga, parceiros),
                q, transacao);
  GravaLogAux("cons 3 - fim");
  const int parceiro = q->FieldByName("TRP_CODIGO").AsInteger();
  // Example: own load 18 and partner 12 give the partner; equal loads keep the screen. An inactive
  // screen passes to any partner code above 0, whatever the loads.
  if (parceiro > 0 && (cargaPropria > q->FieldByName("TOTTEMPO").AsInt64() || !ativa)) return parceiro;
  return TRP_CODIGO;
}
