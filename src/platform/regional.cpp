/*
 * Turns doubles and Moeda values into digit strings, rounds them to a mask and writes them with
 * the regional separators; it also writes date-time patterns and reads typed times and dates. Each
 * call parses its mask into a TMascara. The value becomes a TDigitos (digits, plus how many of
 * them are decimals). AjustarCasas rounds or pads it to the mask's decimal places, and Formatar
 * then trims, pads, groups and signs it. The free functions all use the one TConfiguracaoRegional
 * built on first use.
 */
#include "platform/regional.h"

#include <QStringList>

#include <cmath>

namespace {

// What a number mask asks for.
struct TMascara {
  QString Prefixo;
  QString Sufixo;
  int MinimoInteiros = 0;  // digit places from the first "0" of the integer part
  bool Agrupar = false;    // a "," in the integer part
  int MaximoDecimais = 0;  // digit places after the "."
  int MinimoDecimais = 0;  // digit places after the "." up to the last "0"
};

bool EhLugarDeDigito(QChar c) { return c == u'#' || c == u'0'; }
bool EhDaParteNumerica(QChar c) { return EhLugarDeDigito(c) || c == u'.' || c == u','; }

// The numeric part runs from the first to the last '#', '0', '.' or ','; what lies outside it is
// prefix and suffix. Example: "R$ #,##0.0#" gives prefix "R$ ", grouping, MinimoInteiros 1,
// MaximoDecimais 2 and MinimoDecimais 1.
TMascara LerMascara(const QString& mascara) {
  TMascara m;
  qsizetype inicio = 0;
  while (inicio < mascara.size() && !EhDaParteNumerica(mascara[inicio])) ++inicio;
  qsizetype fim = mascara.size();
  while (fim > inicio && !EhDaParteNumerica(mascara[fim - 1])) --fim;
  m.Prefixo = mascara.left(inicio);
  m.Sufixo = mascara.mid(fim);

  bool naFracao = false;
  bool achouZero = false;
  for (qsizetype i = inicio; i < fim; ++i) {
    const QChar c = mascara[i];
    if (!naFracao) {
      if (c == u'.') {
        naFracao = true;
      } else if (c == u',') {
        m.Agrupar = true;
      } else if (EhLugarDeDigito(c)) {
        achouZero = achouZero || c == u'0';
        // Every digit place from the first '0' on counts, including a '#' after it: "#0#" asks for
        // two integer digits.
        if (achouZero) ++m.MinimoInteiros;
      }
    } else if (EhLugarDeDigito(c)) {
      ++m.MaximoDecimais;
      if (c == u'0') m.MinimoDecimais = m.MaximoDecimais;
    }
  }
  return m;
}

// A non-negative decimal value: its digits, the last `Casas` of them after the decimal point.
struct TDigitos {
  QString Digitos;
  int Casas = 0;
};

// Adds one to the last digit, carrying to the left.
void SomarUm(QString& digitos) {
  // Example: "0999" becomes "1000", and an all-nines "99" grows to "100".
  qsizetype i = digitos.size() - 1;
  while (i >= 0 && digitos[i] == u'9') digitos[i--] = u'0';
  if (i < 0)
    digitos.prepend(u'1');
  else
    digitos[i] = QChar(digitos[i].unicode() + 1);
}

// Rounds half away from zero to `casas` decimals, or pads with zeros up to them.
// Afterwards there is at least one digit before the decimal point.
void AjustarCasas(TDigitos& d, int casas) {
  // Pads leading zeros so the integer part has a digit: "5" with two decimals (0.05) becomes
  // "005".
  if (d.Digitos.size() <= d.Casas) d.Digitos.prepend(QString(d.Casas + 1 - d.Digitos.size(), u'0'));
  if (d.Casas < casas) {
    d.Digitos += QString(casas - d.Casas, u'0');
  } else if (d.Casas > casas) {
    const int cortar = d.Casas - casas;
    // Only the first dropped digit decides. "12345" with three decimals cut to two looks at the
    // '5', chops to "1234" and carries to "1235", that is 12.35.
    const bool arredondarParaCima = d.Digitos[d.Digitos.size() - cortar] >= u'5';
    d.Digitos.chop(cortar);
    if (arredondarParaCima) SomarUm(d.Digitos);
  }
  d.Casas = casas;
}

QString Agrupado(const QString& inteiros, QChar separador) {
  QString saida;
  for (qsizetype i = 0; i < inteiros.size(); ++i) {
    // A separator goes wherever a multiple of three digits remains to the right: "1234567" becomes
    // "1.234.567".
    if (i > 0 && (inteiros.size() - i) % 3 == 0) saida += separador;
    saida += inteiros[i];
  }
  return saida;
}

QString Formatar(const TConfiguracaoRegional& regional, const QString& mascara, bool negativo, TDigitos d) {
  const TMascara m = LerMascara(mascara);
  AjustarCasas(d, m.MaximoDecimais);

  QString inteiros = d.Digitos.left(d.Digitos.size() - d.Casas);
  QString decimais = d.Digitos.right(d.Casas);
  while (!inteiros.isEmpty() && inteiros[0] == u'0') inteiros.remove(0, 1);
  // Taken after rounding but before zeros are trimmed, so a value that rounds to zero, such as
  // -0.004 through "0.00", is written "0,00" with no minus.
  const bool algumDigito = !inteiros.isEmpty() || decimais.count(u'0') != decimais.size();
  while (decimais.size() > m.MinimoDecimais && decimais.endsWith(u'0')) decimais.chop(1);
  // With no digits left and MinimoInteiros 0 (mask "#.##"), the integer part stays empty: 0.5
  // gives ",5".
  if (inteiros.size() < m.MinimoInteiros) inteiros.prepend(QString(m.MinimoInteiros - inteiros.size(), u'0'));
  if (m.Agrupar) inteiros = Agrupado(inteiros, regional.SeparadorMilhar);

  QString saida = m.Prefixo;
  if (negativo && algumDigito) saida.prepend(u'-');
  saida += inteiros;
  if (!decimais.isEmpty()) saida += regional.SeparadorDecimal + decimais;
  return saida + m.Sufixo;
}

QString DoisDigitos(int valor) { return QStringLiteral("%1").arg(valor, 2, 10, QChar(u'0')); }

// A field of one to `maximoDigitos` ASCII digits.
bool LerCampo(const QString& texto, qsizetype maximoDigitos, int& valor) {
  if (texto.isEmpty() || texto.size() > maximoDigitos) return false;
  valor = 0;
  for (QChar c : texto) {
    if (c < u'0' || c > u'9') return false;
    valor = valor * 10 + (c.unicode() - u'0');
  }
  return true;
}

}  // namespace

