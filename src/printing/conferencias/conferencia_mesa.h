#pragma once
// The table pre-bill: the consumption of a table sale as the waiter hands it to the guests, on the
// printer of the sale type's receipt report at this terminal.
#include <QString>
#include <QtGlobal>

// Prints the pre-bill of the sale VEN_CONTROLE of the cash date Data ("yyyy/mm/dd", exactly) with
// the handheld's number, the waiter who asks for it (0: none) and the number of people to split the
// total among (above 1: the per-person line). Reads the sale in a pooled transaction of its own and
// writes nothing to the database. True when the pre-bill was printed. False, with the main-log line
// "ImprimirConferenciaMesa() | <reason>" and the same on-screen print failure, for a date that is
// not one, a sale that does not exist or whose type is not 1 to 4, no printer for the sale's report
// here (nor a master printer to fall back on), and any error on the way; a port that does not open
// has written its own lines.
bool ImprimirConferenciaMesa(const QString& Data, int VEN_CONTROLE, qint16 Pocket, qint16 Garcom, qint16 Pessoas);
