#pragma once
// A write to a pipe or a socket whose reader went (a printer port that is a pipe, a print server
// that closed its end) sends the process SIGPIPE, which ends it by default. The program ignores the
// signal, so the write fails with the system's "Broken pipe" error and the port's own failure
// handling follows. It takes the signal with a handler that does nothing rather than setting it to
// be ignored: an ignored signal stays ignored in the programs this one starts (the kiosk commands,
// the restart script, the service controller), a caught one goes back to its default there.
void IgnorarSinalPipe();
