/*
 * Keeps, in a thread_local pointer, the mutex the thread holds through TravaLiberadaNasEsperas.
 * ForaDaTrava clears that pointer and unlocks the mutex for a stretch, then locks it again and
 * restores the pointer. ExigirTrava compares that pointer with the mutex it is given, and checks
 * EsperaMarcada, in checking builds only.
 */
#include "platform/espera_sem_trava.h"

#include <cstdio>
#include <cstdlib>

namespace {

// The lock the current thread holds through TravaLiberadaNasEsperas and has not let go of; none
// while a marked wait runs.
thread_local std::mutex* travaDaThread = nullptr;

#ifdef QUORIN_VERIFICAR_TRAVA
[[noreturn]] void Interromper(const char* chamada, const char* falta) {
  std::fprintf(stderr, "%s %s\n", chamada, falta);
  std::fflush(stderr);
  std::abort();
}
#endif

}  // namespace

// anterior_ keeps a lock of another mutex held further out, so it becomes current again when this
// object goes.
TravaLiberadaNasEsperas::TravaLiberadaNasEsperas(std::mutex& trava) : trava_(trava), anterior_(travaDaThread) {
#ifdef QUORIN_VERIFICAR_TRAVA
  if (travaDaThread == &trava_) Interromper("TravaLiberadaNasEsperas", "took the lock its thread already holds");
#endif
  trava_.lock();
  travaDaThread = &trava_;
}

TravaLiberadaNasEsperas::~TravaLiberadaNasEsperas() {
  // The pointer is restored before unlocking, so no moment passes where it names a mutex the
  // thread no longer holds.
  travaDaThread = anterior_;
  trava_.unlock();
}

ForaDaTrava::ForaDaTrava() : liberada_(travaDaThread) {
  if (!liberada_) return;
  // The pointer is cleared before the unlock, so ExigirTrava fails for code run while the lock is
  // let go.
  travaDaThread = nullptr;
  liberada_->unlock();
}

ForaDaTrava::~ForaDaTrava() {
  if (!liberada_) return;
  // The mutex is locked again before the pointer names it once more.
  liberada_->lock();
  travaDaThread = liberada_;
}

void ExigirTrava(const std::mutex& trava, const char* chamada) {
#ifdef QUORIN_VERIFICAR_TRAVA
  if (travaDaThread != &trava) Interromper(chamada, "called without the lock that guards it");
  if (EsperaMarcada::NaThread()) Interromper(chamada, "called inside a marked wait");
#else
  (void)trava;
  (void)chamada;
#endif
}
