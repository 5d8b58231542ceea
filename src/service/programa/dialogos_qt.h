#pragma once
// The message boxes of the program on screen. A box asked for on the main thread is modal and
// returns its answer; a notice from a worker thread is handed to the main thread and shown there
// without the worker waiting for it. A question from a worker thread waits for its answer on the
// main thread.
//
// Where no one can see the screen (ProgramaSemTela), a box that waited for a button would hold the
// program for ever: there no box is shown, its title and text go to the main log and to standard
// error (the journal under systemd), and it is answered at once by its default button (OK; Sim of
// Sim/Não).
#include <QString>

#include "platform/dialogos.h"

// True when the program's windows are drawn where no one sees them: the offscreen and minimal
// platforms, or no screen at all. Needs the application object.
bool ProgramaSemTela();

// A box shown where no one sees it: "<title>: <text>" (line breaks as blanks) as a main-log line and
// a line of standard error.
void RegistrarCaixaSemTela(const QString& titulo, const QString& texto);

class DialogosQt final : public Dialogos {
 public:
  // Installs itself as the program's face of the boxes; the destructor puts the fallback back.
  // `semTela`: the boxes are logged and answered at once instead of shown.
  explicit DialogosQt(bool semTela = false);
  ~DialogosQt() override;
  DialogosQt(const DialogosQt&) = delete;
  DialogosQt& operator=(const DialogosQt&) = delete;

  RespostaDialogo Perguntar(TipoDialogo tipo, BotoesDialogo botoes, const QString& texto,
                            const QString& titulo) override;
  void Avisar(TipoDialogo tipo, const QString& texto, const QString& titulo) override;

 private:
  const bool semTela_;
};

// Closes every message box that is open, as when the program is asked to end while one is shown.
void FecharCaixasAbertas();
