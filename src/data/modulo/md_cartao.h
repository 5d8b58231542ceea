#pragma once
// The card-sale data module: the card options of the configuration and the values of the card sale
// opened for a pre-bill.
#include <QDateTime>
#include <QString>

#include "platform/moeda.h"

class TmdCartao {
 public:
  // Reads the card options (DataModuleCreate), unless the data module's start ended before its
  // configuration was loaded (TMD::SemConfiguracao): the options then keep their defaults.
  TmdCartao();
  TmdCartao(const TmdCartao&) = delete;
  TmdCartao& operator=(const TmdCartao&) = delete;

  // Reads the card options from the configuration cache. A key the cache lacks stops the reading
  // there; the error is shown in an error box (not waited for) and creation goes on.
  void DataModuleCreate();
  // Opens the sale in MD's sale tables (store iLojaPadrao, whatever LOJ_CODIGO says), sets
  // MD->dCAI_DATA and copies the card and sale values below. Errors of the opening reach the caller.
  bool AbrirVendaCartao(int LOJ_CODIGO, const QDateTime& CAI_DATA, int VEN_CONTROLE);

  // Card options ("S" in either case is yes, except CFG_CARDESCTO, which must be exactly "S").
  bool bCFG_CARTXSERV = false;
  bool bCFG_CARTXSERVPERG = false;
  bool bCFG_CARDESCTO = false;
  bool bCFG_CARALTERARTXSERV = false;
  bool bCFG_CARALTERARTXSERVFECHATO = false;
  bool bCFG_CARAREA = false;
  QString sCFG_CARAREATIPO;    // upper case
  bool bCFG_CARJUNCAOENTRARFECHATO = false;
  QString sCFG_CARAREALEGENDA;  // upper case, ending in ":"
  QString sVCA_AREA;            // set by nothing in this program

  // The card sale opened by AbrirVendaCartao.
  int iVCA_CONTROLE = 0;
  int iCLI_CODIGO = 0;
  double rCAR_CODIGO = 0;
  qint16 iVCA_QTDMESA = 0;
  qint16 iVCA_QTDCOUVERT = 0;
  qint16 iVCA_QTDVEIC = 0;
  QDateTime dtVCA_HRABERTURA;
  Moeda vVCA_VLRPORTARIA;
  Moeda vVCA_VLRCONSUMACAO;
  Moeda vVCA_CONSUMACAOREAL;
  Moeda vVCA_TOTMESA;
  Moeda vVCA_VLRTXSERV;
  Moeda vVCA_TOTCOUVERT;
  Moeda vVCA_TOTESTACIONA;
  Moeda vCarSecVCA_CONSUMACAOREAL;  // sums of the secondary cards: 0
  Moeda vCarSecVCA_VLRPORTARIA;
  Moeda vCarSecVCA_VLRTXSERV;
  QString sVEN_SITUACAO;
  int iVEN_CONTROLE = 0;
  Moeda vTotBruto;
  Moeda vVEN_VLRDESCTO;
  Moeda vVEN_VLRTOTAL;
  QString sDOC_DOCUMENTO;
  int iDOC_CODIGO = 0;
  int iDOI_CODIGO = 0;
  QString sVEN_NOMECLI;
  QString sVEN_ENDERECOCLI;
  QString sVEN_CF;
  QString sVEN_NUMSERIE;
  QString sVEN_COO;
  QString sVEN_CCF;
  QString sVEN_DATAECF;  // "dd/mm/yyyy", empty when the sale has none
};

// The card data module in use (the one of the running card pre-bill), or null.
extern TmdCartao* mdCartao;
