/*
 * Tests AvisarEstadoServico against a local receiver whose socket path the fixture puts in
 * NOTIFY_SOCKET before each test and removes after it. The tests check that a status text with a
 * line break arrives as one STATUS= line, that a receiver that stops reading makes the send fail
 * at once instead of blocking, and that with no NOTIFY_SOCKET set the call still reports success.
 */
#include "platform/avisos_servico.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "support/arquivos_teste.h"
#include "support/avisos_servico_teste.h"
#include "support/limite_teste.h"

namespace {

class EstadoServico : public ::testing::Test {
 protected:
  void SetUp() override { qputenv("NOTIFY_SOCKET", receptor.Caminho().toUtf8()); }
  void TearDown() override { qunsetenv("NOTIFY_SOCKET"); }

  PastaDeTeste pasta;
  ReceptorAvisos receptor{pasta.Caminho("aviso.sock")};
};

TEST_F(EstadoServico, TheStatusLineReachesTheManagerOnOneLine) {
  // The line break turns into a space, so "COZINHA\n(cozinha.txt)" arrives as "COZINHA
  // (cozinha.txt)".
  EXPECT_TRUE(AvisarEstadoServico(QString::fromUtf8("Impressão aguardando: COZINHA\n(cozinha.txt)")));
  EXPECT_EQ(receptor.Esperar(QString::fromUtf8("STATUS=Impressão aguardando: COZINHA (cozinha.txt)")), 0)
      << receptor.Recebidos().join("\n").toStdString();
}

// A manager whose queue is full does not hold the sender: the notice is refused at once, and sent
// again once the manager has read its queue.
TEST_F(EstadoServico, AManagerThatCannotTakeTheLineDoesNotHoldTheSender) {
  // Filling runs on its own thread so that a send that blocks shows up as wait_for timing out
  // rather than hanging the test.
  auto encher = std::async(std::launch::async, [] {
    int enviados = 0;
    while (enviados < 100000 && AvisarEstadoServico(QStringLiteral("x"))) ++enviados;
    return enviados;
  });
  ASSERT_EQ(encher.wait_for(std::chrono::milliseconds(kLimiteTravamentoMs)), std::future_status::ready)
      << "the sender waited for the manager";
  const int enviados = encher.get();
  EXPECT_LT(enviados, 100000) << "the queue never filled";
  // Every send that returned true reached the receiver; the first refused one is not counted.
  EXPECT_EQ(receptor.Recebidos().size(), enviados);
  EXPECT_TRUE(AvisarEstadoServico(QStringLiteral("y")));
  EXPECT_EQ(receptor.Esperar("STATUS=y", enviados), enviados);
}

TEST(EstadoServicoSemGerente, WithoutAManagerThereIsNothingToSend) {
  qunsetenv("NOTIFY_SOCKET");
  EXPECT_TRUE(AvisarEstadoServico(QStringLiteral("Nenhuma")));
}

}  // namespace
