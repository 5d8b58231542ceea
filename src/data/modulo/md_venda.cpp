// Terminal, cash and currency look-ups of the data module, and the currency conversion.

#include "data/modulo/arredondar.h"
#include "data/banco/data_sql.h"
#include "data/modulo/md.h"

namespace {

// The platform's zero date.
QDateTime DataZero() { return QDateTime(QDate(1899, 12, 30), QTime(0, 0)); }

}  // namespace

// Sets dMenorDataAberta and dMaiorDataAberta to the earliest and latest open cash-register dates
// of iLOJ_CODIGO, in the ascending order the query gives. With no open date both become the zero
// date, and with a single open date both take that date.
void TMD::ObterIntervaloCaixaAberto() {
  std::unique_ptr<TConsulta> q;
  Consultar(QString("SELECT CAI_DATA FROM CAIXASITUACAO WHERE LOJ_CODIGO = %1 AND CAI_ABERTO = 'S' ORDER BY CAI_DATA")
                .arg(iLOJ_CODIGO),
            q, kTransacaoPrincipal);
  q->First();
  dMenorDataAberta = q->IsEmpty() ? DataZero() : q->FieldByName("CAI_DATA").AsDateTime();
  if (q->RecordCount() < 2) {
    dMaiorDataAberta = dMenorDataAberta;
  } else {
    q->Last();
    dMaiorDataAberta = q->FieldByName("CAI_DATA").AsDateTime();
  }
}

// Loads the terminal's card sale-type code and rounding mode, then finds its latest open cash
// opening (CAI_SITUACAO 'A'). ObterIntervaloCaixaAberto must run between the two queries because
// its interval bounds the second one.
void TMD::CarregarDadosPDV(int pdv) {
  {
    std::unique_ptr<TConsulta> q;
    Consultar(QString("SELECT PDV_TIPOEMISSAOMID, PDV_TVSCARTAO FROM CADPDV WHERE LOJ_CODIGO = %1 AND PDV_CODIGO = %2")
                  .arg(iLojaPadrao)
                  .arg(pdv),
              q, kTransacaoPrincipal);
    iPDV_TVSCARTAO = q->FieldByName("PDV_TVSCARTAO").AsInteger();
    gb_PDVTrabNotaFiscCons = true;
    // Emission type 1 gives rounding mode 0; any other value gives 1.
    dDadosECF.ECF_ARREDONDAMENTO = q->FieldByName("PDV_TIPOEMISSAOMID").AsInteger() == 1 ? 0 : 1;
  }
  ObterIntervaloCaixaAberto();
  std::unique_ptr<TConsulta> q;
  Consultar(QString("SELECT MAX(CAI_ABERTURA) AS CAI_ABERTURA FROM CAIXA WHERE LOJ_CODIGO = %1 AND PDV_CODIGO = %2"
                    " AND CAI_DATA BETWEEN %3 AND %4 AND CAI_SITUACAO = 'A'")
                .arg(iLojaPadrao)
                .arg(pdv)
                .arg(DataTextoSQL(dMenorDataAberta), DataTextoSQL(dMaiorDataAberta)),
            q, kTransacaoPrincipal);
  iCAI_ABERTURA = q->FieldByName("CAI_ABERTURA").AsInteger();
}

// Sums the non-cancelled item subtotals of one sale, each cast to two decimals. An item without
// VIT_SUBTOTAL counts as unit price times quantity, e.g. 2.50 × 3 = 7.50.
Moeda TMD::TotalVendaItem(int LOJ_CODIGO, const QDateTime& CAI_DATA, int VEN_CONTROLE) {
  std::unique_ptr<TConsulta> q;
  Consultar(QString("SELECT SUM(CAST(COALESCE(VIT_SUBTOTAL, VIT_VLRUNIT * VIT_QTDE) AS NUMERIC(10,2))) AS SUBTOTAL"
                    " FROM VENDAITEM WHERE LOJ_CODIGO = %1 AND CAI_DATA = %2 AND VEN_CONTROLE = %3"
                    " AND VIT_CANCELADO = 'N'")
                .arg(LOJ_CODIGO)
                .arg(DataTextoSQL(CAI_DATA))
                .arg(VEN_CONTROLE),
            q, kTransacaoPrincipal);
  return q->FieldByName("SUBTOTAL").AsCurrency();
}

