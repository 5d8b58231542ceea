/*
 * Loops write() until the whole buffer is out, retrying after EINTR. A zero or failed write ends
 * the loop with false.
 */
#include "platform/escrita_completa.h"

#include <unistd.h>

#include <cerrno>

bool EscreverTudo(int fd, const QByteArray& bytes) {
  qsizetype feito = 0;
  while (feito < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.constData() + feito, static_cast<size_t>(bytes.size() - feito));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    feito += n;
  }
  return true;
}
