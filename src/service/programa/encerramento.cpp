/*
 * One callback is kept for each step, and Executar runs them in a fixed order; the destructor
 * calls it too.
 */
#include "service/programa/encerramento.h"

#include <utility>

EncerramentoPrograma::~EncerramentoPrograma() { Executar(); }

void EncerramentoPrograma::DefinirJanelaPrincipal(std::function<void()> liberar) { janela_ = std::move(liberar); }

void EncerramentoPrograma::DefinirPoolTransacoes(std::function<void()> finalizar) { pool_ = std::move(finalizar); }

void EncerramentoPrograma::AdicionarModuloDados(std::function<void()> liberar) { modulos_.push_back(std::move(liberar)); }

void EncerramentoPrograma::DefinirGuarda(std::function<void()> liberar) { guarda_ = std::move(liberar); }

void EncerramentoPrograma::Executar() {
  // The flag is set before any step runs, so a step that calls Executar again returns at once.
  if (executado_) return;
  executado_ = true;
  Rodar(janela_);
  Rodar(pool_);
  // Reverse iteration frees the last module added first.
  for (auto modulo = modulos_.rbegin(); modulo != modulos_.rend(); ++modulo) Rodar(*modulo);
  Rodar(guarda_);
}

void EncerramentoPrograma::Rodar(std::function<void()>& passo) {
  if (!passo) return;
  // The slot is emptied before the call, so the step cannot run twice and its captures are
  // released.
  std::function<void()> agora = std::exchange(passo, nullptr);
  try {
    agora();
  } catch (...) {
  }
}
