/*
 * Reads the card options from MD's configuration cache and, for each card sale opened for a
 * pre-bill, copies that sale's values into this module's public fields. The constructor calls
 * DataModuleCreate unless MD's start never loaded its configuration. Any exception from
 * DataModuleCreate is shown and creation still completes. AbrirVendaCartao first has MD open the
 * sale, then reads MD->cdsVendaCartao and MD->cdsVenda.
 */
#include "data/modulo/md_cartao.h"

#include <exception>

#include "data/modulo/md.h"
#include "platform/regional.h"

TmdCartao* mdCartao = nullptr;

namespace {

// The legend in upper case, ending in ":" (trimmed first when it has to get one).
QString LegendaArea(const QString& valor) {
  const QString legenda = valor.toUpper();
  // For example, "total :" is returned as "TOTAL :" with its blank kept, while " mesa " becomes
  // "MESA:".
  if (legenda.trimmed().endsWith(u':')) return legenda;
  return legenda.trimmed() + ":";
}

}  // namespace

TmdCartao::TmdCartao() {
  // After a start that never loaded the settings the options keep their defaults: the start has
  // said what went wrong, and a missing setting would only add a second box.
  if (MD && MD->SemConfiguracao()) return;
  try {
    DataModuleCreate();
  } catch (const std::exception& erro) {
    TMD::ErroNaoTratado(erro);
  }
}

void TmdCartao::DataModuleCreate() {
  const auto texto = [](const char* chave) { return MD->cdsConfiguracoes.FieldByName(chave).AsString(); };
  // Upper-casing first means "s" also counts as yes.
  const auto sim = [&](const char* chave) { return texto(chave).toUpper() == "S"; };
  bCFG_CARTXSERV = sim("CFG_CARTXSERV");
  bCFG_CARTXSERVPERG = sim("CFG_CARTXSERVPERG");
  // Compared without upper-casing, so "s" reads as no here.
  bCFG_CARDESCTO = texto("CFG_CARDESCTO") == "S";
  bCFG_CARALTERARTXSERV = sim("CFG_CARALTERARTXSERV");
  bCFG_CARALTERARTXSERVFECHATO = sim("CFG_CARALTERARTXSERVFECHATO");
  bCFG_CARAREA = sim("CFG_CARAREA");
  sCFG_CARAREATIPO = texto("CFG_CARAREATIPO").toUpper();
  bCFG_CARJUNCAOENTRARFECHATO = sim("CFG_CARJUNCAOENTRARFECHATO");
  sCFG_CARAREALEGENDA = LegendaArea(texto("CFG_CARAREALEGENDA"));
}

bool TmdCartao::AbrirVendaCartao(int, const QDateTime& CAI_DATA, int VEN_CONTROLE) {
  MD->dCAI_DATA = CAI_DATA;
  // The two tables hold this sale only after AbrirVenda, so every read below must come after this
  // call.
  MD->AbrirVenda(CAI_DATA, VEN_CONTROLE);

  const TTabelaVenda& cartao = MD->cdsVendaCartao;
  iVCA_CONTROLE = cartao.FieldByName("VCA_CONTROLE").AsInteger();
  iCLI_CODIGO = cartao.FieldByName("CLI_CODIGO").AsInteger();
  rCAR_CODIGO = cartao.FieldByName("CAR_CODIGO").AsFloat();
  iVCA_QTDMESA = static_cast<qint16>(cartao.FieldByName("VCA_QTDMESA").AsInteger());
  iVCA_QTDCOUVERT = static_cast<qint16>(cartao.FieldByName("VCA_QTDCOUVERT").AsInteger());
  iVCA_QTDVEIC = static_cast<qint16>(cartao.FieldByName("VCA_QTDVEIC").AsInteger());
  dtVCA_HRABERTURA = cartao.FieldByName("VCA_HRABERTURA").AsDateTime();
  vVCA_VLRPORTARIA = cartao.FieldByName("VCA_VLRPORTARIA").AsCurrency();
  vVCA_VLRCONSUMACAO = cartao.FieldByName("VCA_VLRCONSUMACAO").AsCurrency();
  vVCA_CONSUMACAOREAL = cartao.FieldByName("VCA_CONSUMACAOREAL").AsCurrency();
  vVCA_TOTMESA = cartao.FieldByName("VCA_TOTMESA").AsCurrency();
  vVCA_VLRTXSERV = cartao.FieldByName("VCA_VLRTXSERV").AsCurrency();
  vVCA_TOTCOUVERT = cartao.FieldByName("VCA_TOTCOUVERT").AsCurrency();
  vVCA_TOTESTACIONA = cartao.FieldByName("VCA_TOTESTACIONA").AsCurrency();
  // Reset to zero on each opening, so values from an earlier sale never carry over.
  vCarSecVCA_CONSUMACAOREAL = Moeda();
  vCarSecVCA_VLRPORTARIA = Moeda();
  vCarSecVCA_VLRTXSERV = Moeda();

  const TTabelaVenda& venda = MD->cdsVenda;
  sVEN_SITUACAO = venda.FieldByName("VEN_SITUACAO").AsString();
  // Taken from the argument, not from a column of the sale table.
  iVEN_CONTROLE = VEN_CONTROLE;
  vTotBruto = venda.FieldByName("VEN_VLRBRUTO").AsCurrency();
  vVEN_VLRDESCTO = venda.FieldByName("VEN_VLRDESCTO").AsCurrency();
  vVEN_VLRTOTAL = venda.FieldByName("VEN_VLRTOTAL").AsCurrency();
  sDOC_DOCUMENTO = venda.FieldByName("DOC_DOCUMENTO").AsString();
  iDOC_CODIGO = venda.FieldByName("DOC_CODIGO").AsInteger();
  iDOI_CODIGO = venda.FieldByName("DOI_CODIGO").AsInteger();
  sVEN_NOMECLI = venda.FieldByName("VEN_NOMECLI").AsString();
  sVEN_ENDERECOCLI = venda.FieldByName("VEN_ENDERECOCLI").AsString();
  sVEN_CF = venda.FieldByName("VEN_CF").AsString();
  sVEN_NUMSERIE = venda.FieldByName("VEN_NUMSERIE").AsString();
  sVEN_COO = venda.FieldByName("VEN_COO").AsString();
  sVEN_CCF = venda.FieldByName("VEN_CCF").AsString();
  const Campo dataEcf = venda.FieldByName("VEN_DATAECF");
  sVEN_DATAECF = dataEcf.IsNull() ? QString() : FormatarDataHora("dd/mm/yyyy", dataEcf.AsDateTime());
  // Always true; a failure inside AbrirVenda or FieldByName reaches the caller as an exception
  // instead.
  return true;
}
