#pragma once
// Writing a document to a printer port: opening it with its retries and failure lines, and the
// line-numbered writing every printed document of the system goes through.
#include <QString>
#include <cstdint>
#include <optional>

#include "platform/arquivo_porta.h"

// The readiness check asked before an open when the printer's Verificacao is 1: always ready.
bool ImpressoraDisponivel();

// Opens Porta as F for writing from the start; True when open. Each failed try leaves the on-screen
// line "Problema na impressão da produção. [EP999] Erro ao abrir impressão da porta: <porta>.
// Erro: <message>." and the main-log line "AbrirImpressao - Erro ao abrir a impressão da porta:
// <porta> Error = <message>". With Repetir the port is tried 4 times with a pause of 5 s between
// tries; without it once. F is left closed after a failure. The tries and the pauses between them
// wait outside the lock of the thread (platform/espera_sem_trava.h); the failure lines are written
// under it.
bool AbrirImpressao(ArquivoPorta& F, const QString& Porta, bool Repetir, std::int16_t Verificacao);

// One try of AbrirImpressao without its lines: the system's message when the port did not open.
std::optional<QString> TentarAbrirImpressao(ArquivoPorta& F, const QString& Porta);

// The pause between two tries of AbrirImpressao. Tests put in their own (null restores the real
// sleep); the program always waits 5000 ms.
using EsperaImpressao = void (*)(int milissegundos);
void DefinirEsperaImpressao(EsperaImpressao espera);

// Writes Texto on line Linha: when Linha is beyond LinhaAtual, the line ends (CR LF) up to it first,
// advancing LinhaAtual; else the text continues the current line. Coluna above 0 puts Coluna + 1
// blanks in front. Each piece is flushed at once. Write errors raise ErroEntradaSaida.
void ImprimirLinha(int Linha, int Coluna, int& LinhaAtual, ArquivoPorta& F, const QString& Texto);
