/*
 * Reads a whole number from text by hand, digit by digit, and checks it against the caller's
 * range. TextoParaInteiro wraps LerInteiro and turns its empty answer into an ErroConversao.
 */
#include "platform/conversao_inteiro.h"

#include "platform/erro_conversao.h"

std::optional<qint64> LerInteiro(const QString& texto, qint64 minimo, qint64 maximo) {
  qsizetype i = 0;
  while (i < texto.size() && texto[i] == u' ') ++i;
  bool negativo = false;
  if (i < texto.size() && (texto[i] == u'-' || texto[i] == u'+')) negativo = texto[i++] == u'-';
  // Text that is empty, only blanks, or a lone sign has no digits and gives nothing.
  if (i == texto.size()) return std::nullopt;
  // The magnitude is gathered unsigned, so that the lowest value of 64 bits still fits.
  const quint64 limite = negativo ? quint64(std::numeric_limits<qint64>::max()) + 1
                                  : quint64(std::numeric_limits<qint64>::max());
  quint64 magnitude = 0;
  for (; i < texto.size(); ++i) {
    const char16_t c = texto[i].unicode();
    if (c < u'0' || c > u'9') return std::nullopt;
    const quint64 digito = c - u'0';
    // This rejects a digit that would pass the limit. For a positive number, magnitude
    // 922337203685477580 with digit 8 gives (limite-8)/10 = 922337203685477579, below the
    // magnitude, so it is refused; digit 7 gives 922337203685477580 and is accepted.
    if (magnitude > (limite - digito) / 10) return std::nullopt;
    magnitude = magnitude * 10 + digito;
  }
  // For "-9223372036854775808" the unsigned 2^63 wraps to the lowest qint64; "-0" gives 0.
  const qint64 valor = negativo ? qint64(0 - magnitude) : qint64(magnitude);
  if (!FaixaInteiro{minimo, maximo}.Contem(valor)) return std::nullopt;
  return valor;
}

qint64 TextoParaInteiro(const QString& texto, qint64 minimo, qint64 maximo) {
  if (const std::optional<qint64> valor = LerInteiro(texto, minimo, maximo)) return *valor;
  throw ErroConversao(qUtf8Printable(QStringLiteral("'%1' is not a valid integer value").arg(texto)));
}
