// Receipt item grouping: the item lines of a pre-bill.
#include "data/banco/data_sql.h"
#include "data/modulo/md.h"

namespace {

// Shared first columns of both plain-item branches: product description, unit and level
// description come from correlated subqueries per row. The text ends in a comma so the caller
// appends the quantity and subtotal columns, summed or not.
const char kColunasPlanos[] =
    "SELECT VI.LOJ_CODIGO, VI.PRO_CODIGO, VI.PNI_NIVEL, VI.VIT_VLRUNIT, VI.VIT_TIPOVENDASITE,"
    " (SELECT P.PRO_DESCRICAO FROM CADPRODUTO P WHERE P.LOJ_CODIGO = VI.LOJ_CODIGO AND P.PRO_CODIGO = VI.PRO_CODIGO)"
    " AS PRO_DESCRICAO,"
    " (SELECT P.PRO_UNIDADE FROM CADPRODUTO P WHERE P.LOJ_CODIGO = VI.LOJ_CODIGO AND P.PRO_CODIGO = VI.PRO_CODIGO)"
    " AS PRO_UNIDADE,"
    " (SELECT PN.PNI_DESCRICAO FROM CADPRODUTONIVEL PN WHERE PN.LOJ_CODIGO = VI.LOJ_CODIGO"
    " AND PN.PRO_CODIGO = VI.PRO_CODIGO AND PN.PNI_NIVEL = VI.PNI_NIVEL) AS PNI_DESCRICAO, ";

// The discount is aliased VlrDesctoAuto, the name AgruparVendaItem reads from both this statement
// and kSqlCompostos.
const char kFimColunasPlanos[] = ", VI.VIT_VLRDESCTOAUTO AS VlrDesctoAuto, VI.VIT_NUMLANCTO, VI.VIT_NOMEINTEGRACAO";

// %1 is the store, %2 the date text and %3 the sale control, filled in that order by the lambda in
// AgruparVendaItem. Cancelled, composite and combined lines are left out here and read by
// kSqlCompostos instead.
const char kCondicaoPlanos[] =
    " FROM VENDAITEM VI WHERE VI.LOJ_CODIGO = %1 AND VI.CAI_DATA = %2 AND VI.VEN_CONTROLE = %3"
    " AND VI.VIT_CANCELADO = 'N' AND VI.VIT_COMPOSTO = 0 AND VI.VIT_COMBINADO = 0";

// Items of the same sale linked to VI as their main item.
const char kLigadosAoItem[] =
    "(SELECT COUNT(1) FROM VENDAITEM VL WHERE VL.LOJ_CODIGO = VI.LOJ_CODIGO AND VL.CAI_DATA = VI.CAI_DATA"
    " AND VL.VEN_CONTROLE = VI.VEN_CONTROLE AND VL.VIT_NUMLANCTOPRINCIPAL = VI.VIT_NUMLANCTO)";

// The launch number is among the keys, so SQL sums only rows that match on all of these values;
// lines with the same code, level and unit price are merged later in AgruparVendaItem.
const char kAgrupamentoPlanos[] =
    " GROUP BY VI.LOJ_CODIGO, VI.PRO_CODIGO, VI.PNI_NIVEL, VI.VIT_VLRUNIT, VI.VIT_TIPOVENDASITE,"
    " VI.VIT_VLRDESCTOAUTO, VI.VIT_NUMLANCTO, VI.VIT_NOMEINTEGRACAO";

// One row per composite or combined line, in launch order. The inner joins drop any line whose
// product or level row is missing, where the plain statement's subqueries would give null
// descriptions instead.
const char kSqlCompostos[] =
    "SELECT VI.VIT_NUMLANCTO, VI.PRO_CODIGO, VI.PNI_NIVEL, VI.VIT_VLRUNIT, P.PRO_DESCRICAO, P.PRO_UNIDADE,"
    " PN.PNI_DESCRICAO, VI.VIT_QTDE, VI.VIT_VLRUNIT, VI.VIT_QTDCOMBINACAO, VI.VIT_COMBINADO, VI.VIT_COMPOSTO,"
    " VI.VIT_COMPOSTOPRINCIPAL, VI.VIT_COMPOSTOTIPO, VI.VIT_TIPOVENDASITE, VI.VIT_VLRDESCTOAUTO AS VlrDesctoAuto,"
    " VI.VIT_SUBTOTAL, VI.VIT_NOMEINTEGRACAO"
    " FROM VENDAITEM VI"
    " INNER JOIN CADPRODUTO P ON P.LOJ_CODIGO = VI.LOJ_CODIGO AND P.PRO_CODIGO = VI.PRO_CODIGO"
    " INNER JOIN CADPRODUTONIVEL PN ON PN.LOJ_CODIGO = VI.LOJ_CODIGO AND PN.PRO_CODIGO = VI.PRO_CODIGO"
    " AND PN.PNI_NIVEL = VI.PNI_NIVEL"
    " WHERE VI.LOJ_CODIGO = %1 AND VI.CAI_DATA = %2 AND VI.VEN_CONTROLE = %3 AND VI.VIT_CANCELADO = 'N'"
    " AND (VI.VIT_COMPOSTO > 0 OR VI.VIT_COMBINADO > 0) ORDER BY VI.VIT_NUMLANCTO";

// The statement of the plain items (neither composite nor combined), one row per item.
QString SqlPlanos(bool naoAgruparItemCupom) {
  // Each subtotal is cast to two decimals before the sum, so every line is rounded first.
  const QString colunasSomadas = QString(kColunasPlanos) +
                                 "SUM(VI.VIT_QTDE) AS QTDE, SUM(CAST(VI.VIT_SUBTOTAL AS NUMERIC(10,2))) AS SUBTOTAL" +
                                 kFimColunasPlanos;
  // The union branch has no ORDER BY of its own; the final order comes from the Ordem index set at
  // the end of AgruparVendaItem.
  if (!naoAgruparItemCupom) return colunasSomadas + kCondicaoPlanos + kAgrupamentoPlanos + " ORDER BY VI.PRO_CODIGO";
  // Items linked to a main item, or that have items linked to them, come unsummed after the others.
  return colunasSomadas + kCondicaoPlanos + " AND COALESCE(VI.VIT_NUMLANCTOPRINCIPAL, 0) = 0 AND " + kLigadosAoItem +
         " = 0" + kAgrupamentoPlanos + " UNION ALL " + kColunasPlanos +
         "VI.VIT_QTDE AS QTDE, CAST(VI.VIT_SUBTOTAL AS NUMERIC(10,2)) AS SUBTOTAL" + kFimColunasPlanos +
         kCondicaoPlanos + " AND (VI.VIT_NUMLANCTOPRINCIPAL > 0 OR " + kLigadosAoItem + " > 0)";
}

// The product description without surrounding blanks, "/" and the level's when that is not blank.
QString Descricao(const TConsulta& q) {
  // The level text is appended untrimmed: "PIZZA " with "GRANDE" gives "PIZZA/GRANDE".
  QString texto = q.FieldByName("PRO_DESCRICAO").AsString().trimmed();
  const QString nivel = q.FieldByName("PNI_DESCRICAO").AsString();
  if (!nivel.trimmed().isEmpty()) texto += "/" + nivel;
  return texto;
}

}  // namespace

