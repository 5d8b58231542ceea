#pragma once
// The single-instance marker: "ATIVO_" + program name + "." + the terminal code in at least three
// digits, held open by the running copy for its whole life so that a second copy cannot take it.
#include <QString>
#include <QtGlobal>

#include "platform/compartilhamento.h"

// Creates the marker in `Pasta` (empty: the current folder; mode 0600), writes its one line "<Nome> <Codigo>
// ATIVADO EM dd/mm/yyyy hh:nn:ss" and keeps it open and locked in `F`. Hands the marker's name
// without folder to the update-close window first. False on any failure, above all when another
// process holds the marker, which is then left untouched.
bool CriarArquivoAtivo(qint16 Codigo, const QString& Nome, ArquivoExclusivo& F, const QString& Pasta);

// Closes `F` and deletes the marker of `Nome` and `Codigo` in the current folder (the name matched
// without regard to case). Nothing is deleted when `F` was not open.
void ExcluirArquivoAtivo(qint16 Codigo, const QString& Nome, ArquivoExclusivo& F);
