/*
 * Tests the main window TfrmPrincipal. Covers its fixed texts and widgets, and how its creation
 * clears only the stale lock requests and replies from the request folder. Also covers the close
 * question and GravaLogMemo lines, which reach the text box only through the main thread's events
 * and keep each thread's order. The service threads come from ThreadsServico factories: the first
 * show starts them, and the window's destruction waits for them to end. The fixture points the
 * main log into the test folder, so LinhasDoLog reads what the window logged.
 */
#include "service/programa/principal.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <atomic>
#include <thread>

#include "data/funcoes/funcoes_log.h"
#include "platform/caminhos.h"
#include "support/aplicacao_qt.h"
#include "support/arquivos_teste.h"
#include "support/dialogos_gravados.h"

namespace {

// A window made in a fresh Windows root, with its main log in the test's folder and recorded boxes.
class JanelaPrincipalTeste : public ::testing::Test {
 protected:
  void SetUp() override {
    AplicacaoQt();
    DefinirPastaLog(pasta.Caminho("Log/"));
    QDir().mkpath(Requisicoes());
  }
  // Clears the log folder set in SetUp, so later code does not keep writing into this test's
  // folder.
  void TearDown() override { DefinirPastaLog(QString()); }

  QString Requisicoes() const { return pasta.Raiz() + "/c/quorinwin/Arquivos"; }
  QStringList LinhasDoLog() const {
    QStringList linhas;
    for (const QByteArray& linha : LerArquivo(pasta.Caminho("Log/GerenciadorQuorinMobile.LOG")).split('\n')) {
      // Drops the first 20 characters of each line, the part before the message, and keeps only
      // the message for comparison.
      if (!linha.trimmed().isEmpty()) linhas << QString::fromLatin1(linha.mid(20).trimmed());
    }
    return linhas;
  }

