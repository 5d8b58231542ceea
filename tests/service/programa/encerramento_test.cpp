/*
 * Tests the program's stop sequence, whose steps are registered by kind: a guard, data modules,
 * the transaction pool and the main window. Executar runs them in reverse of the order the entry
 * creates them, and only once; leaving the scope runs the steps set so far. A step that throws
 * does not stop the rest.
 */
#include "service/programa/encerramento.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Steps given in the order the entry creates its objects: guard, data modules, main window.
struct Passos {
  explicit Passos(EncerramentoPrograma& e) {
    e.DefinirGuarda([this] { feitos.push_back("guarda"); });
    e.AdicionarModuloDados([this] { feitos.push_back("log cloud"); });
    e.AdicionarModuloDados([this] { feitos.push_back("MD"); });
    e.AdicionarModuloDados([this] { feitos.push_back("mesa"); });
    e.DefinirPoolTransacoes([this] { feitos.push_back("pool"); });
    e.DefinirJanelaPrincipal([this] { feitos.push_back("janela"); });
  }
  std::vector<std::string> feitos;
};

// The registration order in reverse; the three data modules also run last-added first.
const std::vector<std::string> kOrdem = {"janela", "pool", "mesa", "MD", "log cloud", "guarda"};

TEST(EncerramentoProgramaTeste, StopsInItsOrderOnceWhateverAskedFirst) {
  std::vector<std::string> feitos;
  {
    EncerramentoPrograma encerramento;
    Passos passos(encerramento);
    encerramento.Executar();
    // The second call adds nothing: the check below still expects each step once.
    encerramento.Executar();
    EXPECT_EQ(passos.feitos, kOrdem);
    feitos = passos.feitos;
  }
  EXPECT_EQ(feitos, kOrdem);
}

TEST(EncerramentoProgramaTeste, LeavingTheScopeRunsTheStop) {
  std::vector<std::string> feitos;
  {
    EncerramentoPrograma encerramento;
    encerramento.DefinirGuarda([&] { feitos.push_back("guarda"); });
    encerramento.AdicionarModuloDados([&] { feitos.push_back("MD"); });
    // The start failed before the main window existed.
  }
  EXPECT_EQ(feitos, (std::vector<std::string>{"MD", "guarda"}));
}

TEST(EncerramentoProgramaTeste, AFailingStepDoesNotKeepTheOthersFromRunning) {
  EncerramentoPrograma encerramento;
  Passos passos(encerramento);
  // Replaces the pool step; Executar must keep the exception in, since the test goes on to compare
  // the order.
  encerramento.DefinirPoolTransacoes([&] {
    passos.feitos.push_back("pool");
    throw std::runtime_error("commit falhou");
  });
  encerramento.Executar();
  EXPECT_EQ(passos.feitos, kOrdem);
}

}  // namespace
