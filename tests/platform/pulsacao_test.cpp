// The heartbeat of the worker threads: a beat is recent for its limit; a thread in a marked wait
// counts as beating however long it waits; a thread stuck outside one does not.
#include "platform/pulsacao.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>

#include "platform/espera_sem_trava.h"
#include "platform/thread.h"
#include "support/limite_teste.h"

namespace {

using namespace std::chrono_literals;
using Relogio = Pulsacao::Relogio;

// The current thread beats `pulsacao` while the object lives.
struct PulsacaoNestaThread {
  explicit PulsacaoNestaThread(Pulsacao& pulsacao) { Pulsacao::DefinirDaThread(&pulsacao); }
  ~PulsacaoNestaThread() { Pulsacao::DefinirDaThread(nullptr); }
};

bool EsperarAte(const std::function<bool()>& condicao) {
  const auto fim = Relogio::now() + std::chrono::milliseconds(kLimiteTravamentoMs);
  while (!condicao() && Relogio::now() < fim) std::this_thread::sleep_for(1ms);
  return condicao();
}

TEST(Pulsacao, ABeatIsRecentForItsLimitOnly) {
  Pulsacao pulsacao;
  pulsacao.Bater();
  const auto depois = Relogio::now();
  EXPECT_TRUE(pulsacao.Viva(1s, depois));
  EXPECT_TRUE(pulsacao.Viva(1s, depois + 999ms));
  EXPECT_FALSE(pulsacao.Viva(1s, depois + 1001ms));
  pulsacao.Bater();
  EXPECT_TRUE(pulsacao.Viva(1s, Relogio::now() + 999ms)) << "a new beat counts from its own time";
}

TEST(Pulsacao, AMarkedWaitCountsAsBeatingAllAlongAndBeatsAsItEnds) {
  Pulsacao pulsacao;
  PulsacaoNestaThread nestaThread(pulsacao);
  const auto muitoDepois = [] { return Relogio::now() + 1h; };
  {
    EsperaMarcada espera;
    EXPECT_TRUE(pulsacao.Viva(1s, muitoDepois()));
    {
      EsperaMarcada dentro;
    }
    EXPECT_TRUE(pulsacao.Viva(1s, muitoDepois())) << "an inner wait ended the outer one";
  }
  EXPECT_FALSE(pulsacao.Viva(1s, muitoDepois()));
  EXPECT_TRUE(pulsacao.Viva(1s, Relogio::now() + 999ms)) << "no beat as the wait ended";

  // The waits on the world outside that let go of the data lock are such waits.
  std::mutex trava;
  TravaLiberadaNasEsperas tomada(trava);
  {
    EsperaForaDaTrava fora;
    EXPECT_TRUE(pulsacao.Viva(1s, muitoDepois()));
  }
  EXPECT_FALSE(pulsacao.Viva(1s, muitoDepois()));
}

TEST(Pulsacao, AWaitOnAThreadWithoutAHeartbeatMarksNone) {
  Pulsacao outra;
  std::thread([] { EsperaMarcada espera; }).join();
  EXPECT_FALSE(outra.Viva(1s, Relogio::now() + 1h));
}

// A worker whose pass can be made to block outside any marked wait, as a deadlock would, or to
// pause for a long time, as an idle thread does.
class ThreadDeVoltas final : public TThread {
 public:
  ~ThreadDeVoltas() override {
    Soltar();
    Terminate();
    WaitFor();
  }
  void Soltar() {
    std::call_once(soltou_, [this] { solta_.set_value(); });
  }

  std::atomic<int> voltas{0};
  std::atomic<bool> travar{false};
  std::atomic<bool> travada{false};
  std::atomic<bool> pausarLongamente{false};

 protected:
  void Execute() override {
    const std::shared_future<void> solta = solta_.get_future().share();
    RepetirAteTerminar(1, [&] {
      ++voltas;
      if (travar) {
        travada = true;
        solta.wait();
        travada = false;
      }
      if (pausarLongamente) Pausar(kLimiteTravamentoMs * 10);
    });
  }

 private:
  std::promise<void> solta_;
  std::once_flag soltou_;
};

TEST(PulsacaoDaThread, AThreadStuckInAPassStopsBeatingAndOneThatPausesDoesNot) {
  ThreadDeVoltas thread;
  thread.Start();
  ASSERT_TRUE(EsperarAte([&] { return thread.voltas >= 3; }));
  EXPECT_TRUE(thread.Pulso().Viva(1s));

  thread.travar = true;
  ASSERT_TRUE(EsperarAte([&] { return thread.travada.load(); }));
  // Its last beat came before the pass that stuck.
  EXPECT_FALSE(thread.Pulso().Viva(1s, Relogio::now() + 2s)) << "a stuck pass counts as beating";

  thread.travar = false;
  thread.pausarLongamente = true;
  thread.Soltar();
  EXPECT_TRUE(EsperarAte([&] { return thread.Pulso().Viva(1s, Relogio::now() + 1h); }))
      << "a thread in its pause does not count as beating";
}

}  // namespace
