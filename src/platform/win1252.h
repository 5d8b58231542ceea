#pragma once
// The Windows-1252 code page ("ANSI" on the installation's machines): logs, markers, traces and
// printer output are written in it, and the database texts are exchanged in it.
#include <QByteArray>
#include <QString>

// The Windows-1252 byte of a UTF-16 code unit, or `Padrao` when the code page has none. The five
// unassigned bytes 129, 141, 143, 144 and 157 map to the code points of the same value, as Windows does.
int UnicodeParaWin1252(char16_t Caractere, int Padrao);

// The code point of a Windows-1252 byte; the inverse of UnicodeParaWin1252.
char16_t Win1252ParaUnicode(unsigned char Byte);

// Whole texts. Characters without a byte become '?'.
QByteArray ParaAnsi(const QString& texto);
QString DeAnsi(const QByteArray& bytes);
