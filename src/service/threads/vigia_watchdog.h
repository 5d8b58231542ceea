#pragma once
// The service manager's watchdog, fed while the program works. On the main thread, every quarter
// of the watchdog's time, "WATCHDOG=1" goes to the manager when each watched worker thread came
// round its loop within half of that time (or is in one of its bounded waits). A stuck worker, or
// a main thread that no longer runs its loop, stops the feeding, and the manager ends the program
// and starts it again. With no watchdog time (no manager asks for one) it does nothing.
#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>

#include "platform/pulsacao.h"

class VigiaWatchdog final : public QObject {
 public:
  // Whether the watched threads came round within the time given.
  using Vivas = std::function<bool(Pulsacao::Relogio::duration limite)>;

  VigiaWatchdog(std::chrono::microseconds intervaloWatchdog, Vivas vivas);

  // Feeds once at once when the threads are alive, then at each check.
  void Iniciar();
  void Parar();

  // After each check, whether it fed the watchdog (tests).
  std::function<void(bool alimentado)> AoVerificar;

 private:
  void Verificar();

  const std::chrono::microseconds limite_;
  Vivas vivas_;
  QTimer relogio_;
};
