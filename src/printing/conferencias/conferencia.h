#pragma once
// The receipt composer of the card pre-bill: "SEM VALOR FISCAL" and "CONFERENCIA", what the sale open
// in the data module's sale tables has consumed, its charges and the total to pay, on the printer of
// the sale type's receipt report at this terminal, and the record that the report was issued.
#include <QString>
#include <QtGlobal>

class FolhaConferencia;

// Prints the pre-bill of the sale open in MD->cdsVenda (its items filtered to those not cancelled)
// and records its emission. QtdePessoas above 1 adds the per-person line; ImprimirTitulo the title
// lines and, for sales other than tables, the card's closing messages. True when the pre-bill was
// printed, and when there was nothing to print (no item left). Raises Excecao for a sale type other
// than 1 to 4 and for a report without a printer here, before anything is printed, and lets out the
// errors of the reading and of the port; False when the port did not open (it has written its own
// lines). Every setting and value is read before the port is opened.
bool ImprimirConferencia(qint16 QtdePessoas, bool ImprimirTitulo);

// Whether the sale's item discounts are added to the sale discount: CFG_DESCTORATEITEM and
// CFG_MESDESCTO both exactly "S" and the terminal not working with consumer invoices.
bool DescontoItemRateado();

// "Obs.: " and the text made fit for the printer, in lines of the document's width, then hyphens.
void ImprimirObservacaoGeral(FolhaConferencia& folha, const QString& Texto);
