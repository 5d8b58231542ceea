/*
 * Tests the close checker TfrmQuorUpdaFech and the day-count helpers it writes with. DiasDesde1899
 * counts days from 1899-12-30, and TextoDiasCientifico prints that count as a fixed 23-character
 * real. The checker's timer looks for this terminal's ATIVO_..._CLOSE request on the server's
 * share. A request nobody holds is rewritten as "ATIVADO EM" plus the current day count. One held
 * by a writer, locked or not, brings up the countdown instead, and the countdown's end calls the
 * callback given at construction. The Contagem fixture steps through the real modal countdown with
 * a 1 ms timer, because ExibirForm blocks until its dialog closes.
 */
#include "service/programa/quor_upda_fech.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>

#include <cmath>

#include "data/funcoes/funcoes_log.h"
#include "data/modulo/md.h"
#include "platform/compartilhamento.h"
#include "service/programa/programa.h"
#include "support/aplicacao_qt.h"
#include "support/arquivos_teste.h"
#include "support/dialogos_gravados.h"
#include "support/outro_processo.h"
#include "support/limite_teste.h"

namespace {

TEST(DiasCientifico, WritesTheDayCountAsTheTwentyThreeCharactersOfAReal) {
  struct Caso { double dias; const char* texto; };
  // Each text is a sign place, one digit, a point, 14 decimals, E, the exponent's sign and four
  // digits. For 45356.25 that gives " 4.53562500000000E+0004", and 1+1+1+14+1+1+4 = 23. The last
  // case shows rounding at 14 decimals carrying into the exponent.
  const Caso casos[] = {{0.0, " 0.00000000000000E+0000"},
                        {2.5, " 2.50000000000000E+0000"},
                        {45356.25, " 4.53562500000000E+0004"},
                        {0.125, " 1.25000000000000E-0001"},
                        {-1.5, "-1.50000000000000E+0000"},
                        {9.999999999999999, " 1.00000000000000E+0001"}};
  for (const Caso& c : casos) {
    EXPECT_EQ(TextoDiasCientifico(c.dias), c.texto) << c.dias;
    EXPECT_EQ(TextoDiasCientifico(c.dias).size(), 23);
  }
  // 1899-12-30 at midnight is day 0, so 1900-01-01 at noon is 2 days and a half (2.5), and
  // 2024-03-05 at 06:00 is 45356.25.
  EXPECT_EQ(DiasDesde1899(QDateTime(QDate(1899, 12, 30), QTime(0, 0))), 0.0);
  EXPECT_EQ(DiasDesde1899(QDateTime(QDate(1900, 1, 1), QTime(12, 0))), 2.5);
  EXPECT_EQ(DiasDesde1899(QDateTime(QDate(2024, 3, 5), QTime(6, 0))), 45356.25);
}

// The checker on a share of its own: Quorin.Ini names the server "srv" and the marker name is that
// of terminal 5; the countdown is recorded unless a test shows the real one.
class Fechamento : public ::testing::Test {
 protected:
  void SetUp() override {
    AplicacaoQt();
    GravarArquivo(pasta.Caminho("programa/Quorin.Ini"), "[Configuracoes]\r\nServidor=srv\r\nLojaPadrao=1\r\n");
    QDir().mkpath(Instalacao());
    QDir().mkpath(Alternativa());
    GravarArquivo(Instalacao() + "/Quorin.exe", "");
  }

  QString Instalacao() const { return pasta.Raiz() + "/unc/srv/C/QuorinWin"; }
  QString Alternativa() const { return pasta.Raiz() + "/unc/srv/QuorinWin"; }

  // The end callback only counts calls, and ExibirContagem only counts countdowns, so no dialog
  // opens. The marker name is set after the window exists, because with no window it is dropped.
  std::unique_ptr<TfrmQuorUpdaFech> Verificador(const TemposFechamento& tempos = {}) {
    auto janela = std::make_unique<TfrmQuorUpdaFech>([this] { ++encerramentos; }, tempos);
    janela->PastaDoPrograma = pasta.Caminho("programa");
    janela->ExibirContagem = [this] { ++contagens; };
    DefinirArquivoAtivoFechamento("ATIVO_GerenciadorQuorinMobile.005");
    return janela;
  }

