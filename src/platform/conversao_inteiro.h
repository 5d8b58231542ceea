#pragma once
// Whole numbers read from text the way the installation's platform reads them: blanks in front
// allowed, then an optional sign and decimal digits, nothing after them.
#include <QString>
#include <QtGlobal>
#include <limits>
#include <optional>

// The number, or nothing when the text is no such number or falls outside [minimo, maximo].
std::optional<qint64> LerInteiro(const QString& texto, qint64 minimo = std::numeric_limits<qint64>::min(),
                                 qint64 maximo = std::numeric_limits<qint64>::max());

// The same, raising ErroConversao "'<texto>' is not a valid integer value" instead of answering nothing.
qint64 TextoParaInteiro(const QString& texto, qint64 minimo = std::numeric_limits<qint64>::min(),
                        qint64 maximo = std::numeric_limits<qint64>::max());
