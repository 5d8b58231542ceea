/*
 * Writes a fuzz input to one scratch file per process, under /dev/shm when it exists and /tmp
 * otherwise, and aborts if the file cannot be opened or fully written.
 */
#include "arquivo_entrada.h"

#include <unistd.h>

#include <QFile>

QString GravarEntrada(const QByteArray& dados, const char* extensao) {
  const QString pasta = QFile::exists(QStringLiteral("/dev/shm")) ? QStringLiteral("/dev/shm") : QStringLiteral("/tmp");
  const QString caminho = QStringLiteral("%1/quorin-fuzz-%2.%3").arg(pasta).arg(::getpid()).arg(QLatin1StringView(extensao));
  QFile arquivo(caminho);
  if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate) || arquivo.write(dados) != dados.size()) std::abort();
  return caminho;
}
