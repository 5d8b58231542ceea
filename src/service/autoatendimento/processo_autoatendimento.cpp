/*
 * Describes one node piece of the kiosk by its name, port, folder and program, and restarts its
 * process on request. The three fixed pieces are built by Peca under one root folder. Reiniciar
 * ends any process started earlier and starts the piece's shell command again. It records the
 * moment of that start, and Iniciando measures the grace period from it with the injected clock.
 */
#include "service/autoatendimento/processo_autoatendimento.h"

#include <utility>

#include "data/funcoes/funcoes_log.h"
#include "data/funcoes/funcoes_processo.h"
#include "platform/caminhos.h"
#include "platform/processos.h"

namespace {

// Window state handed to ExecutarProcesso for each start.
constexpr quint16 kMinimizado = 2;

PecaAutoAtendimento Peca(const QString& nome, quint16 porta, const QString& programa) {
  // The folder is the fixed root plus the name, so Api gets
  // "C:\AutoAtendimentoOlvo\auto-atendimento-api".
  return {nome, porta, QStringLiteral("C:\\AutoAtendimentoOlvo\\") + nome, programa};
}

}  // namespace

void GravarLogVerificao(const QString& texto) { GravarLogCategoria(QStringLiteral("TThreadVerificao"), texto); }

QString PecaAutoAtendimento::Comando() const { return QStringLiteral("cd ") + Pasta + QStringLiteral(" && ") + Programa; }

QString PecaAutoAtendimento::ComandoShell() const {
  // Unlike Comando, the folder goes through CaminhoLocal and AspasShell, so the shell gets a
  // quoted local path.
  return QStringLiteral("cd ") + AspasShell(CaminhoLocal(Pasta)) + QStringLiteral(" && ") + Programa;
}

PecaAutoAtendimento PecaAutoAtendimento::Api() {
  return Peca(QStringLiteral("auto-atendimento-api"), 3333, QStringLiteral("node auto-atendimento-api.js"));
}

PecaAutoAtendimento PecaAutoAtendimento::Bff() {
  return Peca(QStringLiteral("auto-atendimento-bff"), 3334, QStringLiteral("node auto-atendimento-bff.js"));
}

PecaAutoAtendimento PecaAutoAtendimento::Front() {
  return Peca(QStringLiteral("auto-atendimento-front"), 8080, QStringLiteral("http-server"));
}

RelogioCarencia RelogioSistema() {
  // A steady clock, so changes to the wall clock do not stretch or cut the grace period.
  return [] { return std::chrono::steady_clock::now(); };
}

ProcessoAutoAtendimento::ProcessoAutoAtendimento(PecaAutoAtendimento peca, std::chrono::milliseconds carencia,
                                                 RelogioCarencia relogio)
    : peca_(std::move(peca)), carencia_(carencia), relogio_(std::move(relogio)) {}

ProcessoAutoAtendimento::~ProcessoAutoAtendimento() { FecharProcesso(processo_); }

bool ProcessoAutoAtendimento::Iniciando() const {
  // False before the first Reiniciar, so a piece never restarted is always probed; with 30000 ms,
  // a start 10 s ago is still coming up.
  return iniciado_ && relogio_() - inicio_ < carencia_;
}

void ProcessoAutoAtendimento::Reiniciar() {
  GravarLogVerificao(peca_.Nome + QStringLiteral(" STOPPED -> Trying START"));
  // 0 means no process was started yet, so there is nothing to end.
  if (processo_ != 0) {
    // Ending the shell alone would leave the node process it started holding the port.
    EncerrarProcesso(processo_);
    FecharProcesso(processo_);
    processo_ = 0;
  }
  GravarLogVerificao(peca_.Comando());
  ExecutarProcesso(peca_.ComandoShell(), kMinimizado, false, processo_);
  // Set whatever ExecutarProcesso did, so the grace period runs from every attempt.
  iniciado_ = true;
  inicio_ = relogio_();
}
