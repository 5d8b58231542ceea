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
//
// Every holder of such a lock takes it this one way, also a thread that never waits under it, so
// that the lock's users can ask whether the current thread holds it (ExigirTrava). The builds that
// check the lock rule (the test builds, compiled with QUORIN_VERIFICAR_TRAVA) end the program on a
// slip: a use of what the lock guards without it, or inside a marked wait, and a thread that takes
// the lock it already holds (which would never return).
#include <mutex>

#include "platform/pulsacao.h"

class TravaLiberadaNasEsperas {
 public:
  // Takes the lock (waiting for it) for the current thread, which does not hold it already.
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

// In the builds that check the lock rule: ends the program, with a line on standard error naming
// `chamada`, unless the current thread holds `trava` through TravaLiberadaNasEsperas (not let go of
// for a wait) and is not inside a marked wait (EsperaMarcada). Elsewhere it does nothing.
void ExigirTrava(const std::mutex& trava, const char* chamada);

// The lock that guards an object, for ExigirTrava on the object's writes; none (no check) until it
// is set.
class TravaExigida {
 public:
  void Definir(const std::mutex& trava) { trava_ = &trava; }
  void Exigir(const char* chamada) const {
    if (trava_) ExigirTrava(*trava_, chamada);
  }

 private:
  const std::mutex* trava_ = nullptr;
};