  static bool ConteudoReescrito(const QByteArray& conteudo) {
    // Two spaces follow EM: one ends the label and one is the number's sign place. An exponent of
    // +0004 holds for any present-day count, which lies in the tens of thousands of days.
    static const QRegularExpression linha(R"(^ATIVADO EM  \d\.\d{14}E\+0004\r\n$)");
    if (!linha.match(QString::fromLatin1(conteudo)).hasMatch()) return false;
    // "ATIVADO EM " is 11 characters, so the 23 after it are the number. The check then accepts a
    // value within 0.001 day of now, about 86 seconds.
    const double dias = conteudo.mid(11, 23).trimmed().toDouble();
    return std::fabs(dias - DiasDesde1899(QDateTime::currentDateTime())) < 0.001;
  }

  PastaDeTeste pasta;
  DialogosGravados dialogos;
  int encerramentos = 0;
  int contagens = 0;
};

TEST_F(Fechamento, CriarAtivoRewritesAFreeRequestAndRefusesAHeldOne) {
  const QString pedido = Instalacao() + "/ATIVO_X_CLOSE";
  GravarArquivo(pedido, "conteudo do atualizador");
  // A request nobody holds is rewritten and reported as done.
  EXPECT_TRUE(TfrmQuorUpdaFech::CriarAtivo(pedido));
  EXPECT_TRUE(ConteudoReescrito(LerArquivo(pedido))) << LerArquivo(pedido).constData();

  GravarArquivo(pedido, "segurado");
  {
    // Another process has the file open for appending without a lock, and that alone makes
    // CriarAtivo refuse. The test waits for the shell's first line so the file is surely open
    // before the check.
    auto escritor = ShellSegurando("exec 3>>'" + pedido + "'");  // open for writing, no lock
    ASSERT_EQ(escritor->PrimeiraLinha(), "pronto");
    EXPECT_FALSE(TfrmQuorUpdaFech::CriarAtivo(pedido));
  }
  {
    ArquivoExclusivo travado;  // a lock, as the updater's own writer takes it
    ASSERT_TRUE(travado.Abrir(pedido, ArquivoExclusivo::Modo::Acrescentar));
    EXPECT_FALSE(TfrmQuorUpdaFech::CriarAtivo(pedido));
  }
  // Neither refusal touched the file, and a folder that does not exist is refused too.
  EXPECT_EQ(LerArquivo(pedido), "segurado");
  EXPECT_FALSE(TfrmQuorUpdaFech::CriarAtivo(pasta.Caminho("sem/pasta/ATIVO_X_CLOSE")));
}

TEST_F(Fechamento, TheCheckerReceivesTheMarkerNameAndIsNeverShown) {
  auto janela = Verificador();
  EXPECT_EQ(janela->gs_NomeAtivApli, "ATIVO_GerenciadorQuorinMobile.005");
  EXPECT_EQ(frmQuorUpdaFech, janela.get());
  EXPECT_TRUE(janela->tmrVeriAtiv->isActive());
  // By default the checker looks every 5000 ms, the countdown timer stays off, and the window is
  // never shown.
  EXPECT_EQ(janela->tmrVeriAtiv->interval(), 5000);
  EXPECT_FALSE(janela->tmrContagem->isActive());
  EXPECT_FALSE(janela->isVisible());
  // Destroying the checker clears the global pointer, and a later marker name then finds no window
  // and is ignored.
  janela.reset();
  EXPECT_EQ(frmQuorUpdaFech, nullptr);
  DefinirArquivoAtivoFechamento("depois");  // dropped: no window
}

TEST_F(Fechamento, ARequestNotHeldIsRewrittenAtEachCheckWithoutADialog) {
  const QString pedido = Instalacao() + "/ATIVO_GerenciadorQuorinMobile.005_CLOSE";
  GravarArquivo(pedido, "x");
  // The request of terminal 006 belongs to another terminal and must stay as written.
  GravarArquivo(Instalacao() + "/ATIVO_GerenciadorQuorinMobile.006_CLOSE", "outro terminal");
  // The three times are the check interval, the interval after a countdown and the countdown's
  // tick, as the 40 read back below and the 300 of the next test show.
  auto janela = Verificador({40, 100, 1000});
  EXPECT_TRUE(ProcessarEventosAte([&] { return LerArquivo(pedido) != "x"; }, kLimiteTravamentoMs));
  EXPECT_TRUE(ConteudoReescrito(LerArquivo(pedido)));
  // Rewriting the request again shows each check rewrites it, not only the first.
  GravarArquivo(pedido, "x");
  EXPECT_TRUE(ProcessarEventosAte([&] { return LerArquivo(pedido) != "x"; }, kLimiteTravamentoMs));
  EXPECT_EQ(contagens, 0);
  EXPECT_EQ(janela->tmrVeriAtiv->interval(), 40);
  EXPECT_EQ(LerArquivo(Instalacao() + "/ATIVO_GerenciadorQuorinMobile.006_CLOSE"), "outro terminal");
  EXPECT_TRUE(dialogos.Mostrados().empty());
}

TEST_F(Fechamento, AHeldRequestShowsTheCountdownThenTheCheckGoesOnAtTheLongerInterval) {
  const QString pedido = Alternativa() + "/ATIVO_GerenciadorQuorinMobile.005_CLOSE";
  GravarArquivo(pedido, "segurado");
  QFile::remove(Instalacao() + "/Quorin.exe");  // the request is then looked for under \QuorinWin\ ...
  GravarArquivo(Instalacao() + "/ATIVO_GerenciadorQuorinMobile.005_CLOSE", "x");  // ... and only there
  auto escritor = ShellSegurando("exec 3>>'" + pedido + "'");
  ASSERT_EQ(escritor->PrimeiraLinha(), "pronto");

  auto janela = Verificador({40, 300, 1000});
  QElapsedTimer relogio;
  relogio.start();
  // The first check, after 40 ms, finds the request held and shows the countdown. It then sets the
  // interval to 300, so the second countdown comes no sooner than 300 ms after the start.
  ASSERT_TRUE(ProcessarEventosAte([&] { return contagens == 1; }, kLimiteTravamentoMs));
  EXPECT_EQ(janela->tmrVeriAtiv->interval(), 300);
  ASSERT_TRUE(ProcessarEventosAte([&] { return contagens == 2; }, kLimiteTravamentoMs));
  EXPECT_GE(relogio.elapsed(), 300);
  // A held request is never rewritten, and the copy under C stays unread.
  EXPECT_EQ(LerArquivo(pedido), "segurado");
  EXPECT_EQ(LerArquivo(Instalacao() + "/ATIVO_GerenciadorQuorinMobile.005_CLOSE"), "x");

  // Once the updater lets go, the request is rewritten and no dialog comes up.
  escritor.reset();
  ASSERT_TRUE(ProcessarEventosAte([&] { return LerArquivo(pedido) != "segurado"; }, kLimiteTravamentoMs));
  const int depois = contagens;
  // After the rewrite, 700 ms is more than two 300 ms intervals with no new countdown. No end is
  // reached because the counted countdowns never run the real dialog.
  ProcessarEventosAte([] { return false; }, 700);
  EXPECT_EQ(contagens, depois);
  EXPECT_EQ(encerramentos, 0);
}

TEST_F(Fechamento, NoServerNameOrNoIniFileFindsNothing) {
  const QString pedido = Instalacao() + "/ATIVO_GerenciadorQuorinMobile.005_CLOSE";
  GravarArquivo(pedido, "x");
  auto janela = Verificador();
  // A Quorin.Ini with no Servidor key makes the check find nothing, without a dialog.
  GravarArquivo(pasta.Caminho("programa/Quorin.Ini"), "[Configuracoes]\r\nLojaPadrao=1\r\n");
  janela->tmrVeriAtivTimer();
  EXPECT_TRUE(dialogos.Mostrados().empty());
  QFile::remove(pasta.Caminho("programa/Quorin.Ini"));
  // With no Quorin.Ini at all, each check shows the missing-file dialog, so two checks give two
  // dialogs; the request stays untouched and the timer keeps running.
  janela->tmrVeriAtivTimer();
  janela->tmrVeriAtivTimer();
  EXPECT_EQ(LerArquivo(pedido), "x");
  const auto mostrados = dialogos.Mostrados();
  ASSERT_EQ(mostrados.size(), 2u);
  EXPECT_EQ(mostrados[0].Texto, "Arquivo Inexistente: \n" + QDir(pasta.Caminho("programa")).filePath("Quorin.Ini"));
  EXPECT_TRUE(janela->tmrVeriAtiv->isActive());
}

// The real countdown dialog, with ticks of a few milliseconds.
class Contagem : public Fechamento {
 protected:
  // Calls `passo` with the open dialog at each turn of the loop until it returns true.
  void Acompanhar(const std::function<bool(TfrmQuorUpdaFech&)>& passo) {
    // Parented to the application, this 1 ms timer polls for the modal dialog while ExibirForm
    // blocks. Once `passo` returns true it deletes itself, so it does not act on a later dialog.
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [timer, passo] {
      if (auto* dialogo = qobject_cast<TfrmQuorUpdaFech*>(QApplication::activeModalWidget())) {
        if (passo(*dialogo)) timer->deleteLater();
      }
    });
    timer->start(1);
  }
};

