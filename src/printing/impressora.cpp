#include "printing/impressora.h"

#include <limits>

#include "data/funcoes_texto.h"
#include "platform/erro_conversao.h"
#include "platform/win1252.h"

namespace {

// A whole number as the system reads one: blanks in front allowed, then an optional sign and decimal
// digits that fit in 32 bits, nothing after them.
int LerInteiro(const QString& texto) {
  const auto erro = [&] {
    return ErroConversao(QStringLiteral("'%1' não é um valor inteiro válido").arg(texto).toStdString());
  };
  if (texto.isEmpty() || texto.back().isSpace()) throw erro();
  qsizetype i = 0;
  while (i < texto.size() && texto[i] == u' ') ++i;
  bool ok = false;
  const qlonglong valor = texto.mid(i).toLongLong(&ok, 10);
  const QChar primeiro = i < texto.size() ? texto[i] : QChar();
  const bool digitosSo = primeiro.isDigit() || primeiro == u'-' || primeiro == u'+';
  if (!ok || !digitosSo || valor < std::numeric_limits<int>::min() || valor > std::numeric_limits<int>::max()) {
    throw erro();
  }
  return static_cast<int>(valor);
}

}  // namespace

int LarguraImpressora(const tImpressora& Imp) { return Imp.TipoColuna == 1 ? 40 : 48; }

QString ConverterComandos(const QString& Codigos) {
  QString resultado;
  QString resto = Codigos;
  while (!resto.isEmpty()) {
    QString peca = ExtrairToken(resto, QStringLiteral(","));
    if (!EstaVazio(peca) || EstaVazio(resto)) {
      resto = Direita(resto, static_cast<int>(resto.size() - peca.size() - 1));
    } else {
      peca = resto;
      resto.clear();
    }
    // The character of that byte in the printer's code page, so that every code reaches the printer
    // as the same byte.
    resultado += QChar(Win1252ParaUnicode(static_cast<unsigned char>(LerInteiro(peca) & 0xFF)));
  }
  return resultado;
}
