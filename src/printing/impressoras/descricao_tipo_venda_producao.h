#pragma once
// The production label of a sale type, printed before a table's or a card's identification on the
// production tickets and on the table pre-bill.
#include <QString>

// In the key/value configuration layout, the sale-type code's CADTIPOVENDA production description of
// the store iLOJ_CODIGO with its accents made plain and ":" behind (a row whose description is null
// gives ":"). Without such a row, in the legacy layout or when the look-up fails (logged by the data
// module): "PRE-VENDA:" for kind 1, "MESA:" for kind 3, "CARTAO:" for kind 4, empty for any other kind.
// The label is asked once per request (memoria_requisicao.h).
QString DescricaoTipoVendaProducao(int Tipo, int TipoVendaSite);
