#pragma once
// Where a printer port text of the installation (a Windows port name) leads on this machine:
//   "\\host\queue"        the print queue "queue" of the print system on that host (the local
//                         scheduler for "localhost", "127.0.0.1", "." and this machine's name)
//   "COMn", "LPTn"        the serial device /dev/ttyS(n-1) or the parallel device /dev/lp(n-1),
//                         with or without a trailing ":", letters in any case
//   a Linux path "/..."   that file or device as it stands
//   anything else         a Windows file path, through the Windows path mapping (platform/caminhos.h)
// Blanks around the text are ignored, as Windows ignores them in file names.
#include <QString>

struct DestinoPorta {
  enum class Tipo { Fila, Caminho };
  Tipo tipo = Tipo::Caminho;
  QString host;     // Fila: the host as written; empty for this machine
  QString fila;     // Fila: the queue name
  QString caminho;  // Caminho: the Linux path of the file or device
  bool dispositivo = false;  // Caminho: a device (COMn, LPTn or a path under /dev/), never created
};

DestinoPorta DestinoDaPorta(const QString& porta);

// True for the names this machine answers to ("localhost", "127.0.0.1", "::1", "." and its own host
// name, with or without its domain), without regard to case.
bool HostLocal(const QString& host);
