#pragma once
// A field of the current row of the print table (the data module's cdsImpressao).
#include "data/modulo/md.h"

inline Campo ItemImpressao(const QString& campo) { return MD->cdsImpressao.FieldByName(campo); }
