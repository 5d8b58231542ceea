#pragma once
// What the printing of a production request came to: everything printed, refused for good, or
// left waiting for a fault that can pass (a printer that does not answer, a row another transaction
// holds), so that the request is tried again later and prints what is still unprinted.
#include <QList>
#include <QString>
#include <vector>

enum class DesfechoProducao {
  Impressa,    // every department printed what it had (or had nothing left to print)
  Recusada,    // refused for its values or its sale, or a failure that does not pass: not tried again
  Aguardando,  // a department waits for a fault that can pass: tried again later
};

// A department whose ticket waits.
struct DepartamentoAguardando {
  QString Departamento;  // its code; "0" for the closing pass that marks the items without a department
  QString Titulo;        // DPI_DESCRICAO, empty when it was not read
  QString Porta;         // the port its ticket goes to, empty when the wait is a row another transaction holds
};

struct ResultadoProducao {
  DesfechoProducao Desfecho = DesfechoProducao::Impressa;
  std::vector<DepartamentoAguardando> Aguardando;  // filled when Desfecho is Aguardando
  // The request's items that their own department has not printed yet (when Aguardando): a later
  // try asks for these only, so that nothing a department printed prints again, a reprint included.
  QList<int> ItensAguardando;

  bool Impressa() const { return Desfecho == DesfechoProducao::Impressa; }
  static ResultadoProducao Recusada() { return {DesfechoProducao::Recusada, {}, {}}; }
};
