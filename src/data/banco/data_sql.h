#pragma once
// A date written into an SQL text: quoted year, month and day ("yyyy/mm/dd", with the system's date
// separator).
#include <QDateTime>
#include <QString>

#include "platform/regional.h"

inline QString DataTextoSQL(const QDateTime& data) {
  return "'" + FormatarDataHora(QStringLiteral("yyyy/mm/dd"), data) + "'";
}
