#pragma once
// The production-screen queue: the print request's unprinted items written to TRP for the kitchen's
// screens, with the production start stamped on the items of a table sale.
//
// For each item of MD->cdsImpressao that is not printed yet (and has a screen, unless CFG_TRPPDV is
// exactly "S") and each screen of its list (lista_trp.h, after load balancing when the screen has
// partners, one balancing decision per screen per request), an item row, a row for its typed
// observation and one for each of its catalogue observations of MD->cdsImpressaoObs, all in
// situation 'A'. Rows of a combined or composite group are numbered on (TRP_SEQAUX) across items
// and screens; an item whose row is already queued under the same key (a reprint) gets no further
// row (registros_trp.h). The rows go to the database together, in blocks of statements, before a
// balancing decision (so the screens' loads count them) and at the end; the production start is
// stamped by one statement per sale. Everything runs in a pool transaction of its own, committed at
// the end.
//
// Nothing reaches the caller: any failure, and any row the database refuses, rolls back every row
// of the request (a refused row is named in the main log and on screen), and the print road goes on
// to the tickets. A refused production-start stamp is logged (main log) and the rows stay. The pool
// slot goes back on every path; only a rollback that fails leaves, as that failure (EP007 at the
// caller). Each step leaves its line in the request's trace list. On return cdsImpressao is
// left filtered on the unprinted items (the filter the department distribution reads) and ordered
// by VIT_NUMLANCTO.
void EnviarTRP();
