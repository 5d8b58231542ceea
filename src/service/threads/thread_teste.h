#pragma once
// The probe thread: other programs drop "*.TST" files into the request folder to see that this
// program is alive; each is answered by renaming it with ".RET" in place of ".TST" (in any letter
// case), replacing a reply of that name left from an earlier probe.
#include <QString>

#include "platform/pasta_vigiada.h"
#include "platform/thread.h"

class TThreadTeste final : public TThread {
 public:
  explicit TThreadTeste(const QString& ps_PathArq) : us_PathArq(ps_PathArq), pasta_(ps_PathArq) {}
  // Stops the loop and waits for it before the fields it uses go.
  ~TThreadTeste() override;

  const QString us_PathArq;  // the request folder, ending with "\"

  // One pass over the folder (the loop runs it every 50 ms). True when a probe was left for the
  // next pass (its renaming kept failing).
  bool Passada();

 protected:
  void Execute() override;

 private:
  void Responder(const QString& caminho);

  PastaVigiada pasta_;
};
