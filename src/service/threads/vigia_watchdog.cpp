/*
 * On a Qt timer, checks the threads' heartbeats and feeds the service manager's watchdog whenever
 * they are alive. The limit is half the watchdog time and the timer fires every quarter of it.
 */
#include "service/threads/vigia_watchdog.h"

#include <algorithm>
#include <utility>

#include "platform/avisos_servico.h"

VigiaWatchdog::VigiaWatchdog(std::chrono::microseconds intervaloWatchdog, Vivas vivas)
    : limite_(intervaloWatchdog / 2), vivas_(std::move(vivas)) {
  relogio_.setInterval(std::max(std::chrono::milliseconds(1),
                                std::chrono::duration_cast<std::chrono::milliseconds>(intervaloWatchdog / 4)));
  QObject::connect(&relogio_, &QTimer::timeout, this, [this] { Verificar(); });
}

void VigiaWatchdog::Iniciar() {
  // A zero or negative watchdog time never starts the timer.
  if (limite_ <= std::chrono::microseconds::zero()) return;
  // The first check runs at once instead of waiting a quarter of the watchdog time.
  Verificar();
  relogio_.start();
}

void VigiaWatchdog::Parar() { relogio_.stop(); }

void VigiaWatchdog::Verificar() {
  const bool vivas = vivas_(limite_);
  if (vivas) AvisarServicoVivo();
  if (AoVerificar) AoVerificar(vivas);
}
