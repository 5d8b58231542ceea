#pragma once
// Item numbers placed into the IN lists of statements: the server takes at most 1500 values in one
// list, so a longer list is split over several statements.
#include <QStringList>

// The numbers of Itens in their order, at most 1000 to a list, each list joined by ",".
QStringList ListasInSQL(const QStringList& Itens);
