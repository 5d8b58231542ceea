#pragma once
// The card pre-bill: finds the card's open sale, opens it in the data module's sale tables and
// prints it through the receipt composer (printing/conferencias/conferencia.h).
#include <QString>
#include <QtGlobal>

// Prints the pre-bill of the open card sale of the card Cartao (decimal text) on the cash date Data
// ("yyyy/mm/dd"; the characters between its numbers are not looked at) for the terminal PDV (its
// rounding mode and cash opening). A card joined to another prints its main card's sale. True when
// the pre-bill was printed or had no item to print. False, with the main-log line
// "ImprimirConferenciaCartao() | <reason>" and the same on-screen print failure, for a date that is
// not one, a card with no open sale or with several, no printer for the card report here, and any
// error on the way (a port that does not open has written its own lines). The sale is closed at the
// end and the card data module in use before the call is in use again.
bool ImprimirConferenciaCartao(const QString& Data, const QString& Cartao, qint16 PDV, qint16 NaoUsado);
