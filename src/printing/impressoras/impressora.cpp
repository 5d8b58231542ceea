#include "printing/impressoras/impressora.h"

#include "data/funcoes/funcoes_texto.h"
#include "platform/conversao_inteiro.h"
#include "platform/win1252.h"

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
    const qint64 codigo = TextoParaInteiro(peca, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    resultado += QChar(Win1252ParaUnicode(static_cast<unsigned char>(codigo & 0xFF)));
  }
  return resultado;
}
