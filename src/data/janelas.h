#pragma once
// What the data module and the print road ask of the program's windows. The windows register
// themselves when they are made and unregister before they go; a line for a window that does not
// exist (yet) is dropped.
#include <QString>

class JanelaPrincipal {
 public:
  virtual ~JanelaPrincipal() = default;
  // On-screen error log; any thread, never waits for the main thread.
  virtual void GravaLogMemo(const QString& texto) = 0;
  // Per-request trace list of the print road.
  virtual void GravaLogAux(const QString& texto) = 0;
  // Saves the trace list under the name of the print request `Arquivo` and empties it.
  virtual void SalvarLogAux(const QString& Arquivo) { (void)Arquivo; }
  // The terminal label "PDV Espelhado: " and the number.
  virtual void ExibirPdvEspelhado(int pdv) = 0;
};

class JanelaFechamento {
 public:
  virtual ~JanelaFechamento() = default;
  // The single-instance marker's name without folder, under which the updater's close request is looked for.
  virtual void DefinirArquivoAtivo(const QString& nome) = 0;
};

void RegistrarJanelaPrincipal(JanelaPrincipal* janela);
void RegistrarJanelaFechamento(JanelaFechamento* janela);

// Forwarders that drop the call while no window is registered.
void GravaLogMemo(const QString& texto);
void GravaLogAux(const QString& texto);
void SalvarLogAux(const QString& Arquivo);
void ExibirPdvEspelhado(int pdv);
void DefinirArquivoAtivoFechamento(const QString& nome);
