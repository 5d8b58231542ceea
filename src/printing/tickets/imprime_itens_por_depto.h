#pragma once
// The production ticket operation the department distribution calls for each department slot.
#include <QString>

#include "printing/tickets/cupom_producao.h"

// Prints the slot's ticket: the department Departamento's unprinted rows of the ticket groups table
// (MD->cdsVendaItemAgrupado) whose first item is in ListaItens (item numbers joined by ","), in item
// order, or with waiting mode (CFG_ENVIITEMESPEPROD "S") the rows to produce now before those held
// for production. The selection stays on the table, on its first row. ControleImpressao is the
// request's print control number, NomeTipoVenda its sale-type name ("AA Olvo": the kiosk), Venda
// its sale flag. The marking of a single ticket uses the sale of the current row of
// MD->cdsImpressao. Errors before the ticket is opened (a missing setting, a failed look-up, a
// command that does not decode) are raised to the caller; what happened to the tickets is the result.
ResultadoTicketProducao ImprimeItensPorDepto(const QString& Departamento, const QString& ListaItens,
                                             int ControleImpressao, const QString& NomeTipoVenda, bool Venda);
