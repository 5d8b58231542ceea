#pragma once
// The statements that read a print request's sale into the request item tables: the header values,
// the items and their catalogue observations of a pre-sale, a counter sale, a table or a card.
// Every statement reads store 1 (kLojaImpressao), whatever the configured store. Values of the
// request enter only as: the cash date as an SQL text literal of the request's text, the control
// number as a decimal integer, the item numbers as a validated list (lista_itens_impressao.h).
#include <QString>

constexpr int kLojaImpressao = 1;

// The sale kinds that read VENDAITEM; each has its own form of the item statement.
enum class FormaItensVenda { Balcao, Mesa, Cartao };

// Pre-sale: PRV_INFADICIONAL, PRV_NOMECLI, PRV_NOMETIPOVENDA of PREVENDA.
QString SqlCabecalhoPreVenda(const QString& sDataCaixa, int iControle);
// Every item of the pre-sale (neither the date nor the list restricts it); with bTipoVendaSite the
// column PVI_TIPOVENDASITE follows the others.
QString SqlItensPreVenda(int iControle, bool bTipoVendaSite);
QString SqlObsPreVenda(int iControle);

// Counter sale: VBA_CONTROLE, VBA_CTRLALEAT, OIM_CONTROLE of VENDABALCAO.
QString SqlCabecalhoBalcao(const QString& sDataCaixa, int iControle);
// Counter sale: VEN_INFADICIONAL, VEN_NOMECLI, VEN_NOMETIPOVENDA of VENDA.
QString SqlCabecalhoVenda(const QString& sDataCaixa, int iControle);
// Table: VME_CONTROLE, MES_CODIGO, VME_AREA of VENDAMESA.
QString SqlCabecalhoMesa(const QString& sDataCaixa, int iControle);
// Card: VCA_CONTROLE, CAR_CODIGO, VEN_CONTROLE of VENDACARTAO.
QString SqlCabecalhoCartao(const QString& sDataCaixa, int iControle);
// Card: VEN_INFADICIONAL of VENDA.
QString SqlCabecalhoVendaCartao(const QString& sDataCaixa, int iControle);

// The listed items of the sale, in item-number order. The printed mark VIT_IMPR is the constant 'N'
// for a reprint of a counter sale or a table, else the stored mark ('N' when null).
QString SqlItensVenda(FormaItensVenda forma, const QString& sDataCaixa, int iControle, const QString& sListaItens,
                      bool bReimpressao);
// The catalogue observations of every item of the sale, listed or not.
QString SqlObsVenda(const QString& sDataCaixa, int iControle);
