#pragma once
// The clock the printed documents and the rows of the kitchen screens' queue read their date and
// time from. Tests put in a clock of their own.
#include <QDateTime>

QDateTime AgoraImpressao();

// Null restores the system clock.
using RelogioImpressao = QDateTime (*)();
void DefinirRelogioImpressao(RelogioImpressao relogio);
