/*
 * Converts a query field's variant value into the text, integer, float, currency, date and boolean
 * forms callers ask for. Exact decimals stay scaled integers through Potencia10, Reescalar and
 * DecimalComoTexto. Texts and numbers use the separator and date formats of ConfiguracaoRegional.
 * A null field reads as empty text, 0, false or an invalid date, and text that AsFloat or
 * AsDateTime cannot parse raises ErroConversao.
 */
#include "data/banco/campo.h"

#include <cmath>

#include "platform/conversao_inteiro.h"
#include "platform/regional.h"

namespace {

qint64 Potencia10(int n) {
  // This is 10^n by repeated multiplication, and n of zero or less gives 1.
  qint64 p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

// Digits at another scale; going down rounds halves away from zero.
qint64 Reescalar(const Decimal& d, int escala) {
  // Raising the scale only multiplies, so 125 at scale 2 becomes 12500 at scale 4.
  if (escala >= d.escala) return d.digitos * Potencia10(escala - d.escala);
  const qint64 divisor = Potencia10(d.escala - escala);
  const qint64 q = d.digitos / divisor;
  const qint64 r = d.digitos % divisor;
  // Halves round away from zero. 12345 at scale 3 taken to scale 2 has q 1234 and r 5, and since
  // 2*5 >= 10 it gives 1235. For -12345, q is -1234 and r is -5, which gives -1235.
  if (2 * (r < 0 ? -r : r) >= divisor) return d.digitos < 0 ? q - 1 : q + 1;
  return q;
}

QString DecimalComoTexto(const Decimal& d) {
  if (d.escala == 0) return QString::number(d.digitos);
  const qint64 divisor = Potencia10(d.escala);
  // The sign is set aside so that the whole and fractional parts are cut from the absolute value.
  const qint64 absoluto = d.digitos < 0 ? -d.digitos : d.digitos;
  QString texto = QString::number(absoluto / divisor);
  // The fraction is left-padded to the scale and then loses its trailing zeros. Digits -1050 at
  // scale 2 give "10" and "50", then "5", so the result is "-10,5" with a comma separator. Digits
  // 5 at scale 3 give "0,005".
  QString fracao = QString::number(absoluto % divisor).rightJustified(d.escala, '0');
  while (fracao.endsWith('0')) fracao.chop(1);
  if (!fracao.isEmpty()) texto += ConfiguracaoRegional().SeparadorDecimal + fracao;
  return d.digitos < 0 ? '-' + texto : texto;
}

QString RealComoTexto(double v) {
  // This uses up to 15 significant digits with the point swapped for the regional separator, and
  // 'g' may yield exponent form.
  return QString::number(v, 'g', 15).replace('.', ConfiguracaoRegional().SeparadorDecimal);
}

}  // namespace

QString Campo::AsString() const {
  struct Visitante {
    QString operator()(std::monostate) const { return {}; }
    QString operator()(const Decimal& d) const { return DecimalComoTexto(d); }
    QString operator()(double v) const { return RealComoTexto(v); }
    QString operator()(const QString& s) const { return s; }
    QString operator()(const QDate& d) const { return Data(QDateTime(d, QTime(0, 0))); }
    // A bare time is put on 1899-12-30 so the date-time format routine can render it.
    QString operator()(const QTime& t) const { return Hora(QDateTime(QDate(1899, 12, 30), t)); }
    QString operator()(const QDateTime& dt) const {
      // At midnight only the date is shown, so a timestamp with no time part reads like a date.
      return dt.time() == QTime(0, 0) ? Data(dt) : Data(dt) + ' ' + Hora(dt);
    }
    // The system's short date and long time.
    static QString Data(const QDateTime& dt) { return FormatarDataHora(ConfiguracaoRegional().FormatoDataCurta, dt); }
    static QString Hora(const QDateTime& dt) { return FormatarDataHora(ConfiguracaoRegional().FormatoHoraLonga, dt); }
    QString operator()(bool b) const { return b ? "True" : "False"; }
  };
  return std::visit(Visitante{}, valor_);
}

qint64 Campo::AsInt64() const {
  // Integer division truncates toward zero, so 1299 at scale 2 gives 12 and -1299 gives -12.
  if (const auto* d = std::get_if<Decimal>(&valor_)) return d->digitos / Potencia10(d->escala);
  if (const auto* v = std::get_if<double>(&valor_)) return static_cast<qint64>(std::trunc(*v));
  if (const auto* b = std::get_if<bool>(&valor_)) return *b ? 1 : 0;
  if (const auto* s = std::get_if<QString>(&valor_)) {
    return TextoParaInteiro(s->trimmed());
  }
  // A null field reads 0, and every remaining kind (dates and times) raises ErroConversao.
  if (IsNull()) return 0;
  throw ErroConversao(qUtf8Printable(QString("Field '%1' is not an integer").arg(nome_)));
}

double Campo::AsFloat() const {
  if (const auto* d = std::get_if<Decimal>(&valor_)) {
    return static_cast<double>(d->digitos) / static_cast<double>(Potencia10(d->escala));
  }
  if (const auto* v = std::get_if<double>(&valor_)) return *v;
  if (const auto* s = std::get_if<QString>(&valor_)) {
    bool ok = false;
    // The regional separator becomes a point before parsing, so "3,5" under a comma separator
    // reads 3.5.
    const double n = QString(*s).replace(ConfiguracaoRegional().SeparadorDecimal, '.').trimmed().toDouble(&ok);
    if (!ok) throw ErroConversao(qUtf8Printable(QString("'%1' is not a valid floating point value").arg(*s)));
    return n;
  }
  if (IsNull()) return 0;
  // Only bool reaches this line among non-null kinds that AsInt64 accepts, reading 1 or 0; dates
  // throw from AsInt64.
  return static_cast<double>(AsInt64());
}

Moeda Campo::AsCurrency() const {
  // Decimals are rescaled exactly to four places, so 123456 at scale 5 becomes 12346. Other kinds
  // go through a double with llround, which also rounds halves away from zero.
  if (const auto* d = std::get_if<Decimal>(&valor_)) return Moeda::DeEscalado(Reescalar(*d, 4));
  if (IsNull()) return {};
  return Moeda::DeEscalado(static_cast<qint64>(std::llround(AsFloat() * Moeda::kEscala)));
}

QDateTime Campo::AsDateTime() const {
  if (const auto* dt = std::get_if<QDateTime>(&valor_)) return *dt;
  if (const auto* d = std::get_if<QDate>(&valor_)) return QDateTime(*d, QTime(0, 0));
  if (const auto* t = std::get_if<QTime>(&valor_)) return QDateTime(QDate(1899, 12, 30), *t);
  if (const auto* s = std::get_if<QString>(&valor_)) {
    // The formats are tried in order on the trimmed text, and the first one that yields a valid
    // date-time wins.
    for (const char* formato : {"dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd"}) {
      const QDateTime dt = QDateTime::fromString(s->trimmed(), formato);
      if (dt.isValid()) return dt;
    }
    throw ErroConversao(qUtf8Printable(QString("'%1' is not a valid date").arg(*s)));
  }
  // Numbers, bools and null give an invalid QDateTime here rather than raising.
  return {};
}

bool Campo::AsBoolean() const {
  if (const auto* b = std::get_if<bool>(&valor_)) return *b;
  if (IsNull()) return false;
  // Numbers and texts count as true when their whole part is nonzero, so 0.5 reads false.
  return AsInt64() != 0;
}
