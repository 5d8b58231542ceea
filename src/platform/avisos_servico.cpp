#include "platform/avisos_servico.h"

#include <systemd/sd-daemon.h>

namespace {

// The environment is kept: a notice sent later still finds the manager's socket. A failure to send
// is not the caller's concern; the manager acts on what does not arrive.
void Avisar(const char* estado) { ::sd_notify(0, estado); }

}  // namespace

void AvisarServicoPronto() { Avisar("READY=1"); }

void AvisarServicoParando() { Avisar("STOPPING=1"); }

void AvisarServicoVivo() { Avisar("WATCHDOG=1"); }

std::chrono::microseconds IntervaloWatchdogServico() {
  uint64_t microssegundos = 0;
  if (::sd_watchdog_enabled(0, &microssegundos) <= 0) return std::chrono::microseconds::zero();
  return std::chrono::microseconds(microssegundos);
}
