/*
 * Keeps the registered main and closing windows in atomic pointers. Each forwarder calls the
 * registered window and drops the call while none is set.
 */
#include "data/janelas.h"

#include <atomic>

namespace {
// Atomic, so any thread can forward while registration stores a new pointer. Each forwarder loads
// it once and calls through that copy.
std::atomic<JanelaPrincipal*> principal{nullptr};
std::atomic<JanelaFechamento*> fechamento{nullptr};
}  // namespace

void RegistrarJanelaPrincipal(JanelaPrincipal* janela) { principal.store(janela); }
void RegistrarJanelaFechamento(JanelaFechamento* janela) { fechamento.store(janela); }

void GravaLogMemo(const QString& texto) {
  if (JanelaPrincipal* j = principal.load()) j->GravaLogMemo(texto);
}

void GravaLogAux(const QString& texto) {
  if (JanelaPrincipal* j = principal.load()) j->GravaLogAux(texto);
}

void SalvarLogAux(const QString& Arquivo) {
  if (JanelaPrincipal* j = principal.load()) j->SalvarLogAux(Arquivo);
}

void ExibirPdvEspelhado(int pdv) {
  if (JanelaPrincipal* j = principal.load()) j->ExibirPdvEspelhado(pdv);
}

void DefinirArquivoAtivoFechamento(const QString& nome) {
  if (JanelaFechamento* j = fechamento.load()) j->DefinirArquivoAtivo(nome);
}
