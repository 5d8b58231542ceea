/*
 * Tests the per-request memory. While a TMemoriaRequisicao is alive, the first answer for a key is
 * kept, and later calls with that key return it without asking; with no request alive, every call
 * asks. Requests nest: the innermost one is current and starts empty, and the outer one comes back
 * with its answers when the inner one ends. A lookup that throws leaves nothing kept.
 */
#include "printing/memoria_requisicao.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Each real lookup increments the counter, so the returned number shows whether a lookup ran or a
// kept answer came back.
int Perguntar(int& perguntas, const QString& chave) {
  return UmaVezPorRequisicao(chave, [&perguntas] { return ++perguntas; });
}

TEST(MemoriaRequisicao, EachKeyIsAskedOncePerRequestAndAlwaysOutsideOne) {
  int perguntas = 0;
  EXPECT_EQ(Perguntar(perguntas, "A"), 1);
  EXPECT_EQ(Perguntar(perguntas, "A"), 2);  // no request: every call asks
  {
    const TMemoriaRequisicao requisicao;
    EXPECT_EQ(Perguntar(perguntas, "A"), 3);
    EXPECT_EQ(Perguntar(perguntas, "A"), 3);
    EXPECT_EQ(Perguntar(perguntas, "B"), 4);
    EXPECT_EQ(Perguntar(perguntas, "A"), 3);
  }
  {
    const TMemoriaRequisicao seguinte;  // the next request asks again
    EXPECT_EQ(Perguntar(perguntas, "A"), 5);
  }
  EXPECT_EQ(Perguntar(perguntas, "A"), 6);
}

TEST(MemoriaRequisicao, ALookUpThatRaisesKeepsNothing) {
  const TMemoriaRequisicao requisicao;
  int perguntas = 0;
  EXPECT_THROW(UmaVezPorRequisicao(QStringLiteral("A"), []() -> int { throw std::runtime_error("fora do ar"); }),
               std::runtime_error);
  EXPECT_EQ(Perguntar(perguntas, "A"), 1);
  // The second call returns the kept 1, so the failed lookup before it left no entry.
  EXPECT_EQ(Perguntar(perguntas, "A"), 1);
}

TEST(MemoriaRequisicao, AnInnerScopeIsItsOwnAndTheOuterOneComesBack) {
  int perguntas = 0;
  const TMemoriaRequisicao externa;
  EXPECT_EQ(Perguntar(perguntas, "A"), 1);
  {
    const TMemoriaRequisicao interna;
    EXPECT_EQ(Perguntar(perguntas, "A"), 2);
    EXPECT_EQ(TMemoriaRequisicao::Atual(), &interna);
  }
  EXPECT_EQ(TMemoriaRequisicao::Atual(), &externa);
  // The outer request's answer 1 is still there after the inner one ends.
  EXPECT_EQ(Perguntar(perguntas, "A"), 1);
}

}  // namespace
