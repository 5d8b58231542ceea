#pragma once
// Functions shared by the pre-bills and the production ticket: money rounding on the decimal digits,
// plain letters for accented ones, and the label of a sale type.
#include <QString>
#include <QtGlobal>

#include "platform/moeda.h"

// Valor rounded to |QtdeCasasDecimais| decimals by the terminal's rounding mode
// (MD->dDadosECF.ECF_ARREDONDAMENTO: 0 truncate, 1 half up, 2 half to even; Forcar rounds half up
// even in mode 0). Only the first dropped digit decides. The value is worked on as its decimal text
// with the regional settings, whose decimal separator is expected to be a comma (with any other the
// value comes back as it is). 0 decimals: an error box, not waited for, and the value unchanged.
double Arredondar(int QtdeCasasDecimais, bool Forcar, Moeda Valor);

// The text with the accented Latin letters of the Portuguese and Spanish alphabets made plain (À to
// A, ç to c, ñ to n, ...); every other character as it is.
QString RemoverAcentos(const QString& texto);

// The label printed before a sale's identification: the production description of the sale-type
// site (of TMD.ObterTipoVendaSite when TipoVendaSite is negative) followed by ": ", or when it has
// none the fixed label of the sale type ("CARTAO: ", ...; empty for an unknown type).
QString ObterDescricaoTipoVenda(qint16 TipoVendaSite, qint16 TipoVenda, qint16 TipoVendaManual);
