#pragma once
// The claims of printed marks that met a row another transaction holds: such a failure is logged
// at its first time only, and once more when it ends. Used by the print thread alone.
#include <QSet>
#include <QString>

// The EP008 lines of a claim that met a held row (its message ends with the items), unless the
// same claim's lines are written already.
void RegistrarLinhaOcupada(const QString& mensagem);

// The held-row failures whose items are all among `marcados` have ended: "Itens marcados como
// impressos: " and the items in the main log for each, and they are forgotten.
void EncerrarLinhasOcupadas(const QSet<int>& marcados);
