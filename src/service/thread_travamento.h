#pragma once
// The lock thread: every 50 ms it handles the handhelds' lock requests ("*.LCK") of the request
// folder and then their remote-SQL requests ("*.SQL"), each under the data module's lock.
#include "service/thread_trabalho.h"

class TMD;

class TThreadTravamento final : public TThreadTrabalho {
 public:
  // `ChaveSQL` descrambles the remote-SQL statements (the program's settings, data/ajustes_programa.h).
  TThreadTravamento(const QString& ps_PathArq, TMD& md, const QString& ChaveSQL)
      : TThreadTrabalho(ps_PathArq), md_(md), chaveSQL_(ChaveSQL) {}
  ~TThreadTravamento() override { Parar(); }

  // One pass: the lock requests, then the remote-SQL requests.
  void Passada();

 protected:
  void Execute() override;

 private:
  TMD& md_;
  const QString chaveSQL_;
};