TEST_F(Contagem, CountsDownFromTwentyAndEndsTheProgramAtTheTwentiethTick) {
  QStringList vistos;
  Acompanhar([&](TfrmQuorUpdaFech& d) {
    // Records each label text once, in the order shown.
    if (vistos.isEmpty() || vistos.last() != d.lblTempo->text()) vistos << d.lblTempo->text();
    return d.gi_Tempo >= 20;
  });
  QString programa;
  int tempoNoFim = -1;
  QElapsedTimer relogio;
  relogio.start();
  TfrmQuorUpdaFech::ExibirForm(
      [&] {
        ++encerramentos;
        auto* d = qobject_cast<TfrmQuorUpdaFech*>(QApplication::activeModalWidget());
        if (!d) return;
        tempoNoFim = d->gi_Tempo;
        programa = d->lblPrograma->text();
        if (vistos.last() != d->lblTempo->text()) vistos << d->lblTempo->text();
        // With ticks of 15 ms, the twentieth tick comes after at least 300 ms. At that point the
        // label reads "0 segundos...", the program label shows this executable's file name, and
        // the countdown never registers as the checker.
        d->close();  // what ending the program does to the open dialog
      },
      {5000, 10000, 15});
  EXPECT_EQ(encerramentos, 1);
  EXPECT_EQ(tempoNoFim, 20);
  EXPECT_GE(relogio.elapsed(), 20 * 15);
  EXPECT_EQ(programa, QFileInfo(QCoreApplication::applicationFilePath()).fileName());
  ASSERT_FALSE(vistos.isEmpty());
  EXPECT_EQ(vistos.first(), "20 segundos...");
  EXPECT_EQ(vistos.last(), "0 segundos...");
  EXPECT_EQ(frmQuorUpdaFech, nullptr);  // a countdown is not the checker
}

