#pragma once
// Windows path texts on the Linux file system.
//
// "C:\QuorinWin\Log\" names <root>/c/QuorinWin/Log/ and "\\server\share\x" names
// <root>/unc/server/share/x, where <root> is the environment variable QUORIN_ROOT (default
// /var/lib/quorin); a drive's folder is made when first named, as a drive always exists. A path
// without a drive that starts with one "\" lies on drive C. Windows file
// names ignore letter case: each component is matched against the entries that exist without
// regard to case, and the given spelling is used only from the first component that does not exist.
// A path that starts with "/" is a Linux path already and is returned unchanged; a relative path
// stays relative to the current folder (its components are matched in the same way).
#include <QString>
#include <QStringList>

// The folder that holds the Windows drives and shares.
QString RaizWindows();
// The root when QUORIN_ROOT is not set.
QString RaizPadraoWindows();

// The Linux path of a Windows (or Linux) path text. A trailing separator is kept.
QString CaminhoLocal(const QString& caminho);

// The ordinary files (no folders, no hidden dot files) of the folder of a mask such as
// "C:\quorinwin\Arquivos\*.PRN" whose names match its last component ("*" any run, "?" one
// character) without regard to case; full Linux paths, sorted by name without regard to case.
QStringList ArquivosDaMascara(const QString& mascara);
