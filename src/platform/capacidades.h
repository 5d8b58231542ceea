#pragma once
// The capabilities this program holds (its service unit gives it CAP_LEASE, for the read leases of
// the in-use check) stay its own: no program it starts (the kiosk commands, the restart script, the
// print and service commands) receives any of them.
//
// The unit hands CAP_LEASE over as an ambient capability, which every exec of an ordinary program
// would pass on, and as an inheritable one, which a program file marked for it would take.
// ReterCapacidades empties both sets and leaves the permitted and effective ones, which the program
// itself uses, as they are. A thread's capabilities are its own and a new thread takes its creator's:
// it is called first in main, before any thread is made.
void ReterCapacidades();
