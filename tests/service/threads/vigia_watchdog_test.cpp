// The service manager's watchdog, fed from the main loop while the watched worker threads come
// round: a notify socket of the test's own stands for the manager.
#include "service/threads/vigia_watchdog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <thread>

#include "service/threads/threads_servico.h"
#include "support/aplicacao_qt.h"
#include "support/arquivos_teste.h"
#include "support/avisos_servico_teste.h"

namespace {

using namespace std::chrono_literals;

// A worker whose pass stays stuck while `travar` is set (outside any marked wait, as in a
// deadlock), or that spends its whole life in one marked wait (a printer's tries), or that is not
// watched and never comes round. Each ends when told to stop.
class ThreadVigiada final : public TThread {
 public:
  enum class Jeito { Volta, EmEspera, NaoVigiada };
  explicit ThreadVigiada(Jeito jeito) : jeito_(jeito) {}
  ~ThreadVigiada() override {
    Terminate();
    WaitFor();
  }
  bool Vigiada() const override { return jeito_ != Jeito::NaoVigiada; }

  std::atomic<bool> travar{false};
  std::atomic<bool> travada{false};

 protected:
  void Execute() override {
    if (jeito_ == Jeito::Volta) {
      RepetirAteTerminar(1, [this] {
        while (travar && !Terminated()) {
          travada = true;
          std::this_thread::sleep_for(1ms);
        }
      });
      return;
    }
    std::optional<EsperaMarcada> espera;
    if (jeito_ == Jeito::EmEspera) espera.emplace();
    while (!Terminated()) std::this_thread::sleep_for(1ms);
  }

 private:
  const Jeito jeito_;
};

class Watchdog : public ::testing::Test {
 protected:
  void SetUp() override {
    AplicacaoQt();
    qputenv("NOTIFY_SOCKET", receptor.Caminho().toUtf8());
  }
  void TearDown() override { qunsetenv("NOTIFY_SOCKET"); }

  qsizetype Alimentacoes() { return receptor.Recebidos().count(QStringLiteral("WATCHDOG=1")); }

  PastaDeTeste pasta;
  ReceptorAvisos receptor{pasta.Caminho("notify")};
};

TEST_F(Watchdog, FedWhileEachWatchedThreadComesRoundAndNoLongerOnceOneIsStuck) {
  ThreadVigiada* presa = nullptr;
  std::vector<ThreadsServico::Fabrica> fabricas{
      [&](const QString&) -> std::unique_ptr<TThread> {
        auto t = std::make_unique<ThreadVigiada>(ThreadVigiada::Jeito::Volta);
        presa = t.get();
        return t;
      },
      [&](const QString&) -> std::unique_ptr<TThread> {
        return std::make_unique<ThreadVigiada>(ThreadVigiada::Jeito::EmEspera);
      },
      [](const QString&) -> std::unique_ptr<TThread> {
        return std::make_unique<ThreadVigiada>(ThreadVigiada::Jeito::NaoVigiada);
      },
  };
  ThreadsServico threads(std::move(fabricas));
  threads.Iniciar(QString());
  VigiaWatchdog vigia(1s, [&](Pulsacao::Relogio::duration limite) { return threads.Vivas(limite); });
  std::vector<bool> verificacoes;
  vigia.AoVerificar = [&](bool alimentado) { verificacoes.push_back(alimentado); };
  vigia.Iniciar();

  // A thread in its bounded wait and one nobody watches, both never coming round, keep nothing
  // from the feeding.
  ASSERT_TRUE(ProcessarEventosAte([&] { return Alimentacoes() >= 3; })) << receptor.Recebidos().join(' ').toStdString();

  presa->travar = true;
  ASSERT_TRUE(ProcessarEventosAte([&] { return presa->travada.load(); }));
  // From the first check that finds it stuck on, none feeds.
  ASSERT_TRUE(ProcessarEventosAte([&] { return !verificacoes.empty() && !verificacoes.back(); }))
      << "still fed with a thread stuck";
  const qsizetype antes = Alimentacoes();
  const size_t depois = verificacoes.size() + 3;
  ASSERT_TRUE(ProcessarEventosAte([&] { return verificacoes.size() >= depois; }));
  EXPECT_EQ(Alimentacoes(), antes);
  EXPECT_EQ(std::count(verificacoes.end() - 3, verificacoes.end(), true), 0);

  // Once it comes round again, the feeding goes on.
  presa->travar = false;
  EXPECT_TRUE(ProcessarEventosAte([&] { return Alimentacoes() > antes; }));
}

TEST_F(Watchdog, DoesNothingWithoutAWatchdogTime) {
  VigiaWatchdog vigia(0us, [](Pulsacao::Relogio::duration) { return true; });
  int verificacoes = 0;
  vigia.AoVerificar = [&](bool) { ++verificacoes; };
  vigia.Iniciar();
  QCoreApplication::processEvents();
  EXPECT_EQ(verificacoes, 0);
  EXPECT_TRUE(receptor.Recebidos().isEmpty());
}

}  // namespace
