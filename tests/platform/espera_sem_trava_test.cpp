#include "platform/espera_sem_trava.h"

#include <gtest/gtest.h>

#include <mutex>
#include <stdexcept>
#include <thread>

namespace {

// Whether another thread can take the lock right now.
bool LivreParaOutraThread(std::mutex& trava) {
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
  EXPECT_TRUE(LivreParaOutraThread(trava));
}

TEST(EsperaForaDaTrava, LeavesALockTakenOtherwiseAlone) {
  std::mutex trava;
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
  EXPECT_FALSE(livre);
}

}  // namespace
