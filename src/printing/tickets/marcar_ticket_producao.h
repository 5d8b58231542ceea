#pragma once
// Marking the items of a printed single production ticket printed in the database.
#include <QDate>
#include <QSet>
#include <vector>

#include "printing/tickets/linha_grupo_producao.h"

// In a pooled transaction of its own, committed at the end: the items (VIT_NUMLANCTOIMPRESSAO) of
// each row of the department Departamento itself marked printed, a pre-sale's (Tipo 1 without Venda,
// with a pre-sale number) in PREVENDAITEM, any other row's in VENDAITEM of the sale of CaixaImpressao
// and VendaImpressao unless the row is held for production; one statement ("... IN ( 4,6,9)") for
// the rows of each pre-sale and one for those of the sale (marcacao_impressos.h). The rows a control
// department prints as copies of other departments' items are left to the closing pass of the
// distribution, which marks an item only when its own department printed it. A failed statement is
// logged and the others go on. Answers the numbers of the items marked. Raises the pool's error when
// no slot is free.
QSet<int> MarcarTicketProducao(const std::vector<TLinhaGrupoProducao>& Linhas, int Departamento, bool Venda,
                               const QDate& CaixaImpressao, int VendaImpressao);
