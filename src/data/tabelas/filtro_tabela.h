#pragma once
// A table filter's text read into the selection it stands for, so that the text a trace shows is
// the one that decides which rows a table shows. The texts are those the print road writes: field
// comparisons joined by AND and OR, with parentheses, such as
// "VIT_IMPR = 'N' AND ( VIT_NUMLANCTO = 5 OR  VIT_NUMLANCTO = 8)". A comparison is a field name, one
// of =, <>, <, <=, >, >= and a value: a whole number compares with the field's integer value, a
// text in single quotes ('' for a quote in it) with the field's text exactly. AND binds before OR;
// names and keywords are case-insensitive; spaces between the parts do not count.
#include <QString>

#include "data/tabelas/tabela_dados.h"

// The selection of the filter text; an empty text (or only spaces) selects every row. A text
// outside the form above raises ErroDataset naming it.
TTabelaDados::Predicado LerFiltro(const QString& texto);
