#pragma once
// Control departments: a department's printer for a terminal may name a control department, which
// receives a copy of the department's items, and so on up the chain.
#include <QString>
#include <QStringList>

#include "printing/tickets/slots_departamento.h"

// Gives the item numbers to the control department of `departamento` for the terminal, then to its
// control department, and so on: a department that already has a slot gets them added to its list, a new
// one gets the next slot. The chain ends at a department without a control department (or whose
// look-up the database refused) and at a department it already reached (a cycle in the settings).
void AdicionarDeptoControle(TSlotsDepartamento& vagas, const QString& departamento, const QStringList& numeros,
                            int terminal);
