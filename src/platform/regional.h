#pragma once
// The machine's regional settings for numbers, dates and times, as the installation's Windows
// machines have them (Brazilian Portuguese), and the conversions that depend on them: number masks
// ("###,##0.00"), date and time patterns ("dd/mm/yyyy hh:nn:ss") and reading times and dates typed
// in the short formats.
#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QtGlobal>

#include "platform/moeda.h"

class TConfiguracaoRegional {
 public:
  QChar SeparadorDecimal = u',';
  QChar SeparadorMilhar = u'.';
  QChar SeparadorData = u'/';
  QChar SeparadorHora = u':';
  QString FormatoDataCurta = QStringLiteral("dd/mm/yyyy");
  QString FormatoHoraLonga = QStringLiteral("hh:nn:ss");

  // A number written through a mask: "0" is a required digit, "#" an optional one, the first "."
  // marks where the decimal separator goes, and a "," anywhere in the integer part asks for the
  // thousands separator every three digits. The value is rounded half away from zero on its decimal
  // digits to the number of decimal places of the mask; decimals after the last "0" of the
  // fraction are dropped while they are zero (and then the separator too). An integer part longer
  // than the mask is written whole; a minus sign is written only when a shown digit is not zero.
  // Other characters before the first or after the last digit place are copied as they are.
  QString FormatarNumero(const QString& mascara, double valor) const;
  // The same for an exact four-decimal value.
  QString FormatarNumero(const QString& mascara, Moeda valor) const;

  // A date and time written through a pattern, letters without regard to case: yyyy, yy, dd, mm
  // (the month, or the minutes right after an hh), hh, nn, ss and zzz, all with leading zeros;
  // "/" and ":" become the date and time separators; every other character is copied.
  QString FormatarDataHora(const QString& padrao, const QDateTime& momento) const;

  // Reads a time typed as hours, minutes and optionally seconds separated by the time separator
  // (one or two digits each, blanks around allowed). False for anything else or a field out of range.
  bool LerHora(const QString& texto, QTime& hora) const;
  // Reads a date in the short-date order separated by the date separator: day and month of one or
  // two digits, a four-digit year. False for anything else or a day that does not exist.
  bool LerData(const QString& texto, QDate& data) const;
};

// The settings of this machine: the installation's values.
const TConfiguracaoRegional& ConfiguracaoRegional();

// Shorthands for the machine's settings.
QString FormatarNumero(const QString& mascara, double valor);
QString FormatarNumero(const QString& mascara, Moeda valor);
QString FormatarDataHora(const QString& padrao, const QDateTime& momento);
