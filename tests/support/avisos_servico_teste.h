#pragma once
// A service manager's notify socket of the test's own: a datagram socket at a path in a test
// folder, to be given as NOTIFY_SOCKET, whose notices ("READY=1", "WATCHDOG=1", ...) the test reads
// in the order they came.
#include <QString>
#include <QStringList>

#include "support/limite_teste.h"

class ReceptorAvisos {
 public:
  explicit ReceptorAvisos(const QString& caminho);
  ~ReceptorAvisos();
  ReceptorAvisos(const ReceptorAvisos&) = delete;
  ReceptorAvisos& operator=(const ReceptorAvisos&) = delete;

  const QString& Caminho() const { return caminho_; }
  // Every notice line received so far, the ones waiting in the socket included.
  QStringList Recebidos();
  // Waits up to `milissegundos` for the line `aviso` at position `desde` or later of Recebidos();
  // its position, or -1 when it did not come.
  qsizetype Esperar(const QString& aviso, qsizetype desde = 0, int milissegundos = kLimiteTravamentoMs);

 private:
  // Reads what is in the socket, waiting up to `milissegundos` for the first datagram.
  void Ler(int milissegundos);

  QString caminho_;
  int fd_ = -1;
  QStringList recebidos_;
};
