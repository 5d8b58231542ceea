/*
 * Runs the kiosk supervisor's loop on its own thread. Each pass first asks the configuration
 * whether the kiosk edition is on, and does nothing more when it is off. With the edition on, it
 * checks the database service by status and port, then probes the api. After a pause, at every
 * fifth enabled pass, it probes the bff and front too. The three processes share one grace period
 * and clock from AutoAtendimento, so a piece restarted recently is not probed again until that
 * period has passed.
 */
#include "service/autoatendimento/thread_verificao.h"

#include <memory>
#include <mutex>

#include "data/funcoes/funcoes_processo.h"
#include "data/modulo/md.h"
#include "platform/espera_sem_trava.h"

namespace {

const QString kServico = QStringLiteral("MongoDB");
const QByteArray kLocal = QByteArrayLiteral("127.0.0.1");
// The StatusServico value compared against to tell that the service runs.
constexpr int kServicoRodando = 4;
constexpr int kPassadasBffFront = 5;

}  // namespace

// The three pieces share the same grace period and clock.
TThreadVerificao::TThreadVerificao(TMD& md, const AutoAtendimento& pecas)
    : uo_ApiAAOlvo(pecas.Api, pecas.Carencia, pecas.Relogio),
      uo_BffAAOlvo(pecas.Bff, pecas.Carencia, pecas.Relogio),
      uo_FrontAAOlvo(pecas.Front, pecas.Carencia, pecas.Relogio),
      md_(md),
      portaServico_(pecas.PortaServico),
      pausaMs_(pecas.PausaMs) {}

// The loop is stopped and joined before the members it uses are destroyed.
TThreadVerificao::~TThreadVerificao() {
  Terminate();
  WaitFor();
}

void TThreadVerificao::Execute() { RepetirAteTerminar(pausaMs_, [this] { Passada(); }); }

void TThreadVerificao::Passada() {
  // With the edition off, ui_Repeticao is not advanced either, so the five-pass count covers
  // enabled passes only.
  if (!EdicaoLigada()) return;
  VerificarServico();
  Verificar(uo_ApiAAOlvo);
  ++ui_Repeticao;
  Pausar(pausaMs_);
  // A stop asked during the pause skips the bff and front check.
  if (Terminated()) return;
  // The counter reaches 5 on the fifth enabled pass, the check runs and the count starts again
  // from 0.
  if (ui_Repeticao >= kPassadasBffFront) {
    VerificarBffFront();
    ui_Repeticao = 0;
  }
}

bool TThreadVerificao::EdicaoLigada() {
  try {
    // The data-module lock is held for the configuration query.
    TravaLiberadaNasEsperas trava(md_.Trava());
    // The configuration cache is open only in the key/value layout; the older installations keep
    // the key as a column of the store's one wide row.
    const bool chaveValor = md_.cdsConfiguracoes.Active();
    const QString campo = chaveValor ? QStringLiteral("CFG_VALOR") : QStringLiteral("CFG_TRABALHATOTEMOLVO");
    const QString sql =
        chaveValor ? QStringLiteral("SELECT CFG_VALOR FROM CONFIGGERAL WHERE CFG_HABILITACAO = 'CFG_TRABALHATOTEMOLVO'")
                   : QStringLiteral("SELECT CFG_TRABALHATOTEMOLVO FROM CONFIGGERAL WHERE LOJ_CODIGO = %1")
                         .arg(md_.iLOJ_CODIGO);
    std::unique_ptr<TConsulta> q;
    // A failed query or no row counts as the edition off.
    if (md_.Consultar(sql, q, kTransacaoPrincipal) != kSqlConcluido || q->IsEmpty()) return false;
    // Only an exact "S" turns it on; "s" or "Sim" is off.
    return q->FieldByName(campo).AsString() == u"S";
  } catch (...) {
    return false;
  }
}

void TThreadVerificao::VerificarServico() {
  if (StatusServico(kServico, QString()) != kServicoRodando) {
    GravarLogVerificao(QStringLiteral("MongoDB STOPPED -> Trying START"));
    IniciarServico(kServico);
    GravarLogVerificao(StatusServico(kServico, QString()) == kServicoRodando
                           ? QStringLiteral("MongoDB STOPPED -> STARTED")
                           : QStringLiteral("MongoDB STOPPED -> NOT STARTED"));
  }
  // The port is probed even after a start by status, so one pass can try to start the service
  // twice.
  if (!PortTCP_IsOpen(portaServico_, kLocal)) {
    GravarLogVerificao(QStringLiteral("PortTCP_IsOpen - > MongoDB STOPPED -> Trying START"));
    IniciarServico(kServico);
    GravarLogVerificao(PortTCP_IsOpen(portaServico_, kLocal)
                           ? QStringLiteral("PortTCP_IsOpen -> MongoDB STOPPED -> STARTED")
                           : QStringLiteral("PortTCP_IsOpen -> MongoDB STOPPED -> NOT STARTED"));
  }
}

void TThreadVerificao::VerificarBffFront() {
  Verificar(uo_BffAAOlvo);
  Verificar(uo_FrontAAOlvo);
}

void TThreadVerificao::Verificar(ProcessoAutoAtendimento& processo) {
  if (processo.Iniciando()) return;
  // With a 30 s grace period and a 1 s pause, a restarted api is left alone for about thirty
  // passes.
  if (!PortTCP_IsOpen(processo.Peca().Porta, kLocal)) processo.Reiniciar();
}
