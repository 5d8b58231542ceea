/*
 * Collects the sale numbers of a card's group with one query. The inner select finds the card's
 * open type-4 sales of the store on the cash date. The join then takes every VENDACARTAO row of
 * the same store and date that is linked to one of them. The link runs through VCA_CONTROLE or
 * VCA_CONTROLE_PRINCIPAL, in any of four pairings.
 */
#include "printing/conferencias/vendas_cartao.h"

#include <memory>

#include "data/banco/data_sql.h"
#include "data/modulo/md.h"

bool ObterVendasCartao(int CAR_CODIGO, bool SoPrincipal, QString& Lista, const QDateTime& CAI_DATA) {
  Lista.clear();
  const QString data = DataTextoSQL(CAI_DATA);
  const QString loja = QString::number(MD->iLOJ_CODIGO);
  // The COALESCE(...) > 0 conditions keep a null or zero VCA_CONTROLE_PRINCIPAL from linking rows
  // through the main-card columns.
  QString sql =
      "SELECT VC.VEN_CONTROLE FROM VENDACARTAO VC INNER JOIN ("
      "SELECT C.VCA_CONTROLE, C.VCA_CONTROLE_PRINCIPAL FROM VENDA V INNER JOIN VENDACARTAO C ON"
      " (C.LOJ_CODIGO = V.LOJ_CODIGO AND C.CAI_DATA = V.CAI_DATA AND C.VEN_CONTROLE = V.VEN_CONTROLE)"
      " WHERE V.LOJ_CODIGO = " + loja + " AND C.CAR_CODIGO = " + QString::number(CAR_CODIGO) +
      " AND V.CAI_DATA = " + data + " AND V.VEN_SITUACAO IN ('A','P') AND V.VEN_TIPOVENDA = 4) VC_AUX ON"
      " (VC.VCA_CONTROLE = VC_AUX.VCA_CONTROLE"
      " OR (VC.VCA_CONTROLE = VC_AUX.VCA_CONTROLE_PRINCIPAL AND COALESCE(VC_AUX.VCA_CONTROLE_PRINCIPAL, 0) > 0)"
      " OR VC.VCA_CONTROLE_PRINCIPAL = VC_AUX.VCA_CONTROLE"
      " OR (VC.VCA_CONTROLE_PRINCIPAL = VC_AUX.VCA_CONTROLE_PRINCIPAL AND COALESCE(VC_AUX.VCA_CONTROLE_PRINCIPAL, 0) > 0))"
      " WHERE VC.CAI_DATA = " + data + " AND VC.LOJ_CODIGO = " + loja;
  // A row counts as a main card when its VCA_CONTROLE_PRINCIPAL is null or empty.
  if (SoPrincipal) sql += " AND COALESCE(VC.VCA_CONTROLE_PRINCIPAL, '') = ''";
  std::unique_ptr<TConsulta> q;
  if (MD->Consultar(sql, q, kTransacaoPrincipal) == kSqlConcluido) {
    // Each number gets a leading comma, so the sales 12 and 15 build ",12,15".
    for (q->First(); !q->Eof(); q->Next()) Lista += "," + q->FieldByName(QStringLiteral("VEN_CONTROLE")).AsString();
  }
  // Drops the first comma, giving "12,15". A list that stayed empty is left untouched.
  if (!Lista.trimmed().isEmpty()) Lista.remove(0, 1);
  return true;
}
