#pragma once
// The message boxes of the program on screen. A box asked for on the main thread is modal and
// returns its answer; a notice from a worker thread is handed to the main thread and shown there
// without the worker waiting for it. A question from a worker thread waits for its answer on the
// main thread.
#include "platform/dialogos.h"

class DialogosQt final : public Dialogos {
 public:
  // Installs itself as the program's face of the boxes; the destructor puts the fallback back.
  DialogosQt();
  ~DialogosQt() override;
  DialogosQt(const DialogosQt&) = delete;
  DialogosQt& operator=(const DialogosQt&) = delete;

  RespostaDialogo Perguntar(TipoDialogo tipo, BotoesDialogo botoes, const QString& texto,
                            const QString& titulo) override;
  void Avisar(TipoDialogo tipo, const QString& texto, const QString& titulo) override;
};

// Closes every message box that is open, as when the program is asked to end while one is shown.
void FecharCaixasAbertas();
