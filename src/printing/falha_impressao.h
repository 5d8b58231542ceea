#pragma once
// Print failures: the table of their codes and the one writer of their lines. A failure's main-log
// line is its code, the routine that met it, " - " and the text ("EP005 ImprLancto - Erro: ...";
// the production ticket's own codes in brackets, "[EP999] ImprimeItensPorDepto - ..."); its
// on-screen line is "Problema na impressão da produção. [code] text."; the failures of the
// production request's checks and of its screens also write their main-log line to the trace.
#include <QString>
#include <optional>

enum class FalhaImpressao {
  EP001,
  EP002,
  EP003,
  EP004,
  EP005,
  EP006,
  EP007,
  EP008,
  EP009,
  EP010,
  EP011,
  EP012,
  EP013,
  EP999,
  ER008,
};

// The main-log line alone.
void GravarLogFalhaImpressao(FalhaImpressao falha, const QString& texto);

// The on-screen line alone.
void GravaLogMemoFalhaImpressao(FalhaImpressao falha, const QString& texto);

// A print failure in its places, in this order: the main-log line with textoLog, the on-screen
// line with textoTela, and the trace line: the main-log line for the failures the table gives one,
// else linhaTraco when there is one.
void RegistrarFalhaImpressao(FalhaImpressao falha, const QString& textoLog, const QString& textoTela,
                             const std::optional<QString>& linhaTraco = std::nullopt);

// An exception out of the department distribution, or out of one of its department slots, which the
// distribution turns into a failed department: "EP008 ImprimirDepto - Erro: " and the exception's
// text in the main log, " Erro: " and the text on screen; no trace line.
void RegistrarFalhaImprimirDepto(const QString& mensagem);

// An error while a production ticket is composed or written: "[ER008] ImprimeItensPorDepto -
// Exception: " and the message in the main log, the message on screen.
void RegistrarFalhaTicketProducao(const QString& mensagem);
