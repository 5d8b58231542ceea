#pragma once
// The lock thread: every 50 ms it handles the handhelds' lock requests ("*.LCK") of the request
// folder and then their remote-SQL requests ("*.SQL"), each under the data module's lock. A request
// still empty is handled only once it has stayed empty for a while (service/requisicoes_vazias.h).
#include <QString>

#include "platform/pasta_vigiada.h"
#include "platform/thread.h"
#include "service/requisicoes_em_escrita.h"
#include "service/requisicoes_retidas.h"
#include "service/requisicoes_vazias.h"

class TMD;

class TThreadTravamento final : public TThread {
 public:
  // `ChaveSQL` descrambles the remote-SQL statements (the program's settings, data/funcoes/ajustes_programa.h).
  TThreadTravamento(const QString& ps_PathArq, TMD& md, const QString& ChaveSQL)
      : us_PathArq(ps_PathArq), md_(md), chaveSQL_(ChaveSQL), pasta_(ps_PathArq) {}
  // Stops the loop and waits for it before the fields it uses go.
  ~TThreadTravamento() override;

  const QString us_PathArq;  // the request folder, ending with "\"

  // One pass: the lock requests, then the remote-SQL requests, from one look at the folder. True
  // when a request was left for a later look (its writer still holds it, or it could not be read).
  bool Passada();
  // The request folder, watched between passes.
  PastaVigiada& Pasta() { return pasta_; }

 protected:
  void Execute() override;

 private:
  TMD& md_;
  const QString chaveSQL_;
  // The requests of each mask that could not be deleted, left alone until gone or written anew.
  RequisicoesRetidas retidasTravamento_;
  RequisicoesRetidas retidasSQL_;
  // The requests of each mask their writers still hold, passed over until they are let go.
  RequisicoesEmEscrita emEscritaTravamento_{QStringLiteral("TratarTravamento")};
  RequisicoesEmEscrita emEscritaSQL_{QStringLiteral("TratarExecSQL")};
  // The requests of each mask found empty, left in the folder until they have stayed so a while.
  RequisicoesVazias vaziasTravamento_;
  RequisicoesVazias vaziasSQL_;
  PastaVigiada pasta_;
};
