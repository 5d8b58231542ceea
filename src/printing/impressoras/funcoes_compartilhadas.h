#pragma once
// Functions shared by the pre-bills and the production ticket: plain letters for accented ones, the
// label of a sale type and the paper feed at the end of a thermal printer's document.
#include <QString>
#include <QtGlobal>

#include "platform/arquivo_porta.h"

// The text with the accented Latin letters of the Portuguese and Spanish alphabets made plain (À to
// A, ç to c, ñ to n, ...); every other character as it is.
QString RemoverAcentos(const QString& texto);

// The label printed before a sale's identification: the production description of the sale-type
// site (of TMD.ObterTipoVendaSite when TipoVendaSite is negative) followed by ": ", or when it has
// none the fixed label of the sale type ("CARTAO: ", ...; empty for an unknown type).
QString ObterDescricaoTipoVenda(qint16 TipoVendaSite, qint16 TipoVenda, qint16 TipoVendaManual);

// The paper fed at the end of a document on a thermal printer: AjusteBobina new lines (ImprimirLinha)
// of one blank, the last one "."; nothing for 0 or less.
void AvancarBobinaTermica(ArquivoPorta& F, int& iLinhaAtual, int AjusteBobina);
