/*
 * Text helpers that work on QString and on Windows-1252 bytes: trimming, padding and alignment for
 * fixed-width lines, token and replacement searches, the quantity mask, clock-time differences,
 * the keyed descrambler and accent stripping. Times are parsed through the regional settings. The
 * byte-level helpers use the Windows-1252 conversions to map between code units and bytes. No
 * function keeps state between calls.
 */
#include "data/funcoes/funcoes_texto.h"

#include "data/funcoes/casas_decimais.h"
#include "platform/erro_conversao.h"
#include "platform/regional.h"
#include "platform/win1252.h"

#include <QTime>

#include <cstdlib>
#include <stdexcept>

namespace {

// Compares the UTF-16 code unit, so only codes 0 to 32 match; a non-breaking space or other
// Unicode blank is kept.
bool EhBrancoOuControle(QChar c) { return c.unicode() <= 32; }

int SegundosDoDia(const QString& texto) {
  QTime hora;
  if (!ConfiguracaoRegional().LerHora(texto, hora))
    throw ErroConversao(QStringLiteral("'%1' não é uma hora válida").arg(texto).toStdString());
  // Milliseconds are cut to whole seconds, so "10:00:00.900" counts as 36000.
  return hora.msecsSinceStartOfDay() / 1000;
}

// The accented letters, as Windows-1252 bytes (all of them sit where Latin-1 has them), and their
// plain letters at the same positions.
const QString kAcentuadas = QStringLiteral("áéíóúàèìòùâêîôûäëïöüãõñçÁÉÍÓÚÀÈÌÒÙÂÊÎÔÛÄËÏÖÜÃÕÑÇ");
// Same order and length as kAcentuadas, so the index found there picks the plain letter here: "ç"
// sits at index 23 and gives "c".
const char kSemAcento[] = "aeiouaeiouaeiouaeiouaoncAEIOUAEIOUAEIOUAEIOUAONC";

// Punctuation kept on request: ! " # $ % & ( ) * + , - . / : ; < > @ [ ] _ ` { }
bool EhPontuacao(unsigned char b) {
  // The ranges leave out 39, 61 and 63, so those bytes are not kept as punctuation.
  return (b >= 33 && b <= 38) || (b >= 40 && b <= 47) || (b >= 58 && b <= 60) || b == 62 || b == 64 ||
         b == 91 || b == 93 || b == 95 || b == 96 || b == 123 || b == 125;
}

// Symbols blanked even when the others stay: " & ' * + / ; < > \ ` | ’ § ª ® ² ³ ´ ¹ º ×
bool EhSimboloProibido(unsigned char b) {
  static const unsigned char proibidos[] = {34,  38,  39,  42,  43,  47,  59,  60,  62,  92,  96,
                                            124, 146, 167, 170, 174, 178, 179, 180, 185, 186, 215};
  for (unsigned char p : proibidos)
    if (b == p) return true;
  return false;
}

}  // namespace

QString Aparar(const QString& Texto) {
  qsizetype inicio = 0;
  qsizetype fim = Texto.size();
  while (inicio < fim && EhBrancoOuControle(Texto[inicio])) ++inicio;
  while (fim > inicio && EhBrancoOuControle(Texto[fim - 1])) --fim;
  // When every character is blank, inicio reaches fim and the result is empty.
  return Texto.mid(inicio, fim - inicio);
}

QString Replicar(const QString& Texto, int Vezes) { return Vezes > 0 ? Texto.repeated(Vezes) : QString(); }

bool EstaVazio(const QString& Texto) { return Aparar(Texto).isEmpty(); }

QString Direita(const QString& Texto, int N) { return N > 0 ? Texto.right(N) : QString(); }

QString ExtrairToken(const QString& Texto, const QString& Separador) {
  if (Separador.isEmpty()) return QString();
  const qsizetype posicao = Texto.indexOf(Separador);
  // A separator at position 0 gives an empty token.
  return posicao < 0 ? Texto : Texto.left(posicao);
}

QString SubstituirTexto(const QString& Texto, const QString& Antigo, const QString& Novo) {
  if (Antigo.isEmpty()) return Texto;
  QString saida;
  qsizetype de = 0;
  // Each search starts after the previous match, so overlapping matches count once: "aaa" with
  // "aa" replaced gives Novo + "a".
  for (qsizetype achado; (achado = Texto.indexOf(Antigo, de, Qt::CaseSensitive)) >= 0; de = achado + Antigo.size())
    saida += Texto.mid(de, achado - de) + Novo;
  return saida + Texto.mid(de);
}

