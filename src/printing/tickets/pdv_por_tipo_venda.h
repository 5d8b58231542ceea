#pragma once
// The terminal that serves a sale type, for the production tickets and their printers.

// In the key/value configuration layout, the PDV_CODIGO of the sale type's first CONFIGTIPOVENDAPDV
// row of the store iLOJ_CODIGO; this copy's terminal iPDV_CODIGO without such a row, for a value of
// 0 or less, in the legacy layout or when the look-up fails (logged by the data module). Asked once per request
// (memoria_requisicao.h).
int PdvPorTipoVenda(int TipoVenda);
