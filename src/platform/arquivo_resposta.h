#pragma once
// A reply file written into the request folder, where other programs and users may have left
// anything under its names: the reply is made as a new file of its temporary name (a stale file or a
// link left there is removed first, never written through) and then moved to its final name, which
// it never replaces.
#include <QByteArray>
#include <QString>

// Writes `bytes` under the Linux path `temporario` and moves it to `final` (both in one folder).
// False when the reply could not be made or written, or could not be moved (a file of the final
// name is still there); a reply written but not moved stays under its temporary name.
bool GravarArquivoResposta(const QString& temporario, const QString& final, const QByteArray& bytes);
