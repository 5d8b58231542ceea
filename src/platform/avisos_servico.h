#pragma once
// What the program tells the service manager that started it (systemd's notify protocol, through
// libsystemd): that its start is complete, that it begins to stop, and, while its watchdog is on,
// that it is still alive. Where no manager waits for these notices (no NOTIFY_SOCKET in the
// environment: a window at a till, the demo, the tests) each does nothing.
#include <chrono>

// "READY=1": the start is complete and the service answers requests.
void AvisarServicoPronto();
// "STOPPING=1": the stop has begun.
void AvisarServicoParando();
// "WATCHDOG=1": the program is alive; the manager ends it when this does not come in time.
void AvisarServicoVivo();
// The time within which the manager wants each "WATCHDOG=1" (WATCHDOG_USEC for this process), or
// zero when it wants none.
std::chrono::microseconds IntervaloWatchdogServico();
