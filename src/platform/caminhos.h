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
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <optional>

// The folder that holds the Windows drives and shares: QUORIN_ROOT, "/var/lib/quorin" when unset.
QString RaizWindows();
// The same for a process whose QUORIN_ROOT is `quorinRoot` (empty: unset).
QString RaizWindows(const QString& quorinRoot);

// The Linux path of a Windows (or Linux) path text. A trailing separator is kept.
QString CaminhoLocal(const QString& caminho);

// The ordinary files (no folders, no hidden dot files) of the folder of a mask such as
// "C:\quorinwin\Arquivos\*.PRN" whose names match its last component ("*" any run, "?" one
// character) without regard to case; full Linux paths, sorted by name without regard to case.
QStringList ArquivosDaMascara(const QString& mascara);

// The entry of the Linux folder `pasta` named `nome` without regard to case: the exact spelling when
// it exists, else the first such entry by name, else `nome` itself. `nome` is one entry's name, never
// split into components.
QString NomeExistente(const QString& pasta, const QString& nome);

// The names of the ordinary files of a Linux folder (no folders, no hidden dot files; links to files
// too unless `seguirLigacoes` is false), sorted by name without regard to case; nothing when the
// folder cannot be read.
std::optional<QStringList> NomesDeArquivos(const QString& pastaLinux, bool seguirLigacoes = true);

// The file names a mask's name ("*.PRN", "?.lck", "*.*") stands for, compared without regard to case.
QRegularExpression FiltroDaMascara(const QString& nome);
// The paths in the Linux folder `pastaLinux` of those of `nomes` that `filtro` matches, in their order.
QStringList CaminhosQueCasam(const QString& pastaLinux, const QStringList& nomes, const QRegularExpression& filtro);
