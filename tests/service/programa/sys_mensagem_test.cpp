// The message window of the updater check on screen, and the program's face of it.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "data/funcoes/funcoes_log.h"
#include "data/modulo/md.h"
#include "platform/win1252.h"
#include "service/programa/sys_mensagem.h"
#include "support/aplicacao_qt.h"
#include "support/atualizacao_teste.h"
#include "support/outro_processo.h"

namespace {

// The data module's updater check in the folder of the test, with the program's face of the window.
class JanelaAtualizacao : public ::testing::Test {
 protected:
  void SetUp() override {
    AplicacaoQt();
    md.sPathExecApli = pasta.path() + "/";
    md.iPDV_CODIGO = 5;
    md.EncerrarPrograma = [this] { ++encerramentos; };
  }
  QString Arquivo(const QString& nome) const { return pasta.filePath(nome); }

  // What the message window showed, read while it is up.
  struct Vista {
    bool vista = false;
    QString texto;
    bool erroVisivel = false;
    bool avisoVisivel = false;
    bool simNaoVisivel = true;
  };
  // Looks at every turn of the event loop until the window is up (its own loop runs while it is).
  void ObservarJanela(Vista& vista) {
    observador.setInterval(0);
    QObject::connect(&observador, &QTimer::timeout, [this, &vista] {
      if (!frmSYSMensagem || !frmSYSMensagem->isVisible()) return;
      observador.stop();
      vista.vista = true;
      vista.texto = frmSYSMensagem->lblMensagem->text();
      vista.erroVisivel = frmSYSMensagem->imgError->isVisible();
      vista.avisoVisivel = frmSYSMensagem->imgWarning->isVisible();
      vista.simNaoVisivel = frmSYSMensagem->pnSimNao->isVisible();
    });
    observador.start();
  }

  QTimer observador;
  QTemporaryDir pasta;
  MensagemSistemaQt face;
  TMD md;
  int encerramentos = 0;
};

class AtualizacaoNaTela : public JanelaAtualizacao, public ::testing::WithParamInterface<CasoAtualizacao> {};

TEST_P(AtualizacaoNaTela, MessageShowsAndTheProgramEndsWithoutAKey) {
  const CasoAtualizacao caso = GetParam();
  const QString arquivo = Arquivo(caso.marcador);
  auto outro = ShellSegurando(QString(caso.comando).arg(arquivo));
  ASSERT_EQ(outro->PrimeiraLinha(), "pronto");
  Vista vista;
  ObservarJanela(vista);

  EXPECT_FALSE(md.VerificaAtivoQuorinUpdate());

  EXPECT_EQ(encerramentos, 1);
  ASSERT_TRUE(vista.vista);
  EXPECT_EQ(vista.texto, MensagemAtualizacao(caso.onde));
  EXPECT_TRUE(vista.erroVisivel);
  EXPECT_FALSE(vista.avisoVisivel);
  EXPECT_FALSE(vista.simNaoVisivel);
  EXPECT_EQ(frmSYSMensagem, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Marcadores, AtualizacaoNaTela, ::testing::ValuesIn(kAtualizacoesEmCurso),
                         NomeAtualizacao);

// Where no one sees the screen, the window is never shown: the message goes to the main log under
// the window's heading, its line breaks as blanks, and the program ends at once.
TEST(AtualizacaoSemTela, TheMessageIsLoggedAndTheProgramEndsAtOnce) {
  AplicacaoQt();
  QTemporaryDir pasta;
  DefinirPastaLog(pasta.filePath("Log/"));
  MensagemSistemaQt face(true);
  TMD md;
  md.sPathExecApli = pasta.path() + "/";
  md.iPDV_CODIGO = 5;
  int encerramentos = 0;
  md.EncerrarPrograma = [&] { ++encerramentos; };
  const CasoAtualizacao& caso = kAtualizacoesEmCurso[0];
  auto outro = ShellSegurando(QString(caso.comando).arg(pasta.filePath(caso.marcador)));
  ASSERT_EQ(outro->PrimeiraLinha(), "pronto");

  EXPECT_FALSE(md.VerificaAtivoQuorinUpdate());

  EXPECT_EQ(encerramentos, 1);
  EXPECT_EQ(frmSYSMensagem, nullptr);
  QFile log(pasta.filePath("Log/GerenciadorQuorinMobile.LOG"));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QString linha = "QuorinUpdate - Atualização Automática: " + MensagemAtualizacao(caso.onde).replace("\r\r", " ");
  EXPECT_TRUE(DeAnsi(log.readAll()).contains(" " + linha + "\r\n")) << linha.toStdString();
  DefinirPastaLog(QString());
}

TEST(JanelaMensagem, ButtonsKeysAndTimers) {
  AplicacaoQt();
  {
    TfrmSYSMensagem janela;
    EXPECT_EQ(janela.size(), QSize(474, 195));
    EXPECT_EQ(janela.Label1->text(), "QuorinUpdate - Atualização Automática");
    EXPECT_TRUE(janela.Timer1->isActive());
    EXPECT_FALSE(janela.Timer2->isActive());
    janela.Timer1Timer();  // bLigarTimer off: both stop
    EXPECT_FALSE(janela.Timer1->isActive());
    EXPECT_FALSE(janela.Timer2->isActive());
    janela.bLigarTimer = true;
    janela.Timer1->start();
    janela.Timer1Timer();
    EXPECT_TRUE(janela.Timer1->isActive());
    EXPECT_TRUE(janela.Timer2->isActive());
  }
  struct Caso {
    bool soOk;
    int tecla;
    int resultado;  // -1: the key does nothing
  };
  for (const Caso caso : {Caso{true, Qt::Key_Return, 6}, Caso{true, Qt::Key_Escape, -1}, Caso{false, Qt::Key_Enter, 6},
                          Caso{false, Qt::Key_Escape, 7}}) {
    TfrmSYSMensagem janela;
    (caso.soOk ? janela.pnSimNao : janela.pnOK)->hide();
    janela.setResult(-1);
    janela.FormKeyDown(caso.tecla);
    EXPECT_EQ(janela.result(), caso.resultado) << caso.soOk << " " << caso.tecla;
  }
  TfrmSYSMensagem janela;
  janela.btnNao->click();
  EXPECT_EQ(janela.result(), 7);
  janela.btnSim->click();
  EXPECT_EQ(janela.result(), 6);
}

}  // namespace
