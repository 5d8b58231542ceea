#pragma once
// The kiosk supervisor: while the self-service kiosk edition is on (CONFIGGERAL key
// CFG_TRABALHATOTEMOLVO "S"), it keeps the kiosk's pieces on this machine running: the database
// service "MongoDB" on port 27017, started when it does not run or its port does not answer, and
// the node processes of the api (port 3333, every pass), the bff (3334) and the front (8080) (these
// two every fifth pass), restarted when their port does not answer. Its lines go to the category
// log "TThreadVerificao".
#include <QString>
#include <QtGlobal>
#include <chrono>

#include "platform/thread.h"
#include "service/autoatendimento/processo_autoatendimento.h"

class TMD;

// What the supervisor watches and how often (the tests use ports and pauses of their own).
struct AutoAtendimento {
  quint16 PortaServico = 27017;
  PecaAutoAtendimento Api = PecaAutoAtendimento::Api();
  PecaAutoAtendimento Bff = PecaAutoAtendimento::Bff();
  PecaAutoAtendimento Front = PecaAutoAtendimento::Front();
  int PausaMs = 1000;
  // A restarted process is given this long to open its port before it is probed again, so a slow
  // start is not ended at every pass.
  std::chrono::milliseconds Carencia{30000};
  RelogioCarencia Relogio = RelogioSistema();
};

class TThreadVerificao final : public TThread {
 public:
  explicit TThreadVerificao(TMD& md, const AutoAtendimento& pecas = AutoAtendimento());
  // Stops the loop and waits for it; the processes started go on running.
  ~TThreadVerificao() override;

  // One pass: the configuration query and, with the edition on, the checks.
  void Passada();
  // Whether the kiosk edition is on, by the query of this pass (any failure: off).
  bool EdicaoLigada();
  // The bff and front checks.
  void VerificarBffFront();

  ProcessoAutoAtendimento uo_ApiAAOlvo;
  ProcessoAutoAtendimento uo_BffAAOlvo;
  ProcessoAutoAtendimento uo_FrontAAOlvo;
  int ui_Repeticao = 0;  // enabled passes since the last bff and front check

  // Not watched: its passes wait on the kiosk's pieces as they start, which take as long as they take.
  bool Vigiada() const override { return false; }

 protected:
  void Execute() override;

 private:
  void VerificarServico();
  // Probes the piece's port, unless it is still coming up after its restart; restarts it when the
  // port does not answer.
  void Verificar(ProcessoAutoAtendimento& processo);

  TMD& md_;
  const quint16 portaServico_;
  const int pausaMs_;
};
