#pragma once
// The loading of a print request's sale into the data module's request item tables (cdsImpressao,
// cdsImpressaoObs), which the caller has emptied: the header values, the items and their catalogue
// observations of a pre-sale, a counter sale, a table or a card, with the trace and main-log lines
// of each kind. Every statement runs in the caller's pooled transaction; one that the database
// refuses ends the loading with an exception (its error is already in the main log), as does a
// pre-sale cash date that makes no date.
#include <QString>
#include <QtGlobal>

struct TPedidoItensImpressao {
  QString sDataCaixa;   // "yyyy/mm/dd", as the request holds it
  QString sControle;    // the control number as passed (for the log lines)
  int iControle = 0;    // the same as a number (for the statements)
  QString sItens;       // the item-number list as passed (for the log lines)
  QString sListaItens;  // the validated list (for the statements)
  bool bReimpressao = false;
};

class TCargaItensImpressao {
 public:
  TCargaItensImpressao(const TPedidoItensImpressao& pedido, quint8 ComponenteTransacao)
      : pedido_(pedido), transacao_(ComponenteTransacao) {}

  // Each loads its kind and returns the sale-type name for the department distribution.
  // bTipoVendaSite: the configuration has more than one row (the items carry their sale type).
  QString PreVenda(bool bTipoVendaSite);
  QString VendaBalcao();
  QString Mesa();
  QString Cartao();

 private:
  const TPedidoItensImpressao& pedido_;
  quint8 transacao_;
};
