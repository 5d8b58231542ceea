/*
 * Fills cdsImpressao and cdsImpressaoObs for one print request by running header, item and
 * observation statements in the request's transaction. Each public method reads header values into
 * locals first, then walks the item statement once, appending a row per result row through
 * AcrescentarItens, which copies the columns a sale and a pre-sale share and hands the rest to a
 * per-kind callback. Sale kinds go through AcrescentarItensVenda, which adds the department rule
 * and the common sale columns. Observations are appended last, keyed by item number.
 */
#include "printing/carga/carga_itens_impressao.h"

#include <functional>

#include "data/banco/erros_banco.h"
#include "data/funcoes/funcoes_log.h"
#include "data/janelas.h"
#include "data/modulo/md.h"
#include "printing/data_caixa.h"
#include "printing/falha_impressao.h"
#include "printing/carga/regra_departamento_impressao.h"
#include "printing/sql_itens_impressao.h"
#include "printing/tipos_venda.h"

namespace {

// A statement of the loading, open with all its rows.
std::unique_ptr<TConsulta> Abrir(const QString& sql, quint8 transacao) {
  std::unique_ptr<TConsulta> q;
  // Any outcome other than kSqlConcluido throws, so callers dereference the query without checking
  // it.
  if (MD->Consultar(sql, q, transacao) != kSqlConcluido) {
    throw ErroDataset(QStringLiteral("Cannot perform this operation on a closed dataset"));
  }
  return q;
}

// Copies columns of the current query row into the row being written, by the column's kind: an
// integer reads 0 and a text empty when null, a date or time the zero date-time.
struct Copia {
  // Both are references held for one row; the table must already be appending before any copy.
  TTabelaMemoria& t;
  const TConsulta& q;

