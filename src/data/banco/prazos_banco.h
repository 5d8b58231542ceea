#pragma once
// Every wait on the database server has an end. A host that stops answering (a cable pulled, a
// switch down, a frozen server) sends nothing back, not even a refusal, and the client library would
// wait for the system's own time-outs: minutes for a connect, hours for a call in progress. Here:
// - an open gives up after `Abertura`: the client's connect time-out bounds the wait for the
//   server's first answer, and a connect whose packets get no answer is interrupted at that time;
// - a call in progress (a statement with its rows, a transaction's start, commit or rollback, a
//   detach) has its operation cancelled after `Chamada`: a server that answers ends it at once with
//   "operation was cancelled", an ordinary database error, the connection and its transactions kept;
// - a call that is still waiting `Carencia` after that cancel is on a connection whose server no
//   longer answers: the connection is cut, and the call fails with the network error of a lost
//   connection ("Error reading data from the connection."), which takes the program's restart path.
// One watcher thread keeps the deadlines of every connection of the program.
#include <chrono>
#include <memory>

namespace Firebird {
class IAttachment;
}  // namespace Firebird

struct PrazosBanco {
  std::chrono::milliseconds Abertura{10000};
  std::chrono::milliseconds Chamada{20000};
  std::chrono::milliseconds Carencia{10000};
};

PrazosBanco PrazosAtuais();
// For tests and measurements; the program keeps the values above.
void DefinirPrazos(const PrazosBanco& prazos);
// The open's bound in whole seconds (at least 1), as the client's connect time-out takes it.
int SegundosAbertura();

struct EsperaBanco;

// A call in progress on an attachment, watched from its making to its end. No attachment: nothing
// is watched.
class ChamadaComPrazo {
 public:
  explicit ChamadaComPrazo(Firebird::IAttachment* anexo);
  ~ChamadaComPrazo();
  ChamadaComPrazo(const ChamadaComPrazo&) = delete;
  ChamadaComPrazo& operator=(const ChamadaComPrazo&) = delete;

 private:
  std::unique_ptr<EsperaBanco> espera_;
};

// An open in progress on the calling thread.
class AberturaComPrazo {
 public:
  AberturaComPrazo();
  ~AberturaComPrazo();
  AberturaComPrazo(const AberturaComPrazo&) = delete;
  AberturaComPrazo& operator=(const AberturaComPrazo&) = delete;

 private:
  std::unique_ptr<EsperaBanco> espera_;
};
