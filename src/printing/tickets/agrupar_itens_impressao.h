#pragma once
// The ticket groups of a print request (MD->cdsVendaItemAgrupado): one row per production-ticket
// line, made from the items that the department distribution selected on MD->cdsImpressao.
#include <QString>

// Appends the current item of MD->cdsImpressao as a new group row: every field from the item's
// field of the same name (a null number read as 0, a null text as empty), the group numbers
// VIT_COMBINADO and VIT_COMPOSTO as decimal text, PRV_CONTROLE through its text (a null stays null),
// ObsPersonalizada when the item has catalogue observations, VIT_NUMLANCTOIMPRESSAO the item's
// number.
void AdicionarItemAgrupado();

// Makes the ticket groups table anew (index "PRO_CODIGO;PNI_NIVEL") from the items MD->cdsImpressao
// shows, in the order it shows them. With `bAgrupar` a plain item (no combination, no composition,
// not cancelled, no typed and no catalogue observation) merges into the plain row of its product
// and level: the quantities add up and the row's VIT_NUMLANCTOIMPRESSAO lists the item too. A list
// that would grow past its 20 characters starts a new plain row instead, so that no list is cut.
// Leaves MD->cdsImpressao on its last item and MD->cdsImpressaoObs without filter.
void AgruparItensImpressao(bool bAgrupar);
