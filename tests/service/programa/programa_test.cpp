/*
 * Drives ProgramaPrincipal through its life in a throw-away folder. Criar makes the window and the
 * globals MD, mdCartao, mdCliente, mdDelivery and mdMesa, Executar runs the event loop, and
 * Encerrar clears each of them again. The tests call these in that order and judge each run by the
 * main log's messages and the dialogs DialogosGravados records. A program that ends before its
 * loop, whether asked to or because its start fails, still writes its start and stop lines.
 */
#include "service/programa/programa.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTimer>

#include "data/funcoes/funcoes_log.h"
#include "data/modulo/md.h"
#include "data/modulo/md_cartao.h"
#include "data/modulo/md_cliente.h"
#include "data/modulo/md_delivery.h"
#include "data/modulo/md_mesa.h"
#include "service/programa/principal.h"
#include "support/aplicacao_qt.h"
#include "support/arquivos_teste.h"
#include "support/dialogos_gravados.h"

namespace {

class ProgramaTeste : public ::testing::Test {
 protected:
  // The terminal number "A1" is no number: the start ends before the marker (so it never ends
  // other copies of the program on this machine) and the program runs on without a database.
  void SetUp() override {
    AplicacaoQt();
    QDir().mkpath(pasta.Raiz() + "/c/quorinwin/Arquivos");
    GravarArquivo(pasta.Caminho("programa/Quorin.Ini"), "[Configuracoes]\r\nServidor=\r\nLojaPadrao=1\r\n");
    DefinirNumPdv("A1");
  }
  // Clears the log folder the program set, so later log writes in this process do not go into this
  // test's folder.
  void TearDown() override { DefinirPastaLog(QString()); }
  void DefinirNumPdv(const QByteArray& valor) {
    GravarArquivo(pasta.Raiz() + "/c/QuorinWin/PDVQuorin/PDVQuorin.INI", "[Configuracoes]\r\nNumPDV=" + valor + "\r\n");
  }
  void Preparar(ProgramaPrincipal& programa) {
    // Points the data module at the test folder, so Quorin.Ini is read from there and the log
    // lands where LinhasDoLog reads it.
    programa.PrepararModuloDados = [this](TMD& md) { md.PastaDoPrograma = pasta.Caminho("programa"); };
  }
  QStringList LinhasDoLog() const {
    QStringList linhas;
    // Drops each line's first 20 characters and any blank line, so tests compare the messages
    // alone.
    for (const QByteArray& linha : LerArquivo(pasta.Caminho("programa/Log/GerenciadorQuorinMobile.LOG")).split('\n')) {
      if (!linha.trimmed().isEmpty()) linhas << QString::fromLatin1(linha.mid(20).trimmed());
    }
    return linhas;
  }

  // The name carries this process's id, so test runs at the same time on one machine use different
  // names; Guarda()->Primeira() shows this run holds it first.
  const QString nome = QStringLiteral("/GerenciadorQuorinImpressao.teste.programa.%1").arg(QCoreApplication::applicationPid());
  PastaDeTeste pasta;
  DialogosGravados dialogos;
};

TEST_F(ProgramaTeste, CloseAnsweredNoThenYesEndsTheLoopAndStopsInOrder) {
  ProgramaPrincipal programa(nome);
  Preparar(programa);
  programa.Criar();
  ASSERT_NE(programa.Janela(), nullptr);
  ASSERT_NE(MD, nullptr);
  EXPECT_NE(mdCartao, nullptr);
  EXPECT_NE(mdCliente, nullptr);
  EXPECT_NE(mdDelivery, nullptr);
  EXPECT_NE(mdMesa, nullptr);
  EXPECT_EQ(frmPrincipal, programa.Janela());
  EXPECT_TRUE(programa.Guarda()->Primeira());

  // The first close question is answered no and the second yes, in the order they are asked.
  dialogos.Responder(RespostaDialogo::Nao);
  dialogos.Responder(RespostaDialogo::Sim);
  bool abertaDepoisDoNao = false;
  // Runs once Executar's loop has started: the first click, answered no, must leave the window
  // shown, and the second ends the loop.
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
  EXPECT_EQ(mdCartao, nullptr);
  EXPECT_EQ(mdCliente, nullptr);
  EXPECT_EQ(mdDelivery, nullptr);
  EXPECT_EQ(mdMesa, nullptr);
  EXPECT_EQ(programa.Guarda(), nullptr);
  EXPECT_EQ(LinhasDoLog(), QStringList({"Sistema Iniciado.", ">>> Iniciou o sistema", "<<< Finalizou o sistema",
                                         "Sistema Encerrado."}));
}

TEST_F(ProgramaTeste, AProgramAskedToEndWhileStartingNeverRunsItsLoop) {
  ProgramaPrincipal programa(nome);
  Preparar(programa);
  programa.Criar();
  // Asked to end before Executar, the loop never runs, the window never shows, and the log lacks
  // the closing "<<<" line.
  programa.PedirTermino();
  EXPECT_EQ(programa.Executar(), 0);
  EXPECT_FALSE(programa.Janela()->isVisible());
  programa.Encerrar();
  EXPECT_EQ(MD, nullptr);
  EXPECT_EQ(LinhasDoLog(), QStringList({"Sistema Iniciado.", ">>> Iniciou o sistema", "Sistema Encerrado."}));
}

TEST_F(ProgramaTeste, AStartThatEndsTheProgramMakesNoWindowAndStillStopsInOrder) {
  // Without the terminal INI file the start ends the program: no window, only the two outer log
  // lines, and a dialog naming the missing file.
  QFile::remove(pasta.Raiz() + "/c/QuorinWin/PDVQuorin/PDVQuorin.INI");
  {
    ProgramaPrincipal programa(nome);
    Preparar(programa);
    programa.Criar();
    EXPECT_TRUE(programa.TerminoPedido());
    EXPECT_EQ(programa.Janela(), nullptr);
    EXPECT_EQ(programa.Executar(), 0);
  }
  // No Encerrar is called; leaving the block destroys programa, and MD is null afterwards.
  EXPECT_EQ(MD, nullptr);
  EXPECT_EQ(LinhasDoLog(), QStringList({"Sistema Iniciado.", "Sistema Encerrado."}));
  const auto mostrados = dialogos.Mostrados();
  ASSERT_FALSE(mostrados.empty());
  EXPECT_TRUE(mostrados.back().Texto.startsWith("Arquivo C:\\QuorinWin\\PDVQuorin\\PDVQuorin.INI"));
}

}  // namespace
