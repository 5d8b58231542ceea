/*
 * Redirects stderr to a file around a call, and lowers the process's file size limit with SIGXFSZ
 * ignored; the destructor restores both.
 */
#include "support/disco_teste.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>

#include "support/arquivos_teste.h"

QString ErrosPadraoDe(const QString& arquivo, const std::function<void()>& chamada) {
  const int destino = ::open(QFile::encodeName(arquivo).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const int anterior = ::dup(STDERR_FILENO);
  ::dup2(destino, STDERR_FILENO);
  ::close(destino);
  chamada();
  ::dup2(anterior, STDERR_FILENO);
  ::close(anterior);
  return QString::fromUtf8(LerArquivo(arquivo));
}

DiscoCheio::DiscoCheio(rlim_t bytes) {
  struct sigaction ignorar {};
  ignorar.sa_handler = SIG_IGN;
  ::sigaction(SIGXFSZ, &ignorar, &sinalAnterior_);
  ::getrlimit(RLIMIT_FSIZE, &limiteAnterior_);
  rlimit limite = limiteAnterior_;
  // Only the soft limit drops; the hard limit is kept, so the destructor can raise it back.
  limite.rlim_cur = bytes;
  ::setrlimit(RLIMIT_FSIZE, &limite);
}

DiscoCheio::~DiscoCheio() {
  ::setrlimit(RLIMIT_FSIZE, &limiteAnterior_);
  ::sigaction(SIGXFSZ, &sinalAnterior_, nullptr);
}