TEST_F(Contagem, CancelarClosesTheDialogAndTheNextDialogStartsAgainAtTwenty) {
  QString textoAoCancelar;
  Acompanhar([&](TfrmQuorUpdaFech& d) {
    // The label counts 20 minus gi_Tempo, so at tick 13 it reads "7 segundos...". Cancelling there
    // closes the dialog without calling the end.
    if (d.gi_Tempo < 13) return false;
    textoAoCancelar = d.lblTempo->text();
    d.btnCancelar->click();
    return true;
  });
  TfrmQuorUpdaFech::ExibirForm([&] { ++encerramentos; }, {5000, 10000, 10});
  EXPECT_EQ(textoAoCancelar, "7 segundos...");
  EXPECT_EQ(encerramentos, 0);

  QString primeiroTexto;
  Acompanhar([&](TfrmQuorUpdaFech& d) {
    primeiroTexto = d.lblTempo->text();
    d.btnCancelar->click();
    return true;
  });
  // Ticks of 1000 ms let the first poll see the starting text. "20 segundos..." shows the count
  // starts over rather than going on from 13.
  TfrmQuorUpdaFech::ExibirForm([&] { ++encerramentos; }, {5000, 10000, 1000});
  EXPECT_EQ(primeiroTexto, "20 segundos...");
}