  void Inteiro(const QString& campo, const QString& coluna) const { t.SetAsInteger(campo, q.FieldByName(coluna).AsInteger()); }
  // The one-name overloads serve fields whose column has the same name as the field.
  void Inteiro(const QString& campo) const { Inteiro(campo, campo); }
  // A random control: a null stays null, so that the ticket header reads it as blank and prints the
  // control instead.
  void ControleAleatorio(const QString& campo) const { CopiarControleAleatorio(t, campo, q.FieldByName(campo)); }
  // Static so that VendaBalcao can apply it to a value read earlier from the header statement
  // rather than from the current row.
  static void CopiarControleAleatorio(TTabelaMemoria& t, const QString& campo, const Campo& valor) {
    if (valor.IsNull())
      t.Clear(campo);
    else
      t.SetAsInteger(campo, valor.AsInteger());
  }
  void Texto(const QString& campo, const QString& coluna) const { t.SetAsString(campo, q.FieldByName(coluna).AsString()); }
  void Texto(const QString& campo) const { Texto(campo, campo); }
  void Real(const QString& campo, const QString& coluna) const { t.SetAsFloat(campo, q.FieldByName(coluna).AsFloat()); }
  void Dinheiro(const QString& campo, const QString& coluna) const {
    t.SetAsCurrency(campo, q.FieldByName(coluna).AsCurrency());
  }
  void DataHora(const QString& campo) const { t.SetAsDateTime(campo, q.FieldByName(campo).AsDateTime()); }
};

// Appends one observation row per query row.
void AcrescentarObservacoes(TConsulta& q, const char* colunaNumero) {
  TTabelaMemoria& t = MD->cdsImpressaoObs;
  for (; !q.Eof(); q.Next()) {
    t.Append();
    const Copia c{t, q};
    // colunaNumero is VIT_NUMLANCTO for sales and PVI_NUMLANCTO for pre-sales; either way the
    // value lands in VIT_NumLancto, the key the cdsImpressao rows also carry.
    c.Inteiro("VIT_NumLancto", colunaNumero);
    c.Inteiro("OBS_CODIGO");
    c.Texto("OBS_DESCRICAO");
    t.Post();
  }
}

// The main-log line of a sale item statement that returned no row.
void GravarConsultaVazia(const TPedidoItensImpressao& pedido, int iMesa, int iVmeControle) {
  // The log shows the request's texts as passed (sControle, sItens), not the parsed numbers.
  GravarLog(QString("1.2.2 ImprLancto [Count: 0] [Mesa: %1] [VME_CONTROLE: %2] [VEN_CONTROLE: %3] [NumLancto: %4]")
                .arg(QString::number(iMesa), QString::number(iVmeControle), pedido.sControle, pedido.sItens));
}

// Whose item statement the rows come from.
enum class OrigemItens { Venda, PreVenda };

// Appends one cdsImpressao row per query row: the fields a sale and a pre-sale fill alike, each from
// its column in the sale's or the pre-sale's item statement, and what `doTipo` fills for the kind.
void AcrescentarItens(TConsulta& q, OrigemItens origem, const std::function<void(const Copia&)>& doTipo) {
  // Picks the sale or pre-sale column name; for example the quantity comes from VIT_QTDE for a
  // sale and PVI_QTDE for a pre-sale, both into the field VIT_QTDE.
  const auto coluna = [origem](const char* venda, const char* preVenda) {
    return QString::fromLatin1(origem == OrigemItens::Venda ? venda : preVenda);
  };
  TTabelaMemoria& t = MD->cdsImpressao;
  for (; !q.Eof(); q.Next()) {
    t.Append();
    const Copia c{t, q};
    c.Inteiro("VIT_NumLancto", coluna("VIT_NUMLANCTO", "PVI_NUMLANCTO"));
    c.Inteiro("PRO_CODIGO");
    c.Inteiro("PNI_NIVEL");
    c.Texto("PRO_DESCRICAO");
    c.Texto("PNI_DESCRICAO");
    c.Real("VIT_QTDE", coluna("VIT_QTDE", "PVI_QTDE"));
    c.Inteiro("TRP_CODIGO");
    // The unit price column differs in more than its prefix: PVI_VALOR for a pre-sale.
    c.Dinheiro("VlrUnit", coluna("VIT_VLRUNIT", "PVI_VALOR"));
    c.Inteiro("VIT_COMBINADO", coluna("VIT_COMBINADO", "PVI_COMBINADO"));
    c.Texto("PRO_UNIDADE");
    c.Texto("VIT_Observacao", coluna("VIT_OBSERVACAO", "PVI_OBSERVACAO"));
    c.Inteiro("VIT_QTDCOMBINACAO", coluna("VIT_QTDCOMBINACAO", "PVI_QTDCOMBINACAO"));
    c.Inteiro("VIT_COMPOSTO", coluna("VIT_COMPOSTO", "PVI_COMPOSTO"));
    c.Texto("VIT_COMPOSTOPRINCIPAL", coluna("VIT_COMPOSTOPRINCIPAL", "PVI_COMPOSTOPRINCIPAL"));
    c.Texto("VIT_COMPOSTOTIPO", coluna("VIT_COMPOSTOTIPO", "PVI_COMPOSTOTIPO"));
    c.Texto("VIT_CANCELADO", coluna("VIT_CANCELADO", "PVI_CANCELADO"));
    c.Inteiro("LOJ_CODIGO");
    c.Inteiro("VIT_NUMLANCTOPRINCIPAL", coluna("VIT_NUMLANCTOPRINCIPAL", "PVI_NUMLANCTOPRINCIPAL"));
    c.Inteiro("COP_CODIGO");
    c.Texto("VIT_IMPR", coluna("VIT_IMPR", "PVI_IMPR"));
    // The callback runs after the shared fields and before Post, so it can also overwrite any of
    // them.
    doTipo(c);
    t.Post();
  }
}

// Appends the rows of a sale item statement: the fields every sale kind fills the same way, the
// department rule, and what `daForma` fills for the kind.
void AcrescentarItensVenda(TConsulta& q, const TPedidoItensImpressao& pedido,
                           const std::function<void(const Copia&)>& daForma) {
  // One rule object per statement: it carries the current group across rows, so which department a
  // group gets depends on the statement's row order.
  TRegraDepartamento regra;
  AcrescentarItens(q, OrigemItens::Venda, [&](const Copia& c) {
    // The group columns are read straight from the query row the callback is running for;
    // DPI_CODIGO in the table is then the group's first department, not the product's own.
    c.t.SetAsInteger("DPI_CODIGO", regra.Departamento(q.FieldByName("VIT_COMPOSTO").AsInteger(),
                                                      q.FieldByName("VIT_COMBINADO").AsInteger(),
                                                      q.FieldByName("DPI_CODIGO").AsInteger()));
    c.Inteiro("GAR_CODIGO");
    // VEN_CONTROLE is the request's control, not a column of the row.
    c.t.SetAsInteger("VEN_CONTROLE", pedido.iControle);
    c.DataHora("CAI_DATA");
    c.Inteiro("VIT_TIPOVENDASITE");
    c.Texto("VIT_ESPERAPROD");
    c.DataHora("VIT_HORA");
    daForma(c);
  });
}

}  // namespace

