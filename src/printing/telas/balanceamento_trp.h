#pragma once
// Load balancing between partner production screens (CADTRPBALANCEAMENTO of store 1).

// True when the screen has a partner code above 0. Raises when the database refuses the count. Asked
// once per screen per request (memoria_requisicao.h).
bool PossuiBalanceamentoTRP(int TRP_CODIGO, int Transacao);

// The screen that takes the work of TRP_CODIGO: the active partner of smallest open load (average
// time per unit, 1 when empty, times the quantity of the queue's rows in situation 'A' or 'E', read
// as a whole number; no open rows is 0) when that load is below the screen's own or the screen
// itself is inactive; else TRP_CODIGO, which also wins equal loads. Partners are found only while
// the screen is active in store 1. Queries run in the pool slot Transacao; a refused load query
// raises to the caller.
int BalancearTRP(int TRP_CODIGO, int Transacao);
