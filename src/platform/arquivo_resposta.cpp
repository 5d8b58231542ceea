#include "platform/arquivo_resposta.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <QFile>

#include <cerrno>

#include "platform/escrita_completa.h"

namespace {

// Tries of making the temporary file, for an entry put back under its name after the removal.
constexpr int kTentativas = 3;

int CriarNovo(const QByteArray& caminho) {
  for (int tentativa = 0; tentativa < kTentativas; ++tentativa) {
    if (::unlink(caminho.constData()) != 0 && errno != ENOENT) return -1;
    const int fd = ::open(caminho.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Moves an entry to a name that must not exist yet: refused when any entry has that name (a
// link included, which is never followed).
bool MoverSemSubstituir(const QByteArray& de, const QByteArray& para) {
  if (::renameat2(AT_FDCWD, de.constData(), AT_FDCWD, para.constData(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without the exclusive rename: a new link refuses an existing name as well.
  if (::link(de.constData(), para.constData()) != 0) return false;
  ::unlink(de.constData());
  return true;
}

}  // namespace

bool GravarArquivoResposta(const QString& temporario, const QString& final, const QByteArray& bytes) {
  const QByteArray de = QFile::encodeName(temporario);
  const int fd = CriarNovo(de);
  if (fd < 0) return false;
  const bool gravou = EscreverTudo(fd, bytes);
  const bool fechou = ::close(fd) == 0;
  return gravou && fechou && MoverSemSubstituir(de, QFile::encodeName(final));
}
