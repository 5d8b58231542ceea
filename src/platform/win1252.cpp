/*
 * Converts between UTF-16 and Windows-1252 with one table for the bytes 128 to 159, where the code
 * page differs from Latin-1; every other byte equals its code point. Whole texts go one code unit
 * per byte, so a surrogate pair becomes two '?' bytes.
 */
#include "platform/win1252.h"

#include <array>

namespace {

// Code points of the bytes 128 to 159; the five unassigned bytes keep their own value.
constexpr std::array<char16_t, 32> kAlto = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

int UnicodeParaWin1252(char16_t Caractere, int Padrao) {
  if (Caractere < 0x80 || (Caractere >= 0xA0 && Caractere <= 0xFF)) return Caractere;
  // Linear search of the 32 entries; for example U+20AC is found at index 0 and gives byte 0x80.
  for (std::size_t i = 0; i < kAlto.size(); ++i) {
    if (kAlto[i] == Caractere) return static_cast<int>(0x80 + i);
  }
  return Padrao;
}

char16_t Win1252ParaUnicode(unsigned char Byte) {
  if (Byte >= 0x80 && Byte < 0xA0) return kAlto[Byte - 0x80];
  return Byte;
}

QByteArray ParaAnsi(const QString& texto) {
  QByteArray bytes(texto.size(), Qt::Uninitialized);
  for (qsizetype i = 0; i < texto.size(); ++i) {
    bytes[i] = static_cast<char>(UnicodeParaWin1252(texto[i].unicode(), '?'));
  }
  return bytes;
}

QString DeAnsi(const QByteArray& bytes) {
  QString texto(bytes.size(), Qt::Uninitialized);
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    texto[i] = QChar(Win1252ParaUnicode(static_cast<unsigned char>(bytes[i])));
  }
  return texto;
}
