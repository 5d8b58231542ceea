#pragma once
// Which ticket group rows a department's production ticket prints: the unprinted rows whose first
// item is in the department's item list.
#include <QList>
#include <QString>

// The item numbers of a list of decimal numbers joined by "," (blanks around a number allowed;
// empty pieces and pieces that are not numbers are skipped).
QList<int> NumerosDaLista(const QString& Lista);

// The filter text of the selection: "VIT_IMPR = 'N' AND (", then " VIT_NUMLANCTO = " and each number
// with " OR " between two, and ")"; for an empty list "VIT_IMPR = 'N' AND VIT_NUMLANCTO = 0".
QString FiltroTicketProducao(const QList<int>& Numeros);
