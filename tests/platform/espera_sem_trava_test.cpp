/*
 * Tests the lock helpers. TravaLiberadaNasEsperas takes a mutex and records it as held by its
 * thread. EsperaForaDaTrava releases that mutex for the scope of a wait and takes it back when the
 * scope ends, even through an exception. ExigirTrava ends the program when guarded code runs
 * without that hold or inside a wait. Nested waits, locks taken by other means and other threads'
 * waits leave the mutex alone.
 */
#include "platform/espera_sem_trava.h"

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "platform/pulsacao.h"

namespace {

// Whether another thread can take the lock right now.
bool LivreParaOutraThread(std::mutex& trava) {
  // The probe runs on a fresh thread because try_lock on a std::mutex the calling thread already
  // owns is undefined. Joining before the result is read makes further synchronization
  // unnecessary.
  bool livre = false;
  std::thread([&] {
    livre = trava.try_lock();
    if (livre) trava.unlock();
  }).join();
  return livre;
}

TEST(EsperaForaDaTrava, LetsGoOfTheThreadsLockForTheWaitAndTakesItAgainOnEveryWayOut) {
  std::mutex trava;
  {
    TravaLiberadaNasEsperas tomada(trava);
    EXPECT_FALSE(LivreParaOutraThread(trava));
    {
      EsperaForaDaTrava fora;
      EXPECT_TRUE(LivreParaOutraThread(trava));
      {
        EsperaForaDaTrava dentro;  // already let go of: nothing more to do
        EXPECT_TRUE(LivreParaOutraThread(trava));
      }
      EXPECT_TRUE(LivreParaOutraThread(trava)) << "an inner wait took the lock again";
    }
    EXPECT_FALSE(LivreParaOutraThread(trava));
    try {
      EsperaForaDaTrava fora;
      throw std::runtime_error("porta");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(LivreParaOutraThread(trava)) << "not taken again after an exception";
  }
  // Leaving the scope of TravaLiberadaNasEsperas releases the mutex.
  EXPECT_TRUE(LivreParaOutraThread(trava));
}

TEST(EsperaForaDaTrava, LeavesALockTakenOtherwiseAlone) {
  std::mutex trava;
  // A std::lock_guard takes the mutex without recording it, so the wait has nothing of its own to
  // release.
  std::lock_guard<std::mutex> tomada(trava);
  {
    EsperaForaDaTrava fora;
    EXPECT_FALSE(LivreParaOutraThread(trava));
  }
  EXPECT_FALSE(LivreParaOutraThread(trava));
}

TEST(EsperaForaDaTrava, OnlyTheHoldersThreadLetsGo) {
  std::mutex trava;
  TravaLiberadaNasEsperas tomada(trava);
  bool livre = true;
  std::thread([&] {
    EsperaForaDaTrava fora;  // this thread holds no lock
    livre = trava.try_lock();
    if (livre) trava.unlock();
  }).join();
  // A wait on a thread that holds nothing must not release the mutex the main thread holds.
  EXPECT_FALSE(livre);
}

// The lock rule as the test builds check it: what a lock guards is used by the thread that holds
// it through TravaLiberadaNasEsperas, outside the thread's marked waits.
TEST(ExigirTrava, LetsTheHolderThroughOutsideItsWaits) {
  std::mutex trava;
  TravaLiberadaNasEsperas tomada(trava);
  ExigirTrava(trava, "Consulta");
  {
    EsperaForaDaTrava fora;
  }
  ExigirTrava(trava, "Consulta");  // taken again after the wait
  TravaExigida semTrava;           // an object no lock guards
  semTrava.Exigir("Consulta");
}

TEST(ExigirTravaDeathTest, EndsTheProgramOnASlipNamingTheCall) {
  // The threadsafe style re-runs the test binary for each death check, which suits cases that
  // start threads of their own.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string semTrava = "Consulta called without the lock that guards it";
  const struct {
    const char* caso;
    std::function<void(std::mutex&)> uso;
    std::string mensagem;
  } casos[] = {
      {"no lock", [](std::mutex& t) { ExigirTrava(t, "Consulta"); }, semTrava},
      {"taken another way",
       [](std::mutex& t) {
         std::lock_guard<std::mutex> tomada(t);
         ExigirTrava(t, "Consulta");
       },
       semTrava},
      {"another lock",
       [](std::mutex& t) {
         std::mutex outra;
         TravaLiberadaNasEsperas tomada(outra);
         ExigirTrava(t, "Consulta");
       },
       semTrava},
      {"held by another thread",
       [](std::mutex& t) {
         TravaLiberadaNasEsperas tomada(t);
         std::thread([&] { ExigirTrava(t, "Consulta"); }).join();
       },
       semTrava},
      {"let go of for a wait",
       [](std::mutex& t) {
         TravaLiberadaNasEsperas tomada(t);
         EsperaForaDaTrava fora;
         ExigirTrava(t, "Consulta");
       },
       semTrava},
      {"inside a marked wait that kept the lock",
       [](std::mutex& t) {
         TravaLiberadaNasEsperas tomada(t);
         EsperaMarcada espera;
         ExigirTrava(t, "Consulta");
       },
       "Consulta called inside a marked wait"},
      {"the lock taken twice",
       [](std::mutex& t) {
         TravaLiberadaNasEsperas tomada(t);
         TravaLiberadaNasEsperas outraVez(t);
       },
       "TravaLiberadaNasEsperas took the lock its thread already holds"},
      {"an object's lock",
       [](std::mutex& t) {
         TravaExigida exigida;
         exigida.Definir(t);
         exigida.Exigir("Consulta");
       },
       semTrava},
  };
  for (const auto& caso : casos) {
    std::mutex trava;
    // A fresh mutex per case keeps one case's lock state out of the next. The message is matched
    // as a regular expression against the dying child's error output.
    EXPECT_DEATH(caso.uso(trava), caso.mensagem) << caso.caso;
  }
}

}  // namespace
