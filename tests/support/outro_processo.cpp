#include "support/outro_processo.h"

OutroProcesso::OutroProcesso(const QString& programa, const QStringList& argumentos) {
  processo_.start(programa, argumentos);
  if (!processo_.waitForStarted(10000)) return;
  while (!processo_.canReadLine() && processo_.waitForReadyRead(10000)) {
  }
  primeiraLinha_ = QString::fromLocal8Bit(processo_.readLine()).trimmed();
}

OutroProcesso::~OutroProcesso() {
  if (Terminar() == -1) {
    processo_.kill();
    processo_.waitForFinished(5000);
  }
}

int OutroProcesso::Terminar() {
  if (processo_.state() == QProcess::NotRunning) return processo_.exitCode();
  processo_.closeWriteChannel();
  if (!processo_.waitForFinished(5000)) return -1;
  return processo_.exitCode();
}

std::unique_ptr<OutroProcesso> ShellSegurando(const QString& comando) {
  return std::make_unique<OutroProcesso>(QStringLiteral("/bin/sh"), QStringList{
                           QStringLiteral("-c"), comando + QStringLiteral("; echo pronto; cat >/dev/null")});
}
