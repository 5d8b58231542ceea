#pragma once
// The first step of the print road for a print request of a counter sale or pre-sale (type "1"), a
// table ("2") or a card ("6"): the request's values are checked, the sale's items and their
// catalogue observations are loaded into the data module's request item tables, and the road goes
// on to the production-screen queue and then to the department distribution that prints the
// production tickets. Runs on the print thread, which holds the data-module lock.
#include <QString>
#include <functional>

#include "printing/resultado_producao.h"
#include "printing/telas/enviar_trp.h"
#include "printing/tickets/imprimir_depto.h"

// The later steps of the road, given by whoever builds the road.
struct TEtapasImprLancto {
  // Queues the loaded items for the production screens (the production-screen queue unless replaced).
  std::function<void()> EnviarTRP = ::EnviarTRP;
  // Distributes the loaded items to the department printers and prints them, answering whether
  // everything printed or some department waits (the department distribution with the production
  // tickets unless replaced).
  std::function<ResultadoProducao(const QString& NomeTipoVenda, bool Venda)> ImprimirDepto =
      [](const QString& NomeTipoVenda, bool Venda) {
        return ::ImprimirDepto(NomeTipoVenda, Venda, TEtapasImprimirDepto{});
      };
};

class TImprLancto {
 public:
  explicit TImprLancto(TEtapasImprLancto etapas) : etapas_(std::move(etapas)) {}

  // sTipo: the request type as read; sDataCaixa: "yyyy/mm/dd"; sControle: the control number (the
  // pre-sale's for a pre-sale, else the sale's); sItens: item numbers separated by commas;
  // bReimpressao: print again items already printed; bVenda: type "1" is a counter sale, else a
  // pre-sale. Printed when the items were loaded and both later steps ended without an exception;
  // waiting when the department distribution answers that departments wait (its answer as it is);
  // refused when a check refused the request or an exception ended it (each failure written to the
  // main log, the on-screen log and the trace list). A refused request leaves the tables as they
  // were; the pooled transaction of the loading is released on every path.
  ResultadoProducao Executar(const QString& sTipo, const QString& sDataCaixa, const QString& sControle,
                             const QString& sItens, bool bReimpressao, bool bVenda);

 private:
  TEtapasImprLancto etapas_;
};