  PastaDeTeste pasta;
  DialogosGravados dialogos;
};

TEST_F(JanelaPrincipalTeste, ShowsTheTextsAndWidgetsOfTheWindow) {
  TfrmPrincipal janela;
  janela.show();
  EXPECT_EQ(janela.size(), QSize(882, 487));
  EXPECT_EQ(janela.windowTitle(), "Gerenciador QuorinMobile");
  EXPECT_EQ(janela.lblTitulo->text(), "Gerenciador QuorinMobile");
  EXPECT_EQ(janela.lblVersao->text(), QString::fromUtf8("Versão ") + QUORIN_VERSION);
  EXPECT_EQ(janela.lblPdvEspelhado->text(), "PDV Espelhado: 0");
  EXPECT_TRUE(janela.lblTitulo->font().bold());
  EXPECT_EQ(janela.lblLogErros->text(), "Log de Erros");
  EXPECT_TRUE(janela.mmLogErro->isReadOnly());
  EXPECT_EQ(janela.mmLogErro->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(janela.mmLogErro->toPlainText(), "");
  EXPECT_EQ(janela.btSair->text(), "  &Sair do Gerenciador");
  EXPECT_EQ(janela.btnConfigComandas->text(), QString::fromUtf8("&Atualizar Configurações"));
  EXPECT_EQ(janela.btnStopThread->text(), "Stop Thread Test");
  EXPECT_TRUE(janela.btSair->isVisible());
  EXPECT_FALSE(janela.btnStopThread->isVisible());
  EXPECT_EQ(janela.imgTopo->geometry(), QRect(0, 0, 882, 61));
  ASSERT_FALSE(janela.imgTopo->pixmap().isNull()) << "the banner picture was not decoded";
  EXPECT_EQ(janela.sPathArquivos, "C:\\quorinwin\\Arquivos\\");
}

TEST_F(JanelaPrincipalTeste, CreationDeletesStaleLockRequestsAndRepliesOnly) {
  // Stale: older than a minute. The fresh ones are a restart's: their handhelds still wait.
  for (const char* nome : {"ABC.LCK", "abc2.lck", "ABC.RET", "A.PRN", "B.TST", "C.SQL", "D.TMP"})
    GravarArquivoAntigo(Requisicoes() + "/" + nome, "x", 61);
  // At 45 seconds the same kinds of file are younger than the minute, so they are kept.
  for (const char* nome : {"NOVO.LCK", "NOVO.RET"}) GravarArquivoAntigo(Requisicoes() + "/" + nome, "x", 45);
  TfrmPrincipal janela;
  QStringList restantes = QDir(Requisicoes()).entryList(QDir::Files);
  restantes.sort();
  EXPECT_EQ(restantes, QStringList({"A.PRN", "B.TST", "C.SQL", "D.TMP", "NOVO.LCK", "NOVO.RET"}));
  EXPECT_TRUE(dialogos.Mostrados().empty());
  EXPECT_EQ(LinhasDoLog(), QStringList{">>> Iniciou o sistema"});
}

TEST_F(JanelaPrincipalTeste, RequestFolderThatCannotBeMadeShowsTheErrorAndTheWindowStillComesUp) {
  // With the parent folder gone the request folder is not made. Only one error box, carrying the
  // Windows path, is shown, and the window still works.
  QDir(pasta.Raiz() + "/c/quorinwin").removeRecursively();
  TfrmPrincipal janela;
  const auto mostrados = dialogos.Mostrados();
  ASSERT_EQ(mostrados.size(), 1u);
  EXPECT_EQ(mostrados[0].Tipo, TipoDialogo::Erro);
  EXPECT_EQ(mostrados[0].Texto, QString::fromUtf8("Não foi possível criar o seguinte diretório: \rC:\\quorinwin\\Arquivos"));
  EXPECT_EQ(LinhasDoLog(), QStringList{">>> Iniciou o sistema"});
  janela.GravaLogMemo("ainda funciona");
  EXPECT_TRUE(janela.mmLogErro->toPlainText().endsWith(" - ainda funciona"));
}

TEST_F(JanelaPrincipalTeste, CloseQuestionNoKeepsTheWindowAndYesLogsTheEnd) {
  TfrmPrincipal janela;
  int fechadas = 0;
  QObject::connect(&janela, &TfrmPrincipal::Fechada, [&] { ++fechadas; });
  janela.show();
  dialogos.Responder(RespostaDialogo::Nao);
  // Answering No keeps the window open: no Fechada signal is sent and no end line is logged.
  EXPECT_FALSE(janela.close());
  EXPECT_TRUE(janela.isVisible());
  EXPECT_EQ(fechadas, 0);
  EXPECT_EQ(LinhasDoLog(), QStringList{">>> Iniciou o sistema"});

  dialogos.Responder(RespostaDialogo::Sim);
  // The exit button asks the same question; with Yes the window closes once and logs the end, for
  // two boxes in all.
  janela.btSair->click();
  EXPECT_FALSE(janela.isVisible());
  EXPECT_EQ(fechadas, 1);
  EXPECT_EQ(LinhasDoLog(), QStringList({">>> Iniciou o sistema", "<<< Finalizou o sistema"}));
  const auto mostrados = dialogos.Mostrados();
  ASSERT_EQ(mostrados.size(), 2u);
  for (const auto& caixa : mostrados) {
    EXPECT_TRUE(caixa.Pergunta);
    EXPECT_EQ(caixa.Tipo, TipoDialogo::Confirmacao);
    EXPECT_EQ(caixa.Botoes, BotoesDialogo::SimNao);
    EXPECT_EQ(caixa.Texto, "Deseja finalizar o sistema?");
  }
}

TEST_F(JanelaPrincipalTeste, CloseQuestionEndedWithoutAnAnswerLetsTheCloseGoOn) {
  TfrmPrincipal janela;
  janela.show();
  dialogos.Responder(RespostaDialogo::Cancelar);
  // A box closed without Yes or No does not block the close.
  EXPECT_TRUE(janela.close());
  EXPECT_EQ(LinhasDoLog().last(), "<<< Finalizou o sistema");
}

TEST_F(JanelaPrincipalTeste, LogMemoLinesFromWorkerThreadsReachTheMainThreadInOrder) {
  TfrmPrincipal janela;
  janela.GravaLogMemo("principal");
  const QStringList linhas = janela.mmLogErro->toPlainText().split('\n');
  ASSERT_EQ(linhas.size(), 1);
  EXPECT_TRUE(QRegularExpression("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d - principal$").match(linhas[0]).hasMatch())
      << linhas[0].toStdString();

  // Two threads each send 200 lines, one through the global forwarder and one through the window's
  // method, so both routes are checked.
  constexpr int kLinhas = 200;
  std::atomic<bool> chamou{false};
  auto escrever = [&](const QString& prefixo) {
    for (int i = 0; i < kLinhas; ++i) janela.GravaLogMemo(prefixo + QString::number(i));
    chamou = true;
  };
  // Through the data module's forwarder, as the other parts call it; the callers never wait.
  std::thread a([&] {
    for (int i = 0; i < kLinhas; ++i) ::GravaLogMemo("A" + QString::number(i));
  });
  std::thread b(escrever, QString("B"));
  a.join();
  b.join();
  EXPECT_TRUE(chamou);
  // Nothing reaches the text box before the main thread processes its events.
  EXPECT_EQ(janela.mmLogErro->blockCount(), 1);
  // 1 + 2 × 200 = 401 lines: the first one plus every line from both threads.
  ASSERT_TRUE(ProcessarEventosAte([&] { return janela.mmLogErro->blockCount() == 1 + 2 * kLinhas; }));
  int proximoA = 0, proximoB = 0;
  for (const QString& linha : janela.mmLogErro->toPlainText().split('\n').mid(1)) {
    // The text after the first " - ", skipping its three characters.
    const QString texto = linha.mid(linha.indexOf(" - ") + 3);
    // Lines of A and B may interleave, but each prefix's numbers must come in order 0, 1, 2 and so
    // on.
    if (texto.startsWith('A')) {
      EXPECT_EQ(texto, "A" + QString::number(proximoA++));
    } else {
      EXPECT_EQ(texto, "B" + QString::number(proximoB++));
    }
  }
  EXPECT_EQ(proximoA, kLinhas);
  EXPECT_EQ(proximoB, kLinhas);
}

TEST_F(JanelaPrincipalTeste, LinesForAWindowThatIsGoneAreDropped) {
  {
    TfrmPrincipal janela;
    // This line is queued for a window that is destroyed before any events run.
    std::thread([] { ::GravaLogMemo("tarde"); }).join();
  }
  ::GravaLogMemo("sem janela");
  ::GravaLogAux("sem janela");
  // The next window gets none of them: the line sent to the first one goes with it, and nothing is
  // kept for a window that is not there.
  TfrmPrincipal seguinte;
  seguinte.GravaLogMemo("seguinte");
  // Runs events for 50 ms with a condition that is never true, so any queued line would have time
  // to arrive.
  ProcessarEventosAte([] { return false; }, 50);
  const QStringList linhas = seguinte.mmLogErro->toPlainText().split('\n');
  ASSERT_EQ(linhas.size(), 1);
  EXPECT_TRUE(linhas[0].endsWith(" - seguinte")) << linhas[0].toStdString();
  // The GravaLogAux call made while no window existed left nothing in the next window's list.
  EXPECT_TRUE(seguinte.LogAux().Linhas().isEmpty());
}

TEST_F(JanelaPrincipalTeste, TerminalLabelFromAnyThread) {
  TfrmPrincipal janela;
  janela.show();
  ::ExibirPdvEspelhado(7);
  // From the main thread the label changes at once; from another thread it changes only once
  // events are processed.
  EXPECT_EQ(janela.lblPdvEspelhado->text(), "PDV Espelhado: 7");
  std::thread([] { ::ExibirPdvEspelhado(12); }).join();
  EXPECT_TRUE(ProcessarEventosAte([&] { return janela.lblPdvEspelhado->text() == "PDV Espelhado: 12"; }));
}

// A thread that counts its passes and is slow to finish the pass it is in.
class ThreadLenta final : public TThread {
 public:
  explicit ThreadLenta(std::atomic<int>& passes, std::atomic<bool>& terminou) : passes_(passes), terminou_(terminou) {}
  // Stops and waits before the members go, so Execute never runs over a destroyed object.
  ~ThreadLenta() override {
    Terminate();
    WaitFor();
  }

 protected:
  void Execute() override {
    while (!Terminated()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      ++passes_;
      Pausar(20);
    }
    terminou_ = true;
  }

 private:
  std::atomic<int>& passes_;
  std::atomic<bool>& terminou_;
};

TEST_F(JanelaPrincipalTeste, ShowingStartsTheThreadsAndDestructionWaitsForThem) {
  std::atomic<int> passes{0};
  std::atomic<bool> terminou{false};
  QString pastaRecebida;
  auto threads = std::make_unique<ThreadsServico>(std::vector<ThreadsServico::Fabrica>{
      [&](const QString& sPathArquivos) -> std::unique_ptr<TThread> {
        // Records the request folder path the window passes to each factory.
        pastaRecebida = sPathArquivos;
        return std::make_unique<ThreadLenta>(passes, terminou);
      }});
  {
    TfrmPrincipal janela(std::move(threads));
    EXPECT_EQ(passes, 0);
    janela.show();
    janela.hide();
    janela.show();  // shown again: no second set of threads
    EXPECT_EQ(pastaRecebida, "C:\\quorinwin\\Arquivos\\");
    ASSERT_TRUE(ProcessarEventosAte([&] { return passes > 0; }));
    janela.btnStopThread->click();  // only tells them to stop
  }
  // Set only when Execute returns, so destroying the window waited for the slow pass to end.
  EXPECT_TRUE(terminou);
}

// A print loop's last pass: told to stop in the middle of a request, it still adds the request's
// trace line through the windows' forwarder and saves the list under the request's name.
class ThreadUltimaPassada final : public TThread {
 public:
  explicit ThreadUltimaPassada(TfrmPrincipal*& janela) : janela_(janela) {}
  ~ThreadUltimaPassada() override {
    Terminate();
    WaitFor();
  }

 protected:
  void Execute() override {
    while (!Terminated()) Pausar(1000);
    ::GravaLogAux("linha da ultima passada");
    janela_->LogAux().Salvar("ULTIMA.PRN");
  }

 private:
  // Held as a reference to the pointer, so the pass sees the address set after the window was
  // built.
  TfrmPrincipal*& janela_;
};

TEST_F(JanelaPrincipalTeste, ThePassInProgressAtTheDestructionStillHasTheWindowsLogs) {
  TfrmPrincipal* aberta = nullptr;
  bool criada = false;
  auto threads = std::make_unique<ThreadsServico>(std::vector<ThreadsServico::Fabrica>{
      [&](const QString&) -> std::unique_ptr<TThread> {
        criada = true;
        return std::make_unique<ThreadUltimaPassada>(aberta);
      }});
  {
    TfrmPrincipal janela(std::move(threads));
    aberta = &janela;
    janela.show();
    ASSERT_TRUE(ProcessarEventosAte([&] { return criada; }));
  }
  // CaminhoLocal turns the Windows path from ArquivoLogAux into the test's local file.
  const QByteArray trace = LerArquivo(CaminhoLocal(ArquivoLogAux("ULTIMA.PRN")));
  EXPECT_TRUE(trace.endsWith(" - linha da ultima passada\r\n")) << trace.toStdString();
}

}  // namespace
