#pragma once
// The marks of the items a production ticket prints, claimed before its port opens.
#include <QDate>
#include <cstddef>
#include <vector>

#include "printing/tickets/linha_grupo_producao.h"
#include "printing/tickets/marcacao_impressos.h"

// The statements that mark the items (VIT_NUMLANCTOIMPRESSAO) of the rows Linhas[Inicio, Fim) of
// the department Departamento itself printed: a pre-sale's (Tipo 1 without Venda, with a pre-sale
// number) in PREVENDAITEM, any other row's in VENDAITEM of the sale of CaixaImpressao and
// VendaImpressao unless the row is held for production; one statement ("... IN ( 4,6,9)") for the
// rows of each pre-sale and one for those of the sale (marcacao_impressos.h). The rows a control
// department prints as copies of other departments' items are left to those departments' own
// tickets: an item is marked only when its own department printed it.
TMarcacaoImpressos MarcacaoTicketProducao(const std::vector<TLinhaGrupoProducao>& Linhas, std::size_t Inicio,
                                          std::size_t Fim, int Departamento, bool Venda, const QDate& CaixaImpressao,
                                          int VendaImpressao);