// The whole program: a held close request ends it through its ordinary stop.
TEST_F(Fechamento, AHeldRequestEndsTheProgramWithoutTheCloseQuestion) {
  QDir().mkpath(pasta.Raiz() + "/c/quorinwin/Arquivos");
  GravarArquivo(pasta.Caminho("programa/Quorin.Ini"), "[Configuracoes]\r\nServidor=srv\r\nLojaPadrao=1\r\n");
  // Terminal 7 makes the marker ATIVO_GerenciadorQuorinMobile.007, whose close request a writer
  // holds open.
  GravarArquivo(pasta.Raiz() + "/c/QuorinWin/PDVQuorin/PDVQuorin.INI", "[Configuracoes]\r\nNumPDV=7\r\n");
  const QString pedido = Instalacao() + "/ATIVO_GerenciadorQuorinMobile.007_CLOSE";
  GravarArquivo(pedido, "segurado");
  auto escritor = ShellSegurando("exec 3>>'" + pedido + "'");
  ASSERT_EQ(escritor->PrimeiraLinha(), "pronto");

  ProgramaPrincipal programa(
      QStringLiteral("/GerenciadorQuorinImpressao.teste.fechamento.%1").arg(QCoreApplication::applicationPid()));
  programa.PrepararModuloDados = [this](TMD& md) { md.PastaDoPrograma = pasta.Caminho("programa"); };
  programa.PrepararFechamento = [this](TfrmQuorUpdaFech& janela) {
    janela.PastaDoPrograma = pasta.Caminho("programa");
    // Checks come after 50 ms and the countdown ticks every 10 ms, so the held request ends the
    // program about 200 ms after the first check.
    janela.DefinirTempos({50, 10000, 10});
  };
  programa.Criar();
  ASSERT_NE(programa.Janela(), nullptr);
  EXPECT_EQ(programa.Fechamento()->gs_NomeAtivApli, "ATIVO_GerenciadorQuorinMobile.007");
  EXPECT_EQ(programa.Executar(), 0);
  programa.Encerrar();
  EXPECT_EQ(MD, nullptr);
  EXPECT_EQ(programa.Fechamento(), nullptr);
  const QByteArray log = LerArquivo(pasta.Caminho("programa/Log/GerenciadorQuorinMobile.LOG"));
  EXPECT_TRUE(log.contains("Sistema Encerrado.")) << log.constData();
  // The countdown's end skips the close question. The log has the stop line but not "<<< Finalizou
  // o sistema", and no dialog asks "Deseja finalizar".
  EXPECT_FALSE(log.contains("<<< Finalizou o sistema"));
  for (const DialogoMostrado& d : dialogos.Mostrados()) EXPECT_FALSE(d.Texto.contains("Deseja finalizar"));
  // Fechamento has no TearDown that clears the log folder, so this test clears it itself.
  DefinirPastaLog(QString());
}

}  // namespace
