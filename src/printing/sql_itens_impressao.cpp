/*
 * Builds the SELECT texts for a print request with QString::arg. The header statements share one
 * WHERE on store, cash date and a control column. The item and observation statements join the
 * catalogue tables. The date enters quoted by TextoSQL and numbers enter through QString::number.
 * The item list enters exactly as given, so the caller passes a list that ListaItensValidada or
 * ListasInSQL produced.
 */
#include "printing/sql_itens_impressao.h"

#include "data/banco/texto_sql.h"

namespace {

// "WHERE LOJ_CODIGO = 1 AND CAI_DATA = '<date>' AND <coluna> = <control>" of a header table.
QString CondicaoCabecalho(const QString& sDataCaixa, const char* coluna, int iControle) {
  // Example: coluna "VEN_CONTROLE" and iControle 42 give " WHERE LOJ_CODIGO = 1 AND CAI_DATA =
  // <quoted date> AND VEN_CONTROLE = 42". The leading blank joins it straight after the table
  // name. The multi-argument arg fills all four markers in one pass, so a "%" inside the date text
  // is not taken as a marker.
  return QString(" WHERE LOJ_CODIGO = %1 AND CAI_DATA = %2 AND %3 = %4")
      .arg(QString::number(kLojaImpressao), TextoSQL(sDataCaixa), QString::fromLatin1(coluna),
           QString::number(iControle));
}

QString CabecalhoVenda(const char* colunas, const char* tabela, const QString& sDataCaixa, int iControle) {
  // Every sale header is keyed by VEN_CONTROLE, whichever table it reads.
  return QString("SELECT %1 FROM %2").arg(QString::fromLatin1(colunas), QString::fromLatin1(tabela)) +
         CondicaoCabecalho(sDataCaixa, "VEN_CONTROLE", iControle);
}

}  // namespace

QString SqlCabecalhoPreVenda(const QString& sDataCaixa, int iControle) {
  // Unlike this header, the pre-sale's items and observations are not restricted by cash date.
  return QStringLiteral("SELECT PRV_INFADICIONAL, PRV_NOMECLI, PRV_NOMETIPOVENDA FROM PREVENDA") +
         CondicaoCabecalho(sDataCaixa, "PRV_CONTROLE", iControle);
}

QString SqlItensPreVenda(int iControle, bool bTipoVendaSite) {
  // %1 comes after OIM_CONTROLE, so PVI_TIPOVENDASITE is the last column when asked for. A null
  // PVI_IMPR reads as 'N'. PVI_TRP is renamed TRP_CODIGO, the name the sale rows give VIT_TRP. The
  // inner joins drop any item whose product or product level has no row.
  return QString(
             "SELECT PVI.PRV_CONTROLE, PV.PRV_CTRLALEAT, PVI.PVI_NUMLANCTO, PVI.PVI_CANCELADO, PVI.LOJ_CODIGO,"
             " PVI.PVI_NUMLANCTOPRINCIPAL, PVI.PRO_CODIGO, PVI.PNI_NIVEL, P.PRO_DESCRICAO, P.PRO_UNIDADE,"
             " PN.PNI_DESCRICAO, PVI.PVI_QTDE, PVI.DPI_CODIGO, PVI.PVI_TRP AS TRP_CODIGO, PVI.PVI_VALOR,"
             " PVI.PVI_COMBINADO, PVI.PVI_OBSERVACAO, PVI.PVI_QTDCOMBINACAO, PVI.PVI_COMPOSTO,"
             " PVI.PVI_COMPOSTOPRINCIPAL, PVI.PVI_COMPOSTOTIPO, P.PRO_IMPRDEPTODESMEMBRARVO,"
             " COALESCE(PVI.PVI_IMPR, 'N') AS PVI_IMPR, PVI.COP_CODIGO, PV.OIM_CONTROLE%1"
             " FROM PREVENDAITEM PVI"
             " INNER JOIN PREVENDA PV ON (PVI.LOJ_CODIGO = PV.LOJ_CODIGO AND PVI.PRV_CONTROLE = PV.PRV_CONTROLE)"
             " INNER JOIN CADPRODUTO P ON (PVI.LOJ_CODIGO = P.LOJ_CODIGO AND PVI.PRO_CODIGO = P.PRO_CODIGO)"
             " INNER JOIN CADPRODUTONIVEL PN ON (PVI.LOJ_CODIGO = PN.LOJ_CODIGO AND PVI.PRO_CODIGO = PN.PRO_CODIGO"
             " AND PVI.PNI_NIVEL = PN.PNI_NIVEL)"
             " WHERE PVI.LOJ_CODIGO = %2 AND PVI.PRV_CONTROLE = %3"
             " ORDER BY PVI.PVI_NUMLANCTO")
      .arg(bTipoVendaSite ? QStringLiteral(", PVI.PVI_TIPOVENDASITE") : QString(), QString::number(kLojaImpressao),
           QString::number(iControle));
}

QString SqlObsPreVenda(int iControle) {
  // The inner join drops observations whose code has no CADOBSERVACAO row.
  return QString(
             "SELECT PVO.PVI_NUMLANCTO, PVO.OBS_CODIGO, O.OBS_DESCRICAO FROM PREVENDAITEMOBS PVO"
             " INNER JOIN CADOBSERVACAO O ON (PVO.LOJ_CODIGO = O.LOJ_CODIGO AND PVO.OBS_CODIGO = O.OBS_CODIGO)"
             " WHERE PVO.LOJ_CODIGO = %1 AND PVO.PRV_CONTROLE = %2"
             " ORDER BY PVO.PVI_NUMLANCTO")
      .arg(QString::number(kLojaImpressao), QString::number(iControle));
}

