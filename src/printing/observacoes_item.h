#pragma once
// The catalogue observations of a request's item, as the item loading put them into
// MD->cdsImpressaoObs.
#include <QStringList>

// The OBS_DESCRICAO texts of the item number, in the table's order for that item; empty for none.
QStringList ObservacoesDoItem(int VIT_NumLancto);
