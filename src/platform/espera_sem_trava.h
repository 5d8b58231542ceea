#pragma once
// A lock that a thread holds over a long piece of work and lets go of while that work waits on the
// world outside the program: a printer port that does not open, a printer that takes no bytes, a
// print server, a printer's status. The holder takes the lock with TravaLiberadaNasEsperas; the
// waits, down in the printer code, are marked with EsperaForaDaTrava, which lets go of the lock the
// current thread holds that way and takes it again when the wait ends, by an exception as well.
// On a thread that holds no such lock (or has let go of it already) a marked wait runs as it is.
// Each such wait is bounded by its own limits, so its thread counts as beating while it lasts
// (platform/pulsacao.h), the taking of the lock again included.
//
// What runs inside a marked wait must touch nothing the lock guards: the lock's other users may
// take it meanwhile.
#include <mutex>

#include "platform/pulsacao.h"

class TravaLiberadaNasEsperas {
 public:
  // Takes the lock (waiting for it) for the current thread.
  explicit TravaLiberadaNasEsperas(std::mutex& trava);
  // Lets go of the lock.
  ~TravaLiberadaNasEsperas();
  TravaLiberadaNasEsperas(const TravaLiberadaNasEsperas&) = delete;
  TravaLiberadaNasEsperas& operator=(const TravaLiberadaNasEsperas&) = delete;

 private:
  std::mutex& trava_;
  std::mutex* anterior_;
};

// Lets go of the current thread's lock for a piece of work that needs none of what it guards and
// is not a wait on the world outside: the waits inside it mark themselves, and the rest (a
// database statement on a connection of the thread's own) counts as work, so that a hang there is
// still seen by the thread's watcher.
class ForaDaTrava {
 public:
  // Lets go of the current thread's lock, when it holds one taken by TravaLiberadaNasEsperas.
  ForaDaTrava();
  // Takes that lock again.
  ~ForaDaTrava();
  ForaDaTrava(const ForaDaTrava&) = delete;
  ForaDaTrava& operator=(const ForaDaTrava&) = delete;

 private:
  std::mutex* liberada_ = nullptr;
};

class EsperaForaDaTrava {
 public:
  // Lets go of the current thread's lock, when it holds one taken by TravaLiberadaNasEsperas.
  EsperaForaDaTrava() = default;
  // Takes that lock again.
  ~EsperaForaDaTrava() = default;
  EsperaForaDaTrava(const EsperaForaDaTrava&) = delete;
  EsperaForaDaTrava& operator=(const EsperaForaDaTrava&) = delete;

 private:
  EsperaMarcada espera_;  // made before the lock is let go of, ended after it is taken again
  ForaDaTrava fora_;
};
