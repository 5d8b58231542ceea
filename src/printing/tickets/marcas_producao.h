#pragma once
// Which statement marks a printed production item: a pre-sale's items are marked in PREVENDAITEM,
// a sale's in VENDAITEM unless they are held for production. The production tickets and the
// distribution's closing pass decide by these two alone.
#include <QString>

// A pre-sale's item: a counter-sale or pre-sale row (Tipo 1) of a request for a pre-sale (the sale
// flag Venda off).
bool ItemDePreVenda(int Tipo, bool Venda);

// A sale's item held for production, left unmarked: its VIT_ESPERAPROD, trimmed, is neither blank
// nor "N".
bool RetidoParaProducao(const QString& VIT_ESPERAPROD);
