#pragma once
// The cash date of a pre-bill request, "yyyy/mm/dd", as a date of the system's date settings.
#include <QDateTime>
#include <QString>

// Day (characters 9-10), month (6-7) and year (1-4) of the text; the characters between them are
// not looked at. Raises Excecao "Data do caixa inválida: <text>" when they make no date.
QDateTime DataCaixa(const QString& Data);

// The same for a text that must be exactly four digits, "/", two digits, "/" and two digits.
QDateTime DataCaixaExata(const QString& Data);
