#include "data/banco/prazos_banco.h"

#include <firebird/Interface.h>
#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <condition_variable>
#include <list>
#include <mutex>
#include <thread>

using namespace Firebird;
using Relogio = std::chrono::steady_clock;

namespace {

std::mutex mutexPrazos;
PrazosBanco prazosAtuais;  // guarded by mutexPrazos

// The client connects with a blocking connect(), which the system gives up only after its own SYN
// retries (about two minutes). A signal whose handler does nothing, installed without SA_RESTART
// and sent to the opening thread alone, makes that connect() fail at once (EINTR), and the open
// fails with the client's "Unable to complete network request to host". The client's other waits
// go on after such a signal: the wait for the server's first answer starts again with the whole
// connect time-out. So the signal comes a second after that time-out would have ended such a wait
// begun with the open, and again only at that interval.
int SinalAbertura() { return SIGRTMIN + 2; }

std::chrono::milliseconds IntervaloSinalAbertura() { return PrazosAtuais().Abertura + std::chrono::seconds(1); }

void NadaFazer(int) {}

void InstalarSinalAbertura() {
  static std::once_flag instalado;
  std::call_once(instalado, [] {
    struct sigaction acao {};
    acao.sa_handler = NadaFazer;
    sigemptyset(&acao.sa_mask);
    acao.sa_flags = 0;
    ::sigaction(SinalAbertura(), &acao, nullptr);
  });
}

// Errors are not wanted here: "nothing to cancel" when the call has just ended, a connection
// already cut.
void CancelarOperacao(IAttachment* anexo, int modo) {
  IStatus* status = fb_get_master_interface()->getStatus();
  CheckStatusWrapper envoltorio(status);
  anexo->cancelOperation(&envoltorio, modo);
  status->dispose();
}

}  // namespace

struct EsperaBanco {
  enum class Fase { Correndo, Cancelada, Cortada };
  IAttachment* anexo = nullptr;  // a call in progress on it; none: an open on `thread`
  pthread_t thread{};
  Relogio::time_point prazo;
  Fase fase = Fase::Correndo;
};

namespace {

class VigiaBanco {
 public:
  // Never destroyed: its thread runs until the process ends.
  static VigiaBanco& Instancia() {
    static VigiaBanco* vigia = new VigiaBanco;
    return *vigia;
  }

  void Acrescentar(EsperaBanco* espera) {
    std::lock_guard trava(mutex_);
    if (!iniciada_) {
      std::thread([this] { Rodar(); }).detach();
      iniciada_ = true;
    }
    esperas_.push_back(espera);
    mudou_.notify_one();
  }

  // After this the watcher no longer touches the wait; answers how far it went.
  EsperaBanco::Fase Retirar(EsperaBanco* espera) {
    std::lock_guard trava(mutex_);
    esperas_.remove(espera);
    return espera->fase;
  }

 private:
  // The cancels are sent under the lock, so that a call's end (Retirar) waits for a cancel in
  // flight and the cancel never reaches the connection's next call. Sending one takes no time: the
  // request is a few bytes on the connection's socket, and cutting it is a local shutdown.
  void Rodar() {
    std::unique_lock trava(mutex_);
    for (;;) {
      const Relogio::time_point agora = Relogio::now();
      Relogio::time_point proximo = Relogio::time_point::max();
      for (EsperaBanco* espera : esperas_) {
        if (espera->prazo <= agora) Vencer(*espera, agora);
        proximo = std::min(proximo, espera->prazo);
      }
      if (proximo == Relogio::time_point::max())
        mudou_.wait(trava);
      else
        mudou_.wait_until(trava, proximo);
    }
  }

  static void Vencer(EsperaBanco& espera, Relogio::time_point agora) {
    const PrazosBanco prazos = PrazosAtuais();
    if (!espera.anexo) {
      ::pthread_kill(espera.thread, SinalAbertura());
      espera.prazo = agora + IntervaloSinalAbertura();
      return;
    }
    if (espera.fase == EsperaBanco::Fase::Correndo) {
      CancelarOperacao(espera.anexo, fb_cancel_raise);
      espera.fase = EsperaBanco::Fase::Cancelada;
      espera.prazo = agora + prazos.Carencia;
      return;
    }
    CancelarOperacao(espera.anexo, fb_cancel_abort);
    espera.fase = EsperaBanco::Fase::Cortada;
    espera.prazo = Relogio::time_point::max();
  }

  std::mutex mutex_;
  std::condition_variable mudou_;
  std::list<EsperaBanco*> esperas_;
  bool iniciada_ = false;
};

}  // namespace

PrazosBanco PrazosAtuais() {
  std::lock_guard trava(mutexPrazos);
  return prazosAtuais;
}

void DefinirPrazos(const PrazosBanco& prazos) {
  std::lock_guard trava(mutexPrazos);
  prazosAtuais = prazos;
}

int SegundosAbertura() {
  const auto segundos = std::chrono::ceil<std::chrono::seconds>(PrazosAtuais().Abertura).count();
  return static_cast<int>(std::max<decltype(segundos)>(segundos, 1));
}

ChamadaComPrazo::ChamadaComPrazo(IAttachment* anexo) {
  if (!anexo) return;
  espera_ = std::make_unique<EsperaBanco>();
  espera_->anexo = anexo;
  espera_->prazo = Relogio::now() + PrazosAtuais().Chamada;
  VigiaBanco::Instancia().Acrescentar(espera_.get());
}

ChamadaComPrazo::~ChamadaComPrazo() {
  if (!espera_) return;
  // A cancel the server took after the call had ended would fail the connection's next call:
  // switching the cancels off and on again clears it.
  if (VigiaBanco::Instancia().Retirar(espera_.get()) == EsperaBanco::Fase::Cancelada) {
    CancelarOperacao(espera_->anexo, fb_cancel_disable);
    CancelarOperacao(espera_->anexo, fb_cancel_enable);
  }
}

AberturaComPrazo::AberturaComPrazo() : espera_(std::make_unique<EsperaBanco>()) {
  InstalarSinalAbertura();
  espera_->thread = ::pthread_self();
  espera_->prazo = Relogio::now() + IntervaloSinalAbertura();
  VigiaBanco::Instancia().Acrescentar(espera_.get());
}

AberturaComPrazo::~AberturaComPrazo() { VigiaBanco::Instancia().Retirar(espera_.get()); }
