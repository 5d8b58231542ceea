#pragma once
// Whole numbers read from text the way the installation's platform reads them: blanks in front
// allowed, then an optional sign and decimal digits, nothing after them.
#include <QString>
#include <QtGlobal>
#include <limits>
#include <optional>

// The values a whole number of a kind holds, such as FaixaDe<qint16>(), and the test whether a
// number lies among them.
struct FaixaInteiro {
  qint64 minimo;
  qint64 maximo;
  bool Contem(qint64 n) const { return n >= minimo && n <= maximo; }
};
template <typename T>
constexpr FaixaInteiro FaixaDe() {
  return {std::numeric_limits<T>::min(), std::numeric_limits<T>::max()};
}

// The number, or nothing when the text is no such number or falls outside [minimo, maximo].
std::optional<qint64> LerInteiro(const QString& texto, qint64 minimo = std::numeric_limits<qint64>::min(),
                                 qint64 maximo = std::numeric_limits<qint64>::max());

// The same, raising ErroConversao "'<texto>' is not a valid integer value" instead of answering nothing.
qint64 TextoParaInteiro(const QString& texto, qint64 minimo = std::numeric_limits<qint64>::min(),
                        qint64 maximo = std::numeric_limits<qint64>::max());
