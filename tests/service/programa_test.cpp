/*
 * Drives ProgramaPrincipal through its whole life on the test's log folder: Criar sets up the
 * window and the globals, Executar runs the loop, and Encerrar clears them. Recorded dialog
 * answers stand in for the user's clicks, and the main log is read back to check that only the
 * start and end lines were written.
 */
#include "service/programa.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QTimer>

#include "data/funcoes_log.h"
#include "data/md.h"
#include "service/principal.h"
#include "support/aplicacao_qt.h"
#include "support/arquivos_teste.h"
#include "support/dialogos_gravados.h"

namespace {

class ProgramaTeste : public ::testing::Test {
 protected:
  void SetUp() override {
    AplicacaoQt();
    DefinirPastaLog(pasta.Caminho("Log/"));
    QDir().mkpath(pasta.Raiz() + "/c/quorinwin/Arquivos");
  }
  void TearDown() override { DefinirPastaLog(QString()); }
  QStringList LinhasDoLog() const {
    QStringList linhas;
    // Drops the first 20 bytes of each nonblank line so that only the message text is compared,
    // whatever the time of writing.
    for (const QByteArray& linha : LerArquivo(pasta.Caminho("Log/GerenciadorQuorinMobile.LOG")).split('\n')) {
      if (!linha.trimmed().isEmpty()) linhas << QString::fromLatin1(linha.mid(20).trimmed());
    }
    return linhas;
  }

  // The process id in the name keeps runs of this test in different processes from sharing it.
  const QString nome = QStringLiteral("/GerenciadorQuorinImpressao.teste.programa.%1").arg(QCoreApplication::applicationPid());
  PastaDeTeste pasta;
  DialogosGravados dialogos;
};

TEST_F(ProgramaTeste, CloseAnsweredNoThenYesEndsTheLoopAndStopsInOrder) {
  ProgramaPrincipal programa(nome);
  programa.Criar();
  ASSERT_NE(programa.Janela(), nullptr);
  ASSERT_NE(MD, nullptr);
  EXPECT_EQ(frmPrincipal, programa.Janela());
  EXPECT_TRUE(programa.Guarda()->Primeira());

  // Answers are used in the order queued: the first close is refused with No and the window stays
  // up, and the second is accepted with Yes and ends the loop.
  dialogos.Responder(RespostaDialogo::Nao);
  dialogos.Responder(RespostaDialogo::Sim);
  bool abertaDepoisDoNao = false;
  // A zero-delay shot fires only once Executar has entered its loop, so the clicks happen while
  // the program is running.
  QTimer::singleShot(0, [&] {
    programa.Janela()->btSair->click();
    abertaDepoisDoNao = programa.Janela()->isVisible();
    programa.Janela()->btSair->click();
  });
  EXPECT_EQ(programa.Executar(), 0);
  EXPECT_TRUE(abertaDepoisDoNao);
  programa.Encerrar();
  EXPECT_EQ(programa.Janela(), nullptr);
  EXPECT_EQ(frmPrincipal, nullptr);
  EXPECT_EQ(MD, nullptr);
  EXPECT_EQ(programa.Guarda(), nullptr);
  EXPECT_EQ(LinhasDoLog(), QStringList({">>> Iniciou o sistema", "<<< Finalizou o sistema"}));
}

TEST_F(ProgramaTeste, AProgramAskedToEndWhileStartingNeverRunsItsLoop) {
  ProgramaPrincipal programa(nome);
  programa.Criar();
  // Asked to end before Executar, the program returns 0 without showing the window; it logs only
  // the start line and never the finish line.
  programa.PedirTermino();
  EXPECT_EQ(programa.Executar(), 0);
  EXPECT_FALSE(programa.Janela()->isVisible());
  programa.Encerrar();
  EXPECT_EQ(MD, nullptr);
  EXPECT_EQ(LinhasDoLog(), QStringList{">>> Iniciou o sistema"});
}

}  // namespace
