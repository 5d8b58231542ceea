/*
 * Makes named pipes and times a call on its own thread against the hang limit, then frees any
 * reader the pipes still hold.
 */
#include "support/cano_teste.h"
#include "support/limite_teste.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

#include <chrono>
#include <future>

bool CriarCano(const QString& caminho) { return ::mkfifo(QFile::encodeName(caminho).constData(), 0666) == 0; }

bool AcabouSemSerSegurado(const std::function<void()>& corpo, const QStringList& canos) {
  auto feita = std::async(std::launch::async, corpo);
  const bool acabou = feita.wait_for(std::chrono::milliseconds(kLimiteTravamentoMs)) == std::future_status::ready;
  for (const QString& cano : canos) {
    // O_NONBLOCK makes this open fail rather than wait when no reader has the pipe open.
    const int fd = ::open(QFile::encodeName(cano).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) ::close(fd);
  }
  feita.get();
  return acabou;
}