QString TConfiguracaoRegional::FormatarNumero(const QString& mascara, double valor) const {
  if (std::isnan(valor)) return QStringLiteral("NAN");
  if (std::isinf(valor)) return valor < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
  // Fifteen significant digits, the precision a double holds for sure, as the value to round.
  const QString cientifico = QString::number(std::fabs(valor), 'e', 14);  // d.ddddddddddddddde±x
  const qsizetype e = cientifico.indexOf(u'e');
  const int expoente = cientifico.mid(e + 1).toInt();
  TDigitos d;
  d.Digitos = cientifico.left(1) + cientifico.mid(2, e - 2);
  // Exponents of 14 and up leave no decimals and append zeros instead: 1e20 gets six zeros after
  // its fifteen digits.
  if (expoente >= 14)
    d.Digitos += QString(expoente - 14, u'0');
  else
    d.Casas = 14 - expoente;
  return Formatar(*this, mascara, valor < 0, d);
}

QString TConfiguracaoRegional::FormatarNumero(const QString& mascara, Moeda valor) const {
  // Negating after the cast to quint64 gives the magnitude even for the most negative value; the
  // scaled integer carries four decimals.
  const quint64 absoluto = valor.Escalado() < 0 ? 0 - static_cast<quint64>(valor.Escalado())
                                                : static_cast<quint64>(valor.Escalado());
  return Formatar(*this, mascara, valor.Escalado() < 0, TDigitos{QString::number(absoluto), 4});
}