// Reads the default store's conversion for the currency on that date. FM is the factor (1 when the
// row has none) and Valor is the rate. Without a row both outputs become zero and the result is
// false.
bool TMD::CotacaoMoeda(int MOE_CODIGO, const QDateTime& Data, double& FM, double& Valor) {
  std::unique_ptr<TConsulta> q;
  Consultar(QString("SELECT COALESCE(CON_FM, 1.000) AS CON_FM, CON_VALOR FROM CONVERSAOMOEDA"
                    " WHERE LOJ_CODIGO = %1 AND CON_DATA = %2 AND MOE_CODIGO = %3")
                .arg(iLojaPadrao)
                .arg(DataTextoSQL(Data))
                .arg(MOE_CODIGO),
            q, kTransacaoPrincipal);
  if (q->IsEmpty()) {
    FM = 0;
    Valor = 0;
    return false;
  }
  FM = q->FieldByName("CON_FM").AsCurrency().ComoReal();
  Valor = q->FieldByName("CON_VALOR").AsCurrency().ComoReal();
  return true;
}

bool TMD::ConverterRealParaMoeda(int MOE_CODIGO, const QDateTime& Data, Moeda ValorReal, Moeda& ValorMoeda) {
  double fm = 0;
  double valor = 0;
  // Without a quote for that date, ValorMoeda is left as the caller passed it.
  if (!CotacaoMoeda(MOE_CODIGO, Data, fm, valor)) return false;
  // A rate of zero or less is refused: the output becomes an empty Moeda and the result is false.
  if (valor <= 0) {
    ValorMoeda = Moeda();
    return false;
  }
  const Moeda convertido = Moeda::Proporcao(ValorReal, Moeda::DeReal(fm), Moeda::DeReal(valor));
  ValorMoeda = Moeda::DeReal(Arredondar(-2, false, convertido));
  return true;
}

// Maps a sale type to its terminal for store 1, which is fixed in the query rather than taken from
// iLojaPadrao. When no terminal is configured, the current iPDV_CODIGO answers.
int TMD::RetornaPdvPorTipoVendaSite(int pi_CodiTipoVenda) {
  std::unique_ptr<TConsulta> q;
  const quint8 resultado =
      Consultar(QString("SELECT PDV_CODIGO FROM CONFIGTIPOVENDAPDV WHERE LOJ_CODIGO = 1 AND TPV_CODIGO = %1")
                    .arg(pi_CodiTipoVenda),
                q, kTransacaoPrincipal);
  // A look-up the database refused (logged by Consultar) answers as one without rows.
  if (resultado != kSqlConcluido || q->IsEmpty()) return iPDV_CODIGO;
  return q->FieldByName("PDV_CODIGO").AsInteger();
}

// Looks up an employee name of iLOJ_CODIGO within the given transaction. A code of zero or less is
// rejected before any query. A name that is blank after trimming counts as not found, although
// ps_nome still holds it.
bool TMD::BuscaOperador(quint8 pi_Transacao, int pi_Codigo, QString& ps_nome) {
  ps_nome.clear();
  if (pi_Codigo <= 0) return false;
  std::unique_ptr<TConsulta> q;
  Consultar(QString("SELECT FUN_NOME FROM CADFUNCIONARIO WHERE LOJ_CODIGO = %1 AND FUN_CODIGO = %2")
                .arg(iLOJ_CODIGO)
                .arg(pi_Codigo),
            q, pi_Transacao);
  ps_nome = q->FieldByName("FUN_NOME").AsString();
  return !ps_nome.trimmed().isEmpty();
}
