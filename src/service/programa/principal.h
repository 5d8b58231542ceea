#pragma once
// The main window: title, version, the terminal the copy acts for, the on-screen error log, the
// configuration refresh and the confirmed stop. It owns the two logs the other parts write to (the
// on-screen log and the per-request trace list) and the worker threads, from its showing to its
// destruction. What it does at each event lives in plain classes of this folder; the window only
// calls them.
#include <QLabel>
#include <QPlainTextEdit>
#include <QPoint>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <memory>

#include "data/janelas.h"
#include "service/programa/log_aux.h"
#include "service/threads/threads_servico.h"

class TfrmPrincipal final : public QWidget, public JanelaPrincipal {
  Q_OBJECT

 public:
  // FormCreate runs here. `threads` are the worker threads started when the window is first shown
  // (the program's own when none are given).
  explicit TfrmPrincipal(std::unique_ptr<ThreadsServico> threads = nullptr);
  // FormDestroy: the worker threads are told to stop, waited for and freed.
  ~TfrmPrincipal() override;

  // On-screen log line "dd/mm/yyyy hh:nn:ss - " + the message; from any thread, never waiting.
  void GravaLogMemo(const QString& ps_Mensagem) override;
  // Trace line of the current print request.
  void GravaLogAux(const QString& ps_Mensagem) override;
  // The trace list saved as the print request's trace file and emptied.
  void SalvarLogAux(const QString& Arquivo) override;
  // "PDV Espelhado: " + the terminal number; from any thread.
  void ExibirPdvEspelhado(int pdv) override;

  // The worker threads (none run before the window is first shown).
  const ThreadsServico& Threads() const { return *threads_; }

  // The trace list, saved and emptied by the print loop after each print request.
  ListaLogAux& LogAux() { return ulst_LogAux; }

  // Asks "Deseja finalizar o sistema?" and closes the window on Yes (the close then asks again).
  void QuorinGlassButton1Click();
  // Closes the window, like the exit button.
  void btnExitClick();

  QString sPathArquivos;

  QLabel* imgTopo = nullptr;
  QLabel* lblTitulo = nullptr;
  QLabel* lblVersao = nullptr;
  QLabel* lblPdvEspelhado = nullptr;
  QLabel* lblLogErros = nullptr;
  QPlainTextEdit* mmLogErro = nullptr;
  QPushButton* btSair = nullptr;
  QPushButton* btnConfigComandas = nullptr;
  QPushButton* btnStopThread = nullptr;

 signals:
  // The close was confirmed and logged: as the main window, its end ends the program.
  void Fechada();

 protected:
  void showEvent(QShowEvent* evento) override;
  void closeEvent(QCloseEvent* evento) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  void MontarTela();
  void FormCreate();
  void FormShow();
  bool FormCloseQuery();
  void FormClose();
  void btSairClick();
  void btnConfigComandasClick();
  void btnStopThreadClick();
  void AcrescentarLogMemo(const QString& linha);

  std::unique_ptr<ThreadsServico> threads_;
  ListaLogAux ulst_LogAux;
  bool mostrada_ = false;
  QPoint arrasto_;  // where the title was caught, while the window is dragged by it
};

// The program's main window while it exists.
extern TfrmPrincipal* frmPrincipal;