QString TCargaItensImpressao::PreVenda(bool bTipoVendaSite) {
  // Converted first, so a cash date that makes no date ends the loading before any row is
  // appended.
  const QDateTime dataCaixa = DataCaixa(pedido_.sDataCaixa);

  QString sInfAdicional, sNomeCli, sNomeTipoVenda;
  {
    const auto q = Abrir(SqlCabecalhoPreVenda(pedido_.sDataCaixa, pedido_.iControle), transacao_);
    sInfAdicional = q->FieldByName("PRV_INFADICIONAL").AsString();
    sNomeCli = q->FieldByName("PRV_NOMECLI").AsString();
    sNomeTipoVenda = q->FieldByName("PRV_NOMETIPOVENDA").AsString();
  }

  {
    const auto q = Abrir(SqlItensPreVenda(pedido_.iControle, bTipoVendaSite), transacao_);
    GravaLogAux("dtsCons.RecordCount = " + QString::number(q->RecordCount()));
    // An empty item statement is recorded as print failure EP006; the trace line before it gives
    // the count.
    if (q->RecordCount() == 0) {
      const QString texto = QStringLiteral("Erro: Consulta de Itens está zerada.");
      RegistrarFalhaImpressao(FalhaImpressao::EP006, texto, u' ' + texto);
    }
    AcrescentarItens(*q, OrigemItens::PreVenda, [&](const Copia& c) {
      // Pre-sales are written as counter orders: Tipo is kTipoBalcao and the sale-only numbers
      // GAR_CODIGO, VEN_CONTROLE and VIT_POSICAOCLI are 0.
      c.t.SetAsInteger("Tipo", kTipoBalcao);
      // Pre-sales copy each row's own department; the group rule of sale items is not applied.
      c.Inteiro("DPI_CODIGO");
      c.Inteiro("PRV_CONTROLE");
      c.t.SetAsInteger("GAR_CODIGO", 0);
      c.t.SetAsInteger("VEN_CONTROLE", 0);
      c.ControleAleatorio("PRV_CTRLALEAT");
      c.t.SetAsInteger("VIT_POSICAOCLI", 0);
      c.t.SetAsDateTime("CAI_DATA", dataCaixa);
      // Copied only under bTipoVendaSite, the same flag the statement was built with; otherwise
      // the field keeps the appended row's value.
      if (bTipoVendaSite) c.Inteiro("VIT_TIPOVENDASITE", "PVI_TIPOVENDASITE");
      c.t.SetAsString("VEN_INFADICIONAL", sInfAdicional);
      c.Texto("PRO_IMPRDEPTODESMEMBRARVO");
      c.Inteiro("OIM_CONTROLE");
      c.t.SetAsString("VEN_NOMECLI", sNomeCli);
    });
    GravaLogAux("Gerou cdsImpressao");
  }

  // The temporary query from Abrir lives until the end of the full expression, so it stays open
  // while its rows are appended.
  AcrescentarObservacoes(*Abrir(SqlObsPreVenda(pedido_.iControle), transacao_), "PVI_NUMLANCTO");
  GravaLogAux("Gerou cdsImpressaoObs");
  return sNomeTipoVenda;
}

QString TCargaItensImpressao::VendaBalcao() {
  int iVbaControle = 0, iOimControle = 0;
  // A Campo keeps the null, so the later copy can clear the field instead of writing 0.
  Campo vbaCtrlAleat;  // null without the counter row
  {
    const auto q = Abrir(SqlCabecalhoBalcao(pedido_.sDataCaixa, pedido_.iControle), transacao_);
    iVbaControle = q->FieldByName("VBA_CONTROLE").AsInteger();
    vbaCtrlAleat = q->FieldByName("VBA_CTRLALEAT");
    iOimControle = q->FieldByName("OIM_CONTROLE").AsInteger();
  }
  QString sInfAdicional, sNomeCli, sNomeTipoVenda;
  {
    const auto q = Abrir(SqlCabecalhoVenda(pedido_.sDataCaixa, pedido_.iControle), transacao_);
    sInfAdicional = q->FieldByName("VEN_INFADICIONAL").AsString();
    sNomeCli = q->FieldByName("VEN_NOMECLI").AsString();
    sNomeTipoVenda = q->FieldByName("VEN_NOMETIPOVENDA").AsString();
  }
  GravarLog("1.2.1 ImprLancto | DtCx = " + pedido_.sDataCaixa + " | Ctrl = " + pedido_.sControle +
            " | Prod = " + pedido_.sItens);

  {
    const auto q = Abrir(SqlItensVenda(FormaItensVenda::Balcao, pedido_.sDataCaixa, pedido_.iControle,
                                       pedido_.sListaItens, pedido_.bReimpressao),
                         transacao_);
    // An empty item statement only adds a log line with zero table and control; the loading still
    // goes on to the observations.
    if (q->RecordCount() == 0) GravarConsultaVazia(pedido_, 0, 0);
    AcrescentarItensVenda(*q, pedido_, [&](const Copia& c) {
      c.t.SetAsInteger("Tipo", kTipoBalcao);
      c.t.SetAsInteger("MES_CODIGO", 0);
      c.t.SetAsString("MES_AREA", QString(""));
      c.Inteiro("VIT_POSICAOCLI");
      c.t.SetAsString("VEN_INFADICIONAL", sInfAdicional);
      c.t.SetAsInteger("VBA_CONTROLE", iVbaControle);
      // The random control read from the counter header applies to every row, null included.
      Copia::CopiarControleAleatorio(c.t, "VBA_CTRLALEAT", vbaCtrlAleat);
      c.Texto("VBA_VIAGEM");
      c.t.SetAsInteger("OIM_CONTROLE", iOimControle);
      c.t.SetAsString("VEN_NOMECLI", sNomeCli);
      c.Texto("VIT_NOMEINTEGRACAO");
    });
  }

  AcrescentarObservacoes(*Abrir(SqlObsVenda(pedido_.sDataCaixa, pedido_.iControle), transacao_), "VIT_NUMLANCTO");
  GravaLogAux("Gerou cdsImpressaoObs");
  return sNomeTipoVenda;
}

