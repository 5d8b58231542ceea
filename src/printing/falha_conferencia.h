#pragma once
// How a pre-bill that cannot be printed says so: one main-log line "<routine>() | <message>" and the
// same text as an on-screen print failure ("Problema na impressão da produção. [EP011] ...").
#include <QString>
#include <exception>

void GravarFalhaConferencia(const QString& Rotina, const QString& Mensagem);

// The text of an error caught at the edge of a pre-bill.
QString MensagemDoErro(const std::exception& erro);
