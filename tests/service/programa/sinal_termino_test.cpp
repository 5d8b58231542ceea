/*
 * Raises each stop signal at the test process itself and checks that the callback runs only once
 * events are processed, never inside the handler.
 */
#include "service/programa/sinal_termino.h"

#include <gtest/gtest.h>

#include <signal.h>

#include "support/aplicacao_qt.h"

namespace {

TEST(SinalTerminoTeste, EachStopSignalAsksForTheStopOnTheMainThread) {
  AplicacaoQt();
  int pedidos = 0;
  {
    SinalTermino sinal([&] { ++pedidos; });
    for (int s : {SIGTERM, SIGINT, SIGHUP}) {
      const int antes = pedidos;
      ASSERT_EQ(::raise(s), 0);
      EXPECT_EQ(pedidos, antes) << "acted inside the signal handler";
      EXPECT_TRUE(ProcessarEventosAte([&] { return pedidos == antes + 1; })) << "signal " << s;
    }
  }
  // The closed block has destroyed SinalTermino, after which SIGTERM is expected to have its
  // default action again.
  struct sigaction atual {};
  ::sigaction(SIGTERM, nullptr, &atual);
  EXPECT_EQ(atual.sa_handler, SIG_DFL);
}

}  // namespace
