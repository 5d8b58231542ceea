#pragma once
// The open card sales of a card and of the cards joined with it.
#include <QDateTime>
#include <QString>

// Lista = the VEN_CONTROLE numbers, comma-separated in the order the database gives them, of the
// open ('A' or 'P') card sales of the store iLOJ_CODIGO on the cash date that belong to the card's
// group: its own sale, its main card's, those of the cards joined to it and of its fellow joined
// cards; with SoPrincipal only the main card's. A failed query gives an empty list (logged by the
// data module). Always true.
bool ObterVendasCartao(int CAR_CODIGO, bool SoPrincipal, QString& Lista, const QDateTime& CAI_DATA);
