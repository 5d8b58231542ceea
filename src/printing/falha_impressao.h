#pragma once
// The on-screen line of a print failure: "Problema na impressão da produção. [code] text."
#include <QString>
#include <optional>

void GravaLogMemoFalhaImpressao(const QString& codigo, const QString& texto);

// A print failure in its places, in this order: the main log line, the on-screen line above with
// the code and the text, and the trace line when there is one.
void RegistrarFalhaImpressao(const QString& codigo, const QString& linhaLog, const QString& textoTela,
                             const std::optional<QString>& linhaTraco);

// An exception out of the department distribution, or out of one of its department slots, which the
// distribution turns into a failed department: "EP008 ImprimirDepto - Erro: " and the exception's
// text in the main log, " Erro: " and the text on screen; no trace line.
void RegistrarFalhaImprimirDepto(const QString& mensagem);

// An error while a production ticket is composed or written: "[ER008] ImprimeItensPorDepto -
// Exception: " and the message in the main log, the message on screen.
void RegistrarFalhaTicketProducao(const QString& mensagem);
