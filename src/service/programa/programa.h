#pragma once
// The program as its entry runs it: the single-copy guard first, then the update-close window, the
// data modules and last the main window; the message loop; and the stop in its order (see
// encerramento.h) on every way out.
//
// To the service manager that started it (platform/avisos_servico.h) the program says it is ready
// once its start is complete and its worker threads run, feeds the manager's watchdog while they
// come round (threads/vigia_watchdog.h), and says it is stopping as its stop begins.
//
// Where no one sees the screen (SemTela), a start that does not complete ends the program with exit
// code kCodigoInicioIncompleto, the box that told why being in the main log (dialogos_qt.h): the
// service manager starts it again, and it comes up once what it missed (the database) is there.
#include <QString>
#include <functional>
#include <memory>

#include "service/threads/vigia_watchdog.h"

#include "service/programa/encerramento.h"
#include "service/programa/instancia_unica.h"

class TfrmPrincipal;
class TfrmQuorUpdaFech;
class TMD;

class ProgramaPrincipal {
 public:
  static constexpr int kCodigoInicioIncompleto = 1;

  // The load step of the guard runs here; it needs the application object.
  explicit ProgramaPrincipal(const QString& nomeInstancia = NomeInstanciaUnica());
  // Stops the program when Encerrar was not called.
  ~ProgramaPrincipal();
  ProgramaPrincipal(const ProgramaPrincipal&) = delete;
  ProgramaPrincipal& operator=(const ProgramaPrincipal&) = delete;

  // Creates the windows and data modules in their order. A failure stops the creation there.
  void Criar();
  // Shows the main window and runs the message loop until the program is asked to end (at once
  // when that was asked during the creation). Answers the exit code: 0, or kCodigoInicioIncompleto.
  int Executar();
  // The stop: main window, pooled transactions, data modules in reverse order, guard.
  void Encerrar();

  // Asks the program to end: the loop stops as soon as it runs, and a box open now closes.
  void PedirTermino();
  bool TerminoPedido() const { return terminoPedido_; }

  // No one sees the screen: a start that does not complete ends the program. Set before Criar.
  bool SemTela = false;

  // Runs on the main data module right before its start (tests point its folder elsewhere).
  std::function<void(TMD&)> PrepararModuloDados;
  // Runs on the update-close window right after it is made (tests shorten its intervals).
  std::function<void(TfrmQuorUpdaFech&)> PrepararFechamento;

  TfrmPrincipal* Janela() const { return janela_; }
  TfrmQuorUpdaFech* Fechamento() const { return fechamento_.get(); }
  ControleInstancia* Guarda() const { return mutexControl_.get(); }

 private:
  void AoResponderCopiaAnterior();
  // Without a screen, the program ends when the start did not complete.
  void EncerrarSeInicioIncompleto();
  bool InicioCompleto() const;

  EncerramentoPrograma encerramento_;
  std::unique_ptr<ControleInstancia> mutexControl_;
  // Lives until the very end, after the stop.
  std::unique_ptr<TfrmQuorUpdaFech> fechamento_;
  TfrmPrincipal* janela_ = nullptr;
  std::unique_ptr<VigiaWatchdog> vigia_;
  bool terminoPedido_ = false;
  bool prontoAvisado_ = false;  // until the stop is announced
  int codigoSaida_ = 0;
  bool respostaPendente_ = false;  // the running copy answered while this one was starting
};
