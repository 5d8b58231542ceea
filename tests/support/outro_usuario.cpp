/*
 * Prepares a program to run as another user. SemOutroUsuario checks for root, for setpriv, and
 * that others can enter every folder on the way to the temporary folder. The constructor copies
 * the program into a temporary folder everyone can enter, and builds its environment from this
 * process's, with each sanitizer suppression file it names copied there readable by all.
 */
#include "support/outro_usuario.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

constexpr QFile::Permissions kLeituraDeTodos =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
constexpr QFile::Permissions kExecucaoDeTodos =
    kLeituraDeTodos | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;

// The first folder on the way to `pasta` (itself included) that users other than its owner cannot
// enter; empty when there is none.
QString PastaFechada(const QString& pasta) {
  // Walks from the resolved path up to the root one parent at a time; a failed stat counts as
  // closed.
  for (QDir d(QFileInfo(pasta).canonicalFilePath());; ) {
    struct stat info {};
    // S_IXOTH is the search bit for users outside the owner and the group.
    if (::stat(QFile::encodeName(d.path()).constData(), &info) != 0 || (info.st_mode & S_IXOTH) == 0) return d.path();
    if (d.isRoot()) return QString();
    d.setPath(QFileInfo(d.path()).path());
  }
}

// `linha` ("NAME=value") with each suppressions=<file> of a sanitizer's options copied into `pasta`
// and named there instead.
QByteArray ComSupressoesCopiadas(const QByteArray& linha, const QString& pasta) {
  const qsizetype igual = linha.indexOf('=');
  const QString nome = QString::fromLocal8Bit(linha.left(igual));
  // Only variables whose name ends in SAN_OPTIONS are rewritten; all others come back as they
  // were.
  if (igual < 0 || !nome.endsWith(QStringLiteral("SAN_OPTIONS"))) return linha;
  static const QRegularExpression supressoes(QStringLiteral("(^|[:,\\s])suppressions=([^:,\\s]+)"));
  QString opcoes = QString::fromLocal8Bit(linha.mid(igual + 1));
  int copias = 0;
  for (qsizetype de = 0;;) {
    const QRegularExpressionMatch m = supressoes.match(opcoes, de);
    if (!m.hasMatch()) break;
    // Copies are numbered per variable, so the second suppressions entry of ASAN_OPTIONS becomes
    // ASAN_OPTIONS.1.supp.
    const QString copia = QDir(pasta).filePath(QStringLiteral("%1.%2.supp").arg(nome).arg(copias++));
    if (QFile::copy(m.captured(2), copia)) {
      QFile::setPermissions(copia, kLeituraDeTodos);
      opcoes.replace(m.capturedStart(2), m.capturedLength(2), copia);
      // The search resumes after the inserted path, so the copy's own path is never matched again.
      de = m.capturedStart(2) + copia.size();
    } else {
      de = m.capturedEnd(2);  // a file this process cannot read either: left for the sanitizer to report
    }
  }
  return linha.left(igual + 1) + opcoes.toLocal8Bit();
}

}  // namespace

QString SemOutroUsuario() {
  if (::geteuid() != 0 || QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
    return QStringLiteral("a process of another user can only be started as root, with setpriv");
  const QString fechada = PastaFechada(QDir::tempPath());
  if (!fechada.isEmpty()) {
    return QStringLiteral("other users cannot enter %1, where the test keeps what they run (TMPDIR may name a "
                          "folder they can enter)")
        .arg(fechada);
  }
  return QString();
}

ProgramaDeOutroUsuario::ProgramaDeOutroUsuario(const QString& programa) {
  // Execute for everyone lets the other user enter the folder and run the copy.
  QFile::setPermissions(pasta_.path(), kExecucaoDeTodos);
  caminho_ = QDir(pasta_.path()).filePath(QFileInfo(programa).fileName());
  if (QFile::copy(programa, caminho_)) QFile::setPermissions(caminho_, kExecucaoDeTodos);
  // environ is this process's environment; every entry is kept, and only sanitizer options are
  // rewritten.
  for (char** v = environ; *v; ++v) ambiente_ << ComSupressoesCopiadas(QByteArray(*v), pasta_.path());
}
