#pragma once
// The department distribution of a print request: the unprinted items of MD->cdsImpressao that have
// a production department are given department slots (ascending department codes, then the control
// departments that receive copies), grouped into the ticket groups table, printed one production
// ticket per slot, and the request's unprinted items are marked printed in the database.
#include <QList>
#include <QString>
#include <functional>

#include "printing/tickets/cupom_producao.h"
#include "printing/tickets/imprime_itens_por_depto.h"

struct TEtapasImprimirDepto {
  // The production ticket of one slot, in slot order: its department code, its item list, the print
  // control number, the sale-type name and the sale flag. Reports whether the slot's tickets printed
  // and which items they printed (the production ticket unless replaced).
  std::function<ResultadoTicketProducao(const QString& Departamento, const QString& ListaItens,
                                        int ControleImpressao, const QString& NomeTipoVenda, bool Venda)>
      ImprimeItensPorDepto = ::ImprimeItensPorDepto;
};

// NomeTipoVenda: the sale-type name of the item loading; Venda: a request of type 1 is a counter
// sale, else a pre-sale. The items marked printed are those without a department and those that a
// ticket of their own group row's department printed, each once (what a single ticket marked itself
// the closing pass leaves alone); an item of a slot whose ticket failed stays unprinted. A slot whose
// ticket raises (its printer look-up, its settings, its ticket, its marking) is such a failed slot:
// its EP008 lines are written and the other slots go on. After the marking the distribution raises
// Excecao naming the failed departments, so that the request is kept for another try, which prints
// only what was not printed. The item table gets back its filter and index. More than 12 slots
// raise before any ticket is printed.
void ImprimirDepto(const QString& NomeTipoVenda, bool Venda, const TEtapasImprimirDepto& Etapas);

// The closing pass: every item MD->cdsImpressao holds unprinted ("VIT_IMPR = 'N' ") is marked in
// the database, in a pooled transaction of its own, unless `Marcar` refuses it; a sale item held for
// production (VIT_ESPERAPROD neither blank nor "N") is never marked. One statement marks the items
// of each sale and one those of each pre-sale (marcacao_impressos.h). Leaves the filter it set.
void MarcarItensImpressos(bool Venda, const std::function<bool()>& Marcar);
