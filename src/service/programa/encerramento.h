#pragma once
// The stop of the program, in its order whatever asked for it (the main window's close, the
// update-close countdown, a start-up failure, a failure out of the message loop):
//   1. the main window goes first: its destruction stops the worker threads and waits for them;
//   2. every pooled transaction still taken (held handheld locks) is committed and freed;
//   3. the data modules are freed in the reverse order of their creation;
//   4. the single-copy guard is released.
// Each step is given as the entry creates its object; a step never given is skipped.
#include <functional>
#include <vector>

class EncerramentoPrograma {
 public:
  EncerramentoPrograma() = default;
  // Runs the stop when it was not run yet.
  ~EncerramentoPrograma();
  EncerramentoPrograma(const EncerramentoPrograma&) = delete;
  EncerramentoPrograma& operator=(const EncerramentoPrograma&) = delete;

  void DefinirJanelaPrincipal(std::function<void()> liberar);
  void DefinirPoolTransacoes(std::function<void()> finalizar);
  // Called in the order of creation.
  void AdicionarModuloDados(std::function<void()> liberar);
  void DefinirGuarda(std::function<void()> liberar);

  // Runs the steps once; later calls do nothing. A step that fails does not keep the next ones
  // from running.
  void Executar();

 private:
  static void Rodar(std::function<void()>& passo);

  bool executado_ = false;
  std::function<void()> janela_;
  std::function<void()> pool_;
  std::vector<std::function<void()>> modulos_;
  std::function<void()> guarda_;
};