QString SqlCabecalhoBalcao(const QString& sDataCaixa, int iControle) {
  return CabecalhoVenda("VBA_CONTROLE, VBA_CTRLALEAT, OIM_CONTROLE", "VENDABALCAO", sDataCaixa, iControle);
}

QString SqlCabecalhoVenda(const QString& sDataCaixa, int iControle) {
  return CabecalhoVenda("VEN_INFADICIONAL, VEN_NOMECLI, VEN_NOMETIPOVENDA", "VENDA", sDataCaixa, iControle);
}

QString SqlCabecalhoMesa(const QString& sDataCaixa, int iControle) {
  return CabecalhoVenda("VME_CONTROLE, MES_CODIGO, VME_AREA", "VENDAMESA", sDataCaixa, iControle);
}

QString SqlCabecalhoCartao(const QString& sDataCaixa, int iControle) {
  // The card header also returns VEN_CONTROLE, the column its WHERE filters on.
  return CabecalhoVenda("VCA_CONTROLE, CAR_CODIGO, VEN_CONTROLE", "VENDACARTAO", sDataCaixa, iControle);
}

QString SqlCabecalhoVendaCartao(const QString& sDataCaixa, int iControle) {
  // Reads the same VENDA row as SqlCabecalhoVenda, but only VEN_INFADICIONAL.
  return CabecalhoVenda("VEN_INFADICIONAL", "VENDA", sDataCaixa, iControle);
}

QString SqlItensVenda(FormaItensVenda forma, const QString& sDataCaixa, int iControle, const QString& sListaItens,
                      bool bReimpressao) {
  const bool balcao = forma == FormaItensVenda::Balcao;
  // Example: a reprint of a table gives "'N' AS VIT_IMPR", so every listed item is read as
  // unprinted. A card keeps its stored mark even on a reprint.
  const QString marcaImpressao = bReimpressao && forma != FormaItensVenda::Cartao
                                     ? QStringLiteral("'N'")
                                     : QStringLiteral("COALESCE(VI.VIT_IMPR, 'N')");
  // PNI_DESCRICAO is the constant ' ', so sale rows carry the same column as pre-sale rows. The
  // RCADPRODUTO join is a LEFT join, so an item without a row there is still read, with a null
  // DPI_CODIGO. Only the counter sale fills %2 and %3: VBA_VIAGEM, VIT_NOMEINTEGRACAO and the
  // VENDABALCAO join.
  return QString(
             "SELECT VI.CAI_DATA, VI.VIT_NUMLANCTO, VI.PRO_CODIGO, VI.PNI_NIVEL, P.PRO_DESCRICAO,"
             " ' ' AS PNI_DESCRICAO, P.PRO_UNIDADE, VI.VIT_QTDE, VI.VIT_VLRUNIT, R.DPI_CODIGO,"
             " VI.VIT_TRP AS TRP_CODIGO, VI.VIT_COMBINADO, VI.VIT_OBSERVACAO, VI.VIT_QTDCOMBINACAO,"
             " VI.VIT_COMPOSTO, VI.COP_CODIGO, VI.VIT_COMPOSTOPRINCIPAL, VI.VIT_COMPOSTOTIPO, VI.GAR_CODIGO,"
             " VI.VIT_POSICAOCLI, VI.VIT_CANCELADO, VI.LOJ_CODIGO, VI.VIT_NUMLANCTOPRINCIPAL,"
             " VI.VIT_TIPOVENDASITE, VI.VIT_ESPERAPROD, %1 AS VIT_IMPR, VI.VIT_HORA%2"
             " FROM VENDAITEM VI"
             " INNER JOIN CADPRODUTO P ON (VI.LOJ_CODIGO = P.LOJ_CODIGO AND VI.PRO_CODIGO = P.PRO_CODIGO)"
             " LEFT JOIN RCADPRODUTO R ON (VI.LOJ_CODIGO = R.LOJ_CODIGO AND VI.PRO_CODIGO = R.PRO_CODIGO)%3"
             " WHERE VI.LOJ_CODIGO = %4 AND VI.CAI_DATA = %5 AND VI.VEN_CONTROLE = %6"
             " AND VI.VIT_NUMLANCTO IN (%7)"
             " ORDER BY VI.VIT_NUMLANCTO")
      .arg(marcaImpressao,
           balcao ? QStringLiteral(", B.VBA_VIAGEM, VI.VIT_NOMEINTEGRACAO") : QString(),
           balcao ? QStringLiteral(" LEFT JOIN VENDABALCAO B ON (B.LOJ_CODIGO = VI.LOJ_CODIGO"
                                   " AND B.VEN_CONTROLE = VI.VEN_CONTROLE AND B.CAI_DATA = VI.CAI_DATA)")
                  : QString(),
           QString::number(kLojaImpressao), TextoSQL(sDataCaixa), QString::number(iControle), sListaItens);
}

QString SqlObsVenda(const QString& sDataCaixa, int iControle) {
  // No item list and no ORDER BY: the observations of every item of the sale, in the order the
  // database returns them.
  return QString(
             "SELECT V.VIT_NUMLANCTO, V.OBS_CODIGO, O.OBS_DESCRICAO FROM VENDAITEMOBS V"
             " INNER JOIN CADOBSERVACAO O ON (V.LOJ_CODIGO = O.LOJ_CODIGO AND V.OBS_CODIGO = O.OBS_CODIGO)"
             " WHERE V.LOJ_CODIGO = %1 AND V.CAI_DATA = %2 AND V.VEN_CONTROLE = %3")
      .arg(QString::number(kLojaImpressao), TextoSQL(sDataCaixa), QString::number(iControle));
}
