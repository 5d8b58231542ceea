#pragma once
// One node process of the self-service kiosk (its api, bff or front): the command that starts it
// from its folder under "C:\AutoAtendimentoOlvo\", the process last started for it, and the
// restart that ends that process and starts a new one.
#include <QString>
#include <QtGlobal>
#include <chrono>
#include <functional>

#include "platform/processos.h"

// The clock the grace period after a start is measured by (the tests give one of their own).
using RelogioCarencia = std::function<std::chrono::steady_clock::time_point()>;
RelogioCarencia RelogioSistema();

struct PecaAutoAtendimento {
  QString Nome;      // the name in the log, "auto-atendimento-api"
  quint16 Porta = 0;  // the port it answers on, on 127.0.0.1
  QString Pasta;     // its folder, "C:\AutoAtendimentoOlvo\auto-atendimento-api"
  QString Programa;  // what runs in that folder, "node auto-atendimento-api.js"

  // The command as the log shows it: "cd " + Pasta + " && " + Programa.
  QString Comando() const;
  // The command the shell runs: the same, with the folder's Linux path quoted for the shell.
  QString ComandoShell() const;

  static PecaAutoAtendimento Api();
  static PecaAutoAtendimento Bff();
  static PecaAutoAtendimento Front();
};

class ProcessoAutoAtendimento {
 public:
  // `carencia`: how long after a start the piece is left to come up before its port counts again.
  ProcessoAutoAtendimento(PecaAutoAtendimento peca, std::chrono::milliseconds carencia,
                          RelogioCarencia relogio = RelogioSistema());
  // Closes the handle; the process goes on running.
  ~ProcessoAutoAtendimento();
  ProcessoAutoAtendimento(const ProcessoAutoAtendimento&) = delete;
  ProcessoAutoAtendimento& operator=(const ProcessoAutoAtendimento&) = delete;

  const PecaAutoAtendimento& Peca() const { return peca_; }
  // The process last started (its shell), 0 before the first restart.
  IdProcesso Processo() const { return processo_; }

  // True while the last start is younger than the grace period: its port is not probed then.
  bool Iniciando() const;

  // Logs Nome + " STOPPED -> Trying START", ends the process started last time with everything
  // its shell runs (its process group), logs the command and starts it again without waiting.
  void Reiniciar();

 private:
  PecaAutoAtendimento peca_;
  std::chrono::milliseconds carencia_;
  RelogioCarencia relogio_;
  IdProcesso processo_ = 0;
  bool iniciado_ = false;
  std::chrono::steady_clock::time_point inicio_{};
};

// The category log of the kiosk supervisor.
void GravarLogVerificao(const QString& texto);
