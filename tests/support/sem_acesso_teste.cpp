/*
 * Lets a test running as root meet a file it may not read: TornarIlegivel gives the file to nobody
 * with mode 0600, or mode 0000 where it cannot be given away, then checks that an open on a
 * SemPassarPorModos thread fails with EACCES. That thread drops CAP_DAC_OVERRIDE and
 * CAP_DAC_READ_SEARCH from its own effective set before running its body, and the caller waits for
 * it to end.
 */
#include "support/sem_acesso_teste.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QFile>

#include <cerrno>
#include <cstring>
#include <thread>

namespace {

// The raw call changes the capabilities of the calling thread only (the C library's own calls
// would change every thread of the process).
bool LargarCapacidades() {
  // Version 3 takes two 32-bit data words; pid 0 names the calling thread.
  __user_cap_header_struct cabecalho{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct dados[2]{};
  if (::syscall(SYS_capget, &cabecalho, dados) != 0) return false;
  for (const int capacidade : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) {
    // Word capacidade / 32, bit capacidade % 32: CAP_DAC_OVERRIDE is 1 and CAP_DAC_READ_SEARCH is
    // 2, so both bits sit in dados[0].
    dados[capacidade / 32].effective &= ~(1u << (capacidade % 32));
  }
  return ::syscall(SYS_capset, &cabecalho, dados) == 0;
}

}  // namespace

void SemPassarPorModos(const std::function<void()>& corpo) {
  // The body is captured by reference; join waits for the thread before the function returns.
  std::thread([&corpo] {
    LargarCapacidades();
    corpo();
  }).join();
}

QString TornarIlegivel(const QString& caminho) {
  const QByteArray nome = QFile::encodeName(caminho);
  // chown succeeds only with the right to give files away, usually as root; then mode 0600 already
  // bars this process's thread.
  const bool deOutro = ::chown(nome.constData(), 65534, 65534) == 0;
  if (::chmod(nome.constData(), deOutro ? 0600 : 0000) != 0) return QString::fromLocal8Bit(std::strerror(errno));
  int erro = 0;
  SemPassarPorModos([&] {
    const int fd = ::open(nome.constData(), O_RDONLY | O_CLOEXEC);
    erro = fd < 0 ? errno : 0;
    if (fd >= 0) ::close(fd);
  });
  // Any result other than EACCES, including a successful open, is reported as failure.
  if (erro == EACCES) return QString();
  return QStringLiteral("this process cannot make a file unreadable to a thread of its own (open gave: %1)")
      .arg(erro == 0 ? QStringLiteral("success") : QString::fromLocal8Bit(std::strerror(erro)));
}
