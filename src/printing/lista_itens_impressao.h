#pragma once
// The item-number list of a print request, as it may enter a statement: decimal numbers separated
// by commas.
#include <QString>
#include <optional>

#include "printing/listas_in_sql.h"

// The list written for an IN list: each comma-separated entry, blanks around it trimmed, must be a
// run of decimal digits; at most kMaximoValoresIn entries. Nothing for any other list (a blank
// list, an empty entry, a letter, a sign).
std::optional<QString> ListaItensValidada(const QString& sItens);
