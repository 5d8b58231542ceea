/*
 * Tests for an existing TRP row by selecting its product code under the full item key and checking
 * whether the value read is blank.
 */
#include "printing/existe_registro_trp.h"

#include <memory>

#include "data/funcoes_texto.h"
#include "data/md.h"

bool ExisteRegistroTRP(const QString& TRP_CODIGO, const QString& LOJ_CODIGO, const QString& TRP_SEQAUX,
                       const QString& CAI_DATA, const QString& VEN_CONTROLE, const QString& TRP_TIPOVENDA,
                       const QString& TRP_CTRLVENDA, const QString& TRP_CODPRODUTO, const QString& VIT_NUMLANCTO,
                       int Transacao) {
  std::unique_ptr<TConsulta> q;
  // Each key text is joined into the SQL as given, so callers pass numbers as digits and CAI_DATA
  // already in SQL date form.
  MD->Consultar("SELECT T.TRP_CODPRODUTO FROM TRP T WHERE T.LOJ_CODIGO = " + LOJ_CODIGO +
                    " AND T.TRP_CODIGO = " + TRP_CODIGO + " AND T.TRP_SEQAUX = " + TRP_SEQAUX +
                    " AND T.CAI_DATA = " + CAI_DATA + " AND T.VEN_CONTROLE = " + VEN_CONTROLE +
                    " AND T.TRP_TIPOVENDA = " + TRP_TIPOVENDA + " AND T.TRP_CTRLVENDA = " + TRP_CTRLVENDA +
                    " AND T.TRP_CODPRODUTO = " + TRP_CODPRODUTO + " AND T.VIT_NUMLANCTO = " + VIT_NUMLANCTO,
                q, static_cast<quint8>(Transacao + 10));
  // No row reads as an empty text and gives false. A row whose TRP_CODPRODUTO is blank gives false
  // as well.
  return !EstaVazio(q->FieldByName(QStringLiteral("TRP_CODPRODUTO")).AsString());
}
