#pragma once
// Text helpers of the shared functions: repeating, filling, aligning and centring text for fixed-width
// printer lines, cutting tokens, replacing text, the quantity mask, the seconds between two clock
// times, the handheld requests' descrambler and the cleaning of text for printers without accents.
// Positions count from 1 where the text says so; all functions are pure and safe on any thread.
// The Windows-1252 conversions are in platform/win1252.h.
#include <QByteArray>
#include <QChar>
#include <QString>

// The text without its leading and trailing characters of codes 0 to 32 (blanks and control characters).
QString Aparar(const QString& Texto);

// Texto written Vezes times in a row; empty for 0 or less.
QString Replicar(const QString& Texto, int Vezes);

// True when the trimmed Texto is empty.
bool EstaVazio(const QString& Texto);

// The last N characters; the whole text when N is at or above its length, empty for N 0 or less.
QString Direita(const QString& Texto, int N);

// The characters before the first Separador; the whole text when there is none, empty text for an
// empty Separador.
QString ExtrairToken(const QString& Texto, const QString& Separador);

// Every occurrence of Antigo (case-sensitive) replaced by Novo, left to right; the inserted text is
// never searched again.
QString SubstituirTexto(const QString& Texto, const QString& Antigo, const QString& Novo);

// (Largura - length) div 2 blanks and then Texto, nothing on the right; empty when Texto is longer
// than Largura.
QString Centralizar(const QString& Texto, int Largura);

// "0" characters in front of Texto up to Tamanho characters; a longer text is never cut.
QString ZerosEsquerda(const QString& Texto, int Tamanho);

// Texto in a column of Largura characters: "D" right-aligned, "E" left-aligned, "C" centred (an odd
// blank goes to the right), lower case taken as upper case, any other letter leaves it unchanged. A
// text of Largura or more characters is cut to Largura with Truncar, else only trimmed.
QString AlinharTexto(const QString& Texto, QChar Alinhamento, int Largura, bool Truncar);

// The number mask of printed quantities for the configured quantity decimals (data/funcoes/casas_decimais.h):
// "######0.###" for none, else "######0." and one "0" per decimal.
QString MascaraQuantidade();

// Seconds from HoraInicial to HoraFinal, both "hh:nn:ss"; when HoraInicial is the greater text the
// count goes across midnight, where the day ends at 23:59:59. Throws ErroConversao
// (platform/erro_conversao.h) for a text that is no valid time.
int DiferencaSegundos(const QString& HoraInicial, const QString& HoraFinal);

// The program's keyed descrambler of the handheld SQL requests: each character's Windows-1252 byte
// minus the byte of the next key character (the key cycles), modulo 256. A character without a
// Windows-1252 byte counts as "?". Throws std::invalid_argument for an empty key with a non-empty text.
QString Descriptografar(const QString& Texto, const QString& Chave);

// Windows-1252 text made fit for printers without accents: letters and digits kept, accented
// letters made plain; with ManterPontuacao the usual punctuation is kept; with TodosPorEspaco every
// other byte becomes a blank, else only the symbols that printers or files choke on do. The result
// has the length of Texto.
QByteArray RemoverCaracteresEspeciais(const QByteArray& Texto, bool TodosPorEspaco, bool ManterPontuacao);
