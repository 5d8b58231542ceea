#pragma once
// What the program tells the service manager that started it (systemd's notify protocol, through
// libsystemd): that its start is complete, that it begins to stop, and, while its watchdog is on,
// that it is still alive. Where no manager waits for these notices (no NOTIFY_SOCKET in the
// environment: a window at a till, the demo, the tests) each does nothing.
#include <QString>
#include <chrono>

// "READY=1": the start is complete and the service answers requests.
void AvisarServicoPronto();
// "STOPPING=1": the stop has begun.
void AvisarServicoParando();
// "WATCHDOG=1": the program is alive; the manager ends it when this does not come in time.
void AvisarServicoVivo();
// "STATUS=" and `estado` (one line): what `systemctl status` shows as the service's status. Sent
// without waiting: a manager that cannot take it now (its queue full) does not hold the caller.
// False when it could not be sent now (the caller tries again later); true when it was sent, or
// when no manager waits for it.
bool AvisarEstadoServico(const QString& estado);
// The time within which the manager wants each "WATCHDOG=1" (WATCHDOG_USEC for this process), or
// zero when it wants none.
std::chrono::microseconds IntervaloWatchdogServico();
