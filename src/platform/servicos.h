#pragma once
// Services on systemd, reached through the `systemctl` found on PATH. The states are the Windows
// service states the program works with: 4 running (active, reloading), 2 start pending
// (activating), 3 stop pending (deactivating), 1 stopped (inactive, failed), 0 a state that could
// not be read, -1 no such unit, -2 no service manager reachable (systemctl missing, or it could not
// talk to systemd). Every call is bounded by a time-out of a few seconds.
#include <QString>

int EstadoServico(const QString& servico);

// Asks systemd to start the unit without waiting for it; true when the request was accepted.
bool PedirInicioServico(const QString& servico);
