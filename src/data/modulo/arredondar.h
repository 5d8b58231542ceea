#pragma once
// Money rounding on the decimal digits, by the terminal's rounding mode.
#include "platform/moeda.h"

// Valor rounded to |QtdeCasasDecimais| decimals by the terminal's rounding mode
// (MD->dDadosECF.ECF_ARREDONDAMENTO: 0 truncate, 1 half up, 2 half to even; Forcar rounds half up
// even in mode 0). Only the first dropped digit decides. The value is worked on as its decimal text
// with the regional settings, whose decimal separator is expected to be a comma (with any other the
// value comes back as it is). 0 decimals: an error box, not waited for, and the value unchanged.
double Arredondar(int QtdeCasasDecimais, bool Forcar, Moeda Valor);
