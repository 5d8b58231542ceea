#include "platform/espera_sem_trava.h"

namespace {

// The lock the current thread holds through TravaLiberadaNasEsperas and has not let go of; none
// while a marked wait runs.
thread_local std::mutex* travaDaThread = nullptr;

}  // namespace

TravaLiberadaNasEsperas::TravaLiberadaNasEsperas(std::mutex& trava) : trava_(trava), anterior_(travaDaThread) {
  trava_.lock();
  travaDaThread = &trava_;
}

TravaLiberadaNasEsperas::~TravaLiberadaNasEsperas() {
  travaDaThread = anterior_;
  trava_.unlock();
}

ForaDaTrava::ForaDaTrava() : liberada_(travaDaThread) {
  if (!liberada_) return;
  travaDaThread = nullptr;
  liberada_->unlock();
}

ForaDaTrava::~ForaDaTrava() {
  if (!liberada_) return;
  liberada_->lock();
  travaDaThread = liberada_;
}
