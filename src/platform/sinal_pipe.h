#pragma once
// A write to a pipe or a socket whose reader went (a printer port that is a pipe, a print server
// that closed its end) sends the process SIGPIPE, which ends it by default. The program takes the
// signal and does nothing with it, so the write fails with the system's "Broken pipe" error and the
// port's own failure handling follows. The signal is caught, not ignored: a caught signal goes back
// to its default in the programs this one starts, which expect it.
void IgnorarSinalPipe();
