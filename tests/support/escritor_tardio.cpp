/*
 * Creates a file read-only and exclusively, then writes through /proc/self/fd. That path reopens
 * the open file itself rather than its name, so a renamed or replaced path does not redirect the
 * bytes.
 */
#include "support/escritor_tardio.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QThread>

EscritorTardio::EscritorTardio(const QString& caminho)
    : fd_(::open(QFile::encodeName(caminho).constData(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644)) {}

EscritorTardio::~EscritorTardio() {
  if (fd_ >= 0) ::close(fd_);
}

bool EscritorTardio::Escrever(const QByteArray& bytes) {
  if (fd_ < 0) return false;
  const QByteArray mesmoArquivo = "/proc/self/fd/" + QByteArray::number(fd_);
  const int escrita = ::open(mesmoArquivo.constData(), O_WRONLY | O_CLOEXEC);
  if (escrita < 0) return false;
  struct stat estado {};
  // st_nlink is 0 once the file has been deleted from the folder; the write is then skipped and
  // false is returned.
  bool escreveu = ::fstat(escrita, &estado) == 0 && estado.st_nlink > 0;
  escreveu = escreveu && ::write(escrita, bytes.constData(), static_cast<size_t>(bytes.size())) == bytes.size();
  return ::close(escrita) == 0 && escreveu;
}

bool EscritorTardio::EscreverDepois(const QString& caminho, int ms, const QByteArray& bytes) {
  EscritorTardio escritor(caminho);
  if (!escritor.Feito()) return false;
  QThread::msleep(static_cast<unsigned long>(ms));
  return escritor.Escrever(bytes);
}