// Rebuilds cdsItemAgrupado for one sale. Plain items are merged by code, level and unit price,
// then composite and combined lines are appended one per row. TipoVendaSite ends as the value of
// the last row that added a line, since merged rows do not set it.
void TMD::AgruparVendaItem(int LOJ_CODIGO, const QDateTime& CAI_DATA, int VEN_CONTROLE, int& TipoVendaSite) {
  const auto texto = [&](const QString& sql) {
    return QString(sql).arg(LOJ_CODIGO).arg(DataTextoSQL(CAI_DATA)).arg(VEN_CONTROLE);
  };
  // The index on code, level and unit price is what Localizar searches to find an existing group.
  cdsItemAgrupado.Recriar();
  cdsItemAgrupado.SetIndexFieldNames("Codigo;Nivel;VlrUnit");

  std::unique_ptr<TConsulta> q;
  // A failed or empty query only skips this section; Consultar has already logged the error.
  if (Consultar(texto(SqlPlanos(bCFG_VONAOAGRUPARITEMCUPOM)), q, kTransacaoPrincipal) == kSqlConcluido &&
      !q->IsEmpty()) {
    for (q->First(); !q->Eof(); q->Next()) {
      const qint32 codigo = q->FieldByName("PRO_CODIGO").AsInteger();
      const auto nivel = static_cast<qint16>(q->FieldByName("PNI_NIVEL").AsInteger());
      const Moeda vlrUnit = q->FieldByName("VIT_VLRUNIT").AsCurrency();
      const double qtde = q->FieldByName("QTDE").AsFloat();
      const Moeda subtotal = q->FieldByName("SUBTOTAL").AsCurrency();
      const Moeda desconto = q->FieldByName("VlrDesctoAuto").AsCurrency();
      // Example: two rows for code 10, level 1, unit price 5.00, first quantity 2 with subtotal
      // 10.00, then quantity 1 with subtotal 0. The group ends with quantity 3 and subtotal 5.00 ×
      // 3 = 15.00.
      if (TItemAgrupado* grupo = cdsItemAgrupado.Localizar(codigo, nivel, vlrUnit)) {
        grupo->Qtde += qtde;
        grupo->VlrDesctoAuto += desconto;
        // An item without a subtotal makes the group's the quantity times the unit price.
        grupo->Subtotal = subtotal <= Moeda() ? grupo->VlrUnit.MultiplicadoPor(grupo->Qtde) : grupo->Subtotal + subtotal;
        continue;
      }
      TipoVendaSite = q->FieldByName("VIT_TIPOVENDASITE").AsInteger();
      TItemAgrupado linha;
      linha.Codigo = codigo;
      linha.Nivel = nivel;
      linha.Descricao = Descricao(*q);
      linha.VlrUnit = vlrUnit;
      linha.Qtde = qtde;
      linha.Subtotal = subtotal;
      linha.Unidade = q->FieldByName("PRO_UNIDADE").AsString();
      linha.VlrDesctoAuto = desconto;
      linha.Combinado = false;
      linha.Ordem = static_cast<qint16>(q->FieldByName("VIT_NUMLANCTO").AsInteger());
      linha.VIT_NOMEINTEGRACAO = q->FieldByName("VIT_NOMEINTEGRACAO").AsString();
      cdsItemAgrupado.Append(std::move(linha));
    }
  }

  // The same q is reused; Consultar replaces the previous result.
  if (Consultar(texto(kSqlCompostos), q, kTransacaoPrincipal) == kSqlConcluido && !q->IsEmpty()) {
    for (q->First(); !q->Eof(); q->Next()) {
      TipoVendaSite = q->FieldByName("VIT_TIPOVENDASITE").AsInteger();
      QString descricao = Descricao(*q);
      const auto composto = static_cast<qint16>(q->FieldByName("VIT_COMPOSTO").AsInteger());
      // Only parts of a composite that are not its main item get the "COM" or "SEM" prefix; other
      // type values leave the text unchanged.
      if (composto > 0 && q->FieldByName("VIT_COMPOSTOPRINCIPAL").AsString() != "S") {
        const QString tipo = q->FieldByName("VIT_COMPOSTOTIPO").AsString();
        if (tipo == "C") descricao = "COM " + descricao;
        else if (tipo == "S") descricao = "SEM " + descricao;
      }
      TItemAgrupado linha;
      linha.Codigo = q->FieldByName("PRO_CODIGO").AsInteger();
      linha.Nivel = static_cast<qint16>(q->FieldByName("PNI_NIVEL").AsInteger());
      linha.Descricao = descricao;
      linha.VlrUnit = q->FieldByName("VIT_VLRUNIT").AsCurrency();
      linha.Qtde = q->FieldByName("VIT_QTDE").AsFloat();
      linha.VlrDesctoAuto = q->FieldByName("VlrDesctoAuto").AsCurrency();
      // Here the subtotal is net of the discount, while plain lines keep the gross subtotal with
      // the discount held apart.
      linha.Subtotal = q->FieldByName("VIT_SUBTOTAL").AsCurrency() - linha.VlrDesctoAuto;
      linha.Unidade = q->FieldByName("PRO_UNIDADE").AsString();
      linha.Combinado = true;
      linha.Ordem = static_cast<qint16>(q->FieldByName("VIT_NUMLANCTO").AsInteger());
      linha.QtdeCombinacao = static_cast<qint16>(q->FieldByName("VIT_QTDCOMBINACAO").AsInteger());
      linha.VIT_COMBINADO = static_cast<qint16>(q->FieldByName("VIT_COMBINADO").AsInteger());
      linha.VIT_COMPOSTO = composto;
      linha.VIT_NOMEINTEGRACAO = q->FieldByName("VIT_NOMEINTEGRACAO").AsString();
      cdsItemAgrupado.Append(std::move(linha));
    }
  }

  // Re-sorting by the launch number puts the lines in entry order, and First leaves the cursor on
  // the first line.
  cdsItemAgrupado.SetIndexFieldNames("Ordem");
  cdsItemAgrupado.First();
}
