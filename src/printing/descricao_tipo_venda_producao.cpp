/*
 * Gives the sale-type prefix of a production line. When more than one general configuration record
 * exists and the look-up returns a row, it uses the site type's description from CADTIPOVENDA,
 * with accents made plain and ":" added. Otherwise it gives a fixed label for types 1, 3 and 4,
 * and an empty text for any other type.
 */
#include "printing/descricao_tipo_venda_producao.h"

#include <memory>

#include "data/md.h"
#include "printing/funcoes_compartilhadas.h"

QString DescricaoTipoVendaProducao(int Tipo, int TipoVendaSite) {
  if (MD->QtdeRegConfigGeral() > 1) {
    std::unique_ptr<TConsulta> q;
    const QString sql = "SELECT TPV_DESCRICAOPRODUCAO FROM CADTIPOVENDA WHERE LOJ_CODIGO = " +
                        QString::number(MD->iLOJ_CODIGO) + "  AND TPV_CODIGO = " + QString::number(TipoVendaSite);
    // Only a Consultar result of 1 with a row counts. A row with an empty description still
    // returns ":".
    if (MD->Consultar(sql, q, kTransacaoPrincipal) == 1 && !q->IsEmpty()) {
      return RemoverAcentos(q->FieldByName(QStringLiteral("TPV_DESCRICAOPRODUCAO")).AsString()) + u':';
    }
  }
  switch (Tipo) {
    case 1: return QStringLiteral("PRE-VENDA:");
    case 3: return QStringLiteral("MESA:");
    case 4: return QStringLiteral("CARTAO:");
    default: return {};
  }
}