QString TConfiguracaoRegional::FormatarDataHora(const QString& padrao, const QDateTime& momento) const {
  const QDate data = momento.date();
  const QTime hora = momento.time();
  QString saida;
  bool depoisDeHora = false;  // "mm" right after "hh" are the minutes
  qsizetype i = 0;
  // Consumes `marca` at `i` when the pattern has it there, in any case. Longer tokens are tried
  // first, so "yyyy" wins over "yy".
  auto vem = [&](const char* marca) {
    const QString m = QString::fromLatin1(marca);
    if (padrao.mid(i, m.size()).compare(m, Qt::CaseInsensitive) != 0) return false;
    i += m.size();
    return true;
  };
  while (i < padrao.size()) {
    if (vem("yyyy")) {
      saida += QStringLiteral("%1").arg(data.year(), 4, 10, QChar(u'0'));
      depoisDeHora = false;
    } else if (vem("yy")) {
      saida += DoisDigitos(data.year() % 100);
      depoisDeHora = false;
    } else if (vem("dd")) {
      saida += DoisDigitos(data.day());
      depoisDeHora = false;
    } else if (vem("mm")) {
      saida += DoisDigitos(depoisDeHora ? hora.minute() : data.month());
      // Only "hh" sets the flag and every other token clears it, but copied characters leave it
      // alone: in "hh:mm" the ':' keeps it, and "mm" gives the minutes.
      depoisDeHora = false;
    } else if (vem("hh")) {
      saida += DoisDigitos(hora.hour());
      depoisDeHora = true;
    } else if (vem("nn")) {
      saida += DoisDigitos(hora.minute());
      depoisDeHora = false;
    } else if (vem("ss")) {
      saida += DoisDigitos(hora.second());
      depoisDeHora = false;
    } else if (vem("zzz")) {
      saida += QStringLiteral("%1").arg(hora.msec(), 3, 10, QChar(u'0'));
      depoisDeHora = false;
    } else {
      const QChar c = padrao[i++];
      // Any unmatched letter, such as a single "m", is copied as it is.
      saida += c == u'/' ? SeparadorData : c == u':' ? SeparadorHora : c;
    }
  }
  return saida;
}

bool TConfiguracaoRegional::LerHora(const QString& texto, QTime& hora) const {
  // Blanks are trimmed only around the whole text, and a blank inside a field fails LerCampo.
  // Example: "8:5" reads as 08:05:00, and "24:00" fails.
  const QStringList campos = texto.trimmed().split(SeparadorHora);
  if (campos.size() < 2 || campos.size() > 3) return false;
  int h = 0, m = 0, s = 0;
  if (!LerCampo(campos[0], 2, h) || !LerCampo(campos[1], 2, m)) return false;
  if (campos.size() == 3 && !LerCampo(campos[2], 2, s)) return false;
  if (h > 23 || m > 59 || s > 59) return false;
  hora = QTime(h, m, s);
  return true;
}

bool TConfiguracaoRegional::LerData(const QString& texto, QDate& data) const {
  const QStringList campos = texto.trimmed().split(SeparadorData);
  int dia = 0, mes = 0, ano = 0;
  // The year must have exactly four characters. QDate then rejects days that do not exist, such as
  // 31/02/2024.
  if (campos.size() != 3 || campos[2].size() != 4 || !LerCampo(campos[0], 2, dia) ||
      !LerCampo(campos[1], 2, mes) || !LerCampo(campos[2], 4, ano))
    return false;
  const QDate lida(ano, mes, dia);
  if (!lida.isValid()) return false;
  data = lida;
  return true;
}

const TConfiguracaoRegional& ConfiguracaoRegional() {
  // Built once, on the first call, from the members' default values.
  static const TConfiguracaoRegional regional;
  return regional;
}

QString FormatarNumero(const QString& mascara, double valor) {
  return ConfiguracaoRegional().FormatarNumero(mascara, valor);
}

QString FormatarNumero(const QString& mascara, Moeda valor) {
  return ConfiguracaoRegional().FormatarNumero(mascara, valor);
}

QString FormatarDataHora(const QString& padrao, const QDateTime& momento) {
  return ConfiguracaoRegional().FormatarDataHora(padrao, momento);
}
