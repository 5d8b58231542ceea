#include "printing/impressoras/portas_sem_resposta.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using Estado = TPortasSemResposta::Estado;
using std::chrono::seconds;

class PortasSemRespostaTeste : public ::testing::Test {
 protected:
  void SetUp() override {
    portas.DefinirRelogio([this] { return agora; });
  }
  TPortasSemResposta portas;
  TPortasSemResposta::Relogio::time_point agora{};
};

// A port's tries follow its own pace: 5 s after its first failure, then twice the last pause, up to
// 60 s. Each failure after the first is not a first failure again; the port that answers is
// forgotten, and its next failure is a first one.
TEST_F(PortasSemRespostaTeste, APortIsTriedAgainAfterPausesThatDoubleUpToAMinute) {
  const QString porta = QStringLiteral("/dev/usb/lp0");
  EXPECT_EQ(portas.EstadoDa(porta), Estado::Livre);
  EXPECT_TRUE(portas.Falhou(porta));
  for (const int pausa : {5, 10, 20, 40, 60, 60}) {
    SCOPED_TRACE(pausa);
    agora += seconds(pausa - 1);
    EXPECT_EQ(portas.EstadoDa(porta), Estado::Aguardando);
    agora += seconds(1);
    EXPECT_EQ(portas.EstadoDa(porta), Estado::Devida);
    EXPECT_FALSE(portas.Falhou(porta));
  }
  EXPECT_TRUE(portas.Respondeu(porta));
  EXPECT_EQ(portas.EstadoDa(porta), Estado::Livre);
  EXPECT_FALSE(portas.Respondeu(porta));
  EXPECT_TRUE(portas.Falhou(porta));
  agora += seconds(5);
  EXPECT_EQ(portas.EstadoDa(porta), Estado::Devida);
}

// Each port waits on its own; the list names the waiting ports in the order they failed, with the
// time of their first failure, and is read from other threads while the print thread notes ports.
TEST_F(PortasSemRespostaTeste, ThePortsThatWaitAreListedWithTheTimeOfTheirFirstFailure) {
  const QDateTime antes = QDateTime::currentDateTime();
  portas.Falhou(QStringLiteral("cozinha"));
  portas.Falhou(QStringLiteral("bar"));
  portas.Falhou(QStringLiteral("cozinha"));
  EXPECT_EQ(portas.EstadoDa(QStringLiteral("expedicao")), Estado::Livre);
  auto lista = portas.Aguardando();
  ASSERT_EQ(lista.size(), 2u);
  EXPECT_EQ(lista[0].Porta, "cozinha");
  EXPECT_EQ(lista[1].Porta, "bar");
  EXPECT_GE(lista[0].Desde, antes);
  EXPECT_LE(lista[0].Desde, QDateTime::currentDateTime());

  std::thread leitor([this] {
    for (int i = 0; i < 1000; ++i) portas.Aguardando();
  });
  for (int i = 0; i < 1000; ++i) {
    portas.Falhou(QString::number(i % 7));
    if (i % 3 == 0) portas.Respondeu(QString::number(i % 7));
  }
  leitor.join();
  portas.Respondeu(QStringLiteral("cozinha"));
  lista = portas.Aguardando();
  ASSERT_FALSE(lista.empty());
  EXPECT_EQ(lista[0].Porta, "bar");
}

}  // namespace