QString Centralizar(const QString& Texto, int Largura) {
  // A text exactly Largura long comes back with no blanks. For "ab" in 7 the blanks are (7 - 2)
  // div 2 = 2.
  if (Texto.size() > Largura) return QString();
  return QString((Largura - Texto.size()) / 2, u' ') + Texto;
}

QString ZerosEsquerda(const QString& Texto, int Tamanho) {
  if (Texto.size() >= Tamanho) return Texto;
  return QString(Tamanho - Texto.size(), u'0') + Texto;
}

QString AlinharTexto(const QString& Texto, QChar Alinhamento, int Largura, bool Truncar) {
  if (Alinhamento >= u'a' && Alinhamento <= u'z') Alinhamento = Alinhamento.toUpper();
  // When truncating, a zero or negative Largura is clamped to 0 and gives empty. Without Truncar
  // the text is only trimmed and can stay wider than Largura.
  if (Texto.size() >= Largura) return Truncar ? Texto.left(qMax(Largura, 0)) : Aparar(Texto);
  const qsizetype brancos = Largura - Texto.size();
  if (Alinhamento == u'D') return QString(brancos, u' ') + Texto;
  if (Alinhamento == u'E') return Texto + QString(brancos, u' ');
  // The extra blank of an odd count goes right: "ab" in 5 gets 1 blank on the left and 2 on the
  // right.
  if (Alinhamento == u'C') return QString(brancos / 2, u' ') + Texto + QString(brancos - brancos / 2, u' ');
  return Texto;
}

QString MascaraQuantidade() {
  const int casas = QuantidadeCasasDecimais();
  // A negative decimal count is treated like zero: up to three optional decimals.
  if (casas < 1) return QStringLiteral("######0.###");
  return QStringLiteral("######0.") + QString(casas, u'0');
}

int DiferencaSegundos(const QString& HoraInicial, const QString& HoraFinal) {
  const int inicial = SegundosDoDia(HoraInicial);
  const int fim = SegundosDoDia(HoraFinal);
  constexpr int kFimDoDia = 23 * 3600 + 59 * 60 + 59;
  // The crossing case counts up to 23:59:59, not midnight. For "23:00:00" to "01:00:00" that is
  // 3600 + (86399 - 82800) = 7199. The choice of case is made on the texts, not on the parsed
  // times.
  const int diferenca = HoraInicial.compare(HoraFinal) > 0 ? fim + (kFimDoDia - inicial) : fim - inicial;
  // The difference is read back as a time of day, which has no sign and no whole days.
  return std::abs(diferenca) % (24 * 3600);
}

QString Descriptografar(const QString& Texto, const QString& Chave) {
  if (Texto.isEmpty()) return QString();
  // The empty text is checked first, so an empty text with an empty key answers empty instead of
  // throwing.
  if (Chave.isEmpty()) throw std::invalid_argument("Descriptografar: chave vazia");
  QString saida;
  saida.reserve(Texto.size());
  qsizetype k = 0;
  for (QChar caractere : Texto) {
    // Text and key characters both become Windows-1252 bytes. Masking the difference wraps it into
    // 0 to 255, so text byte 0x41 minus key byte 0x42 gives 0xFF.
    const int t = UnicodeParaWin1252(caractere.unicode(), '?');
    const int c = UnicodeParaWin1252(Chave[k].unicode(), '?');
    // The key index wraps to 0 after its last character, so the key repeats over a longer text.
    k = (k + 1) % Chave.size();
    saida += QChar(Win1252ParaUnicode(static_cast<unsigned char>((t - c) & 0xFF)));
  }
  return saida;
}

QByteArray RemoverCaracteresEspeciais(const QByteArray& Texto, bool TodosPorEspaco, bool ManterPontuacao) {
  QByteArray saida = Texto;
  for (char& caractere : saida) {
    const auto b = static_cast<unsigned char>(caractere);
    // ASCII digits and letters are never changed.
    if ((b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z')) continue;
    // Only bytes 128 and above are looked up in the accent list, each read as its Windows-1252
    // character.
    const qsizetype acentuada = b >= 128 ? kAcentuadas.indexOf(QChar(Win1252ParaUnicode(b))) : -1;
    if (acentuada >= 0)
      caractere = kSemAcento[acentuada];
    else if (ManterPontuacao && EhPontuacao(b))
      continue;
    else if (TodosPorEspaco || EhSimboloProibido(b))
      caractere = ' ';
  }
  return saida;
}
