/*
 * Opens a printer port in a bounded retry loop, logging each failed try and sleeping through a
 * replaceable pause function between tries. Also writes text placed by line and column. The pause
 * is an atomic function pointer, so a test can swap it while the print thread reads it.
 */
#include "printing/impressoras/saida_impressora.h"

#include <QThread>
#include <atomic>

#include "data/funcoes/funcoes_log.h"
#include "printing/falha_impressao.h"
#include "platform/erro_entrada_saida.h"
#include "platform/espera_sem_trava.h"

namespace {

constexpr int kTentativas = 4;
constexpr int kPausaEntreTentativasMs = 5000;

void Dormir(int milissegundos) { QThread::msleep(static_cast<unsigned long>(milissegundos)); }

// Atomic so that a DefinirEsperaImpressao call on another thread does not race the load in
// AbrirImpressao.
std::atomic<EsperaImpressao> espera{&Dormir};

}  // namespace

void DefinirEsperaImpressao(EsperaImpressao nova) { espera.store(nova ? nova : &Dormir); }

bool ImpressoraDisponivel() { return true; }

std::optional<QString> TentarAbrirImpressao(ArquivoPorta& F, const QString& Porta) {
  try {
    F.Abrir(Porta);
    return std::nullopt;
  } catch (const ErroEntradaSaida& e) {
    return e.Mensagem();
  }
}

bool AbrirImpressao(ArquivoPorta& F, const QString& Porta, bool Repetir, std::int16_t Verificacao) {
  // tentativa counts from 0. With Repetir the loop gives up after tentativa 3: four tries with
  // three pauses.
  for (int tentativa = 0;; ++tentativa) {
    // The answer is discarded, so Verificacao only changes whether the check is called.
    if (Verificacao == 1) ImpressoraDisponivel();
    const std::optional<QString> erro = TentarAbrirImpressao(F, Porta);
    if (!erro) return true;
    GravaLogMemoFalhaImpressao(FalhaImpressao::EP999,
                               "Erro ao abrir impressão da porta: " + Porta + ". Erro: " + *erro);
    GravarLog("AbrirImpressao - Erro ao abrir a impressão da porta: " + Porta + " Error = " + *erro);
    // Without Repetir the first failure returns at once, without a pause.
    if (!Repetir || tentativa >= kTentativas - 1) return false;
    // The scope of this object ends with the loop body, so it covers the sleep; the next try
    // starts after it is destroyed.
    EsperaForaDaTrava fora;
    espera.load()(kPausaEntreTentativasMs);
  }
}

void ImprimirLinha(int Linha, int Coluna, int& LinhaAtual, ArquivoPorta& F, const QString& Texto) {
  // Example: LinhaAtual 2 and Linha 5 write three CR LF and leave LinhaAtual at 5; Linha 5 or less
  // writes none.
  while (Linha > LinhaAtual) {
    F.Escrever(QStringLiteral("\r\n"));
    ++LinhaAtual;
  }
  if (Coluna > 0) {
    // Example: Coluna 3 writes 4 blanks, each one flushed on its own.
    for (int i = 0; i < Coluna + 1; ++i) {
      F.Escrever(QStringLiteral(" "));
      F.Descarregar();
    }
  }
  F.Escrever(Texto);
  F.Descarregar();
}