QString TCargaItensImpressao::Mesa() {
  int iVmeControle = 0, iMesa = 0;
  QString sArea;
  {
    const auto q = Abrir(SqlCabecalhoMesa(pedido_.sDataCaixa, pedido_.iControle), transacao_);
    iVmeControle = q->FieldByName("VME_CONTROLE").AsInteger();
    iMesa = q->FieldByName("MES_CODIGO").AsInteger();
    sArea = q->FieldByName("VME_AREA").AsString();
  }
  GravarLog("1.2.1 ImprLancto | DtCx = " + pedido_.sDataCaixa + " | Ctrl = " + pedido_.sControle +
            " | Mesa = " + QString::number(iMesa) + " | Prod = " + pedido_.sItens);

  {
    const auto q = Abrir(SqlItensVenda(FormaItensVenda::Mesa, pedido_.sDataCaixa, pedido_.iControle,
                                       pedido_.sListaItens, pedido_.bReimpressao),
                         transacao_);
    // The table number and table control go into the empty-statement log line, where counter and
    // card sales log zeros.
    if (q->RecordCount() == 0) GravarConsultaVazia(pedido_, iMesa, iVmeControle);
    AcrescentarItensVenda(*q, pedido_, [&](const Copia& c) {
      c.t.SetAsInteger("Tipo", kTipoMesa);
      c.t.SetAsInteger("MES_CODIGO", iMesa);
      c.t.SetAsInteger("VME_CONTROLE", iVmeControle);
      c.t.SetAsString("MES_AREA", sArea);
      c.Inteiro("VIT_POSICAOCLI");
    });
  }

  AcrescentarObservacoes(*Abrir(SqlObsVenda(pedido_.sDataCaixa, pedido_.iControle), transacao_), "VIT_NUMLANCTO");
  // Tables and cards return an empty name; the sale-type name is read only for pre-sales and
  // counter sales.
  return QString();
}

QString TCargaItensImpressao::Cartao() {
  int iVcaControle = 0, iCartao = 0;
  {
    const auto q = Abrir(SqlCabecalhoCartao(pedido_.sDataCaixa, pedido_.iControle), transacao_);
    iVcaControle = q->FieldByName("VCA_CONTROLE").AsInteger();
    iCartao = q->FieldByName("CAR_CODIGO").AsInteger();
  }
  QString sInfAdicional;
  {
    // Card sales take only the additional information from the sale header; no customer name or
    // sale-type name is read.
    const auto q = Abrir(SqlCabecalhoVendaCartao(pedido_.sDataCaixa, pedido_.iControle), transacao_);
    sInfAdicional = q->FieldByName("VEN_INFADICIONAL").AsString();
  }
  // This log line carries only the item list, not the date or control.
  GravarLog("1.2.1 ImprLancto | Prod = " + pedido_.sItens);

  {
    const auto q = Abrir(SqlItensVenda(FormaItensVenda::Cartao, pedido_.sDataCaixa, pedido_.iControle,
                                       pedido_.sListaItens, pedido_.bReimpressao),
                         transacao_);
    if (q->RecordCount() == 0) GravarConsultaVazia(pedido_, 0, 0);
    AcrescentarItensVenda(*q, pedido_, [&](const Copia& c) {
      c.t.SetAsInteger("Tipo", kTipoCartao);
      c.t.SetAsInteger("VCA_CONTROLE", iVcaControle);
      c.t.SetAsInteger("CAR_CODIGO", iCartao);
      c.t.SetAsString("VEN_INFADICIONAL", sInfAdicional);
    });
  }

  AcrescentarObservacoes(*Abrir(SqlObsVenda(pedido_.sDataCaixa, pedido_.iControle), transacao_), "VIT_NUMLANCTO");
  return QString();
}
