#pragma once
// File sharing as the installation's programs rely on it: a text file written line by line shares
// only reading while it is open, so a second writer fails while one holds it, and a file in use is
// detected by an exclusive open.
//
// Here a writer that keeps others out opens the file and takes an exclusive, non-blocking lock
// (flock) on it before it empties or writes it; a second such writer fails at the lock and leaves
// the file as it was. Its descriptor is not handed to the processes the program starts.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

class ArquivoExclusivo {
 public:
  enum class Modo { Substituir, Acrescentar };

  ArquivoExclusivo() = default;
  ArquivoExclusivo(const ArquivoExclusivo&) = delete;
  ArquivoExclusivo& operator=(const ArquivoExclusivo&) = delete;
  ~ArquivoExclusivo();

  // Opens (creating it when missing) and locks a Linux path; `Substituir` empties the file once it
  // is locked, `Acrescentar` writes after its end. False, with nothing changed, when another opener
  // holds the lock or the file cannot be opened. Opening an open object closes it first. A file
  // made here gets the mode `permissoes`, less the process's umask; an existing file keeps its own.
  bool Abrir(const QString& caminho, Modo modo, int permissoes = 0666);
  // Writes all the bytes at once (no buffer of its own). False when not open or on error (errno
  // tells which); what it wrote of them before an error is taken back, so that the file keeps the
  // length it had.
  bool Escrever(const QByteArray& bytes);
  // Closes and unlocks. False when it was not open.
  bool Fechar();
  bool Aberto() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// True when an opener other than this call holds the existing Linux path `caminho`: a process
// holds a lock on it (an exclusive writer above, or a reader that shares nothing), or any process
// has it open for writing. The writers of every user are found at once by a read lease
// (fcntl F_SETLEASE), which the system refuses while the file is open for writing anywhere; a lease
// needs the file's owner or the capability CAP_LEASE. Where none can be taken, the writers are
// looked for among the open descriptors in /proc (which covers peers that do not lock); processes
// of other users whose descriptors cannot be read are then not seen. False for a missing file.
bool ArquivoTravadoPorOutro(const QString& caminho);

// ArquivoTravadoPorOutro for several files with at most one look through the open descriptors:
// element i tells about caminhos[i].
std::vector<bool> ArquivosTravadosPorOutro(const QStringList& caminhos);

// For files other programs drop for this one (requests): ArquivosTravadosPorOutro, and where no
// lease could be taken, so that a writer of another user may be unseen, also true while the file is
// not known to have held still: at its first look, and when its size or modification time changed
// since the previous look at it. Looks are remembered for each path (shared by every thread) and
// forgotten a minute after the last one. A request is outside input: a link is not followed, and
// one that cannot be opened (permission refused) or that is no ordinary file is not in writing (its
// reader refuses it, platform/arquivo_requisicao.h).
std::vector<bool> ArquivosEmEscrita(const QStringList& caminhos);
