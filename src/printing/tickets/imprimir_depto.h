#pragma once
// The department distribution of a print request: the unprinted items of MD->cdsImpressao that have
// a production department are given department slots (ascending department codes, then the control
// departments that receive copies), grouped into the ticket groups table, printed one production
// ticket per slot, and the request's unprinted items are marked printed in the database.
#include <QList>
#include <QString>
#include <functional>

#include "printing/resultado_producao.h"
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
// sale, else a pre-sale. Each ticket claims the marks of its own department's items once its port
// is open and commits them once it printed (ticket_producao.h); the closing pass then marks the
// items without a department, and any item a ticket of its own department printed without marking
// it, each once; an item of a slot whose ticket failed stays unprinted and unmarked.
//
// A control department's copy of an item prints only together with the item's own ticket in the
// same try: its slot prints after the slots of the departments it copies, with the copies of the
// items they printed and no others (in a cycle of control departments the copies of a department
// whose slot comes later are left out).
//
// A slot whose failure can pass (its port did not open or stopped taking bytes, its claim met a
// held row) waits: the answer is Aguardando with those departments (the closing pass, when its
// statements meet a held row, as department "0") and ItensAguardando the items their own department
// has not printed (with the items without a department when the closing pass waits). A department
// that waits with nothing of its own left to print (a control department whose copies' originals
// printed: its copies are not owed) counts as failed when no item is left. A slot that
// fails for good (no printer defined, its printer look-up, its settings, a claim the server
// refused) writes its lines and the other slots go on; when no department waits, the distribution
// raises Excecao naming those departments after the marking, so that the request is refused. A
// closing pass the server refuses otherwise raises its ErroMarcacaoImpressos (nothing of the pass
// marked). The item table gets back its filter and index. More than 12 slots raise before any
// ticket is printed.
ResultadoProducao ImprimirDepto(const QString& NomeTipoVenda, bool Venda, const TEtapasImprimirDepto& Etapas);

// The closing pass: every item MD->cdsImpressao holds unprinted ("VIT_IMPR = 'N' ") is marked in
// the database, in a pooled transaction of its own, unless `Marcar` refuses it; a sale item held for
// production (VIT_ESPERAPROD neither blank nor "N") is never marked. One statement marks the items
// of each sale and one those of each pre-sale (marcacao_impressos.h); a statement the server refuses
// (a row another transaction holds past the wait included) rolls the pass back and raises
// ErroMarcacaoImpressos (after the lost-connection check). Leaves the filter it set.
void MarcarItensImpressos(bool Venda, const std::function<bool()>& Marcar);
