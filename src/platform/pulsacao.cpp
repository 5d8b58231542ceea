#include "platform/pulsacao.h"

namespace {

thread_local Pulsacao* pulsacaoDaThread = nullptr;
thread_local int esperasDaThread = 0;  // marked waits of the current thread in progress

}  // namespace

Pulsacao::Pulsacao() : batida_(Relogio::now().time_since_epoch().count()) {}

void Pulsacao::Bater() { batida_.store(Relogio::now().time_since_epoch().count()); }

bool Pulsacao::Viva(Relogio::duration limite, Relogio::time_point agora) const {
  if (esperas_.load() > 0) return true;
  const Relogio::time_point batida{Relogio::duration(batida_.load())};
  return agora - batida <= limite;
}

Pulsacao* Pulsacao::DaThread() { return pulsacaoDaThread; }

void Pulsacao::DefinirDaThread(Pulsacao* pulsacao) { pulsacaoDaThread = pulsacao; }

EsperaMarcada::EsperaMarcada() : pulsacao_(pulsacaoDaThread) {
  ++esperasDaThread;
  if (!pulsacao_) return;
  pulsacao_->Bater();
  pulsacao_->esperas_.fetch_add(1);
}

EsperaMarcada::~EsperaMarcada() {
  --esperasDaThread;
  if (!pulsacao_) return;
  // The beat comes first: a watcher that sees the wait over sees a fresh beat.
  pulsacao_->Bater();
  pulsacao_->esperas_.fetch_sub(1);
}

bool EsperaMarcada::NaThread() { return esperasDaThread > 0; }
