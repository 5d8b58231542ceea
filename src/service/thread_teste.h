#pragma once
// The probe thread: other programs drop "*.TST" files into the request folder to see that this
// program is alive; each is answered by renaming it with ".RET" in place of ".TST".
#include "service/thread_trabalho.h"

class TThreadTeste final : public TThreadTrabalho {
 public:
  explicit TThreadTeste(const QString& ps_PathArq) : TThreadTrabalho(ps_PathArq) {}
  ~TThreadTeste() override { Parar(); }

  // One pass over the folder (the loop runs it every 50 ms).
  void Passada();

 protected:
  void Execute() override;

 private:
  void Responder(const QString& caminho);
};
