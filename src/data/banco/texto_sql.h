#pragma once
// A text written into an SQL statement as a literal: in single quotes, each quote doubled.
#include <QString>

inline QString TextoSQL(const QString& texto) {
  return u'\'' + QString(texto).replace(u'\'', QStringLiteral("''")) + u'\'';
}
