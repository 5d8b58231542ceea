#pragma once
// Functions shared by the pre-bills and the production ticket: plain letters for accented ones and
// the label of a sale type.
#include <QString>
#include <QtGlobal>

// The text with the accented Latin letters of the Portuguese and Spanish alphabets made plain (À to
// A, ç to c, ñ to n, ...); every other character as it is.
QString RemoverAcentos(const QString& texto);

// The label printed before a sale's identification: the production description of the sale-type
// site (of TMD.ObterTipoVendaSite when TipoVendaSite is negative) followed by ": ", or when it has
// none the fixed label of the sale type ("CARTAO: ", ...; empty for an unknown type).
QString ObterDescricaoTipoVenda(qint16 TipoVendaSite, qint16 TipoVenda, qint16 TipoVendaManual);
