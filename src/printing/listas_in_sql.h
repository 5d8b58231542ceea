#pragma once
// Item numbers placed into the IN lists of statements.
#include <QStringList>

// The most values one IN list of the database takes.
constexpr qsizetype kMaximoValoresIn = 1500;

// The numbers of Itens in their order, at most kMaximoValoresIn to a list, each list joined by ",":
// a longer list is split over several statements.
QStringList ListasInSQL(const QStringList& Itens);
