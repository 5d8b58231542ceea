#pragma once
// The header of a production ticket, 24 columns wide (the tickets print in expanded characters):
// department title, the order's information and customer, its identification in bold, date and
// time, waiter, the item columns' heading and the take-away banner; or, when the waiter changes
// within a ticket, a short waiter section.
#include <QString>

#include "platform/arquivo_porta.h"
#include "printing/impressoras/impressora.h"

// Writes the header to F from the line after iLinhaAtual (the expanded-on command first, on the
// current line), reading the order from the current row of MD->cdsImpressao. sLinhaFinal is
// emptied and then set to the line the ticket's tail prints for an order with a print control
// number above 0; a waiter section (bSecaoGarcom) leaves it as it is and prints only a blank line,
// the waiter, the heading and the banner. bVenda is the request's sale flag, bTotem the mark of an
// order of the self-service kiosk. Write errors and refused look-ups raise to the caller.
void ImprimirCabecalhoProducao(const QString& sTitulo, ArquivoPorta& F, int& iLinhaAtual, const tImpressora& Imp,
                               QString& sLinhaFinal, int GAR_CODIGO, bool bSecaoGarcom, int iControleImpressao,
                               bool bVenda, bool bTotem);
