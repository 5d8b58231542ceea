#pragma once
// The production screens that receive an item: its own screen, then either the chain of its control
// screens or the further screens the installation relates to its product.
#include <QStringList>

// Empties slControles and fills it with screen codes in decimal digits: TRP_CODIGO first when above
// 0, then, with CFG_TRPCTRLSIMPLIFICADO "N" (any case) and a screen above 0, each control screen of
// the chain in store iLOJ_CODIGO (followed only through active screens, ending at a screen already
// listed); otherwise the product's further screens of RELTRPPDV (CFG_TRPPDV "S", any case: the
// terminal serving the sale-type site TPV_CODIGO in store 1, else this copy's terminal) or of
// RELTRPPRODUTO. Queries run in the pool slot Transacao; a query the database refuses counts as no
// row. A missing setting raises to the caller. Each screen's control screen and each related-screens
// query is asked once per request (memoria_requisicao.h).
void MontarListaTRP(QStringList& slControles, int TRP_CODIGO, int PRO_CODIGO, int TPV_CODIGO, int Transacao);
