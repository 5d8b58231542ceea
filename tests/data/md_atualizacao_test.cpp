/*
 * Tests how TMD decides whether a QuorinUpdate update is running, using marker files named
 * ATIVO_QUORINUPDATE_ plus a kind, kept in a temporary folder that stands in for the program
 * folder. Only a marker that another process still holds, either locked or open for writing,
 * counts as an update in progress. A marker nobody holds is deleted and the check passes. When an
 * update is found, the check shows an error window, ends the program through the replaceable
 * EncerrarPrograma and returns false; a one-shot timer reads the window while the check is blocked
 * in it. The last test covers the message window's timers and its key and button results.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include "data/md.h"
#include "data/sys_mensagem.h"
#include "support/arquivos_teste.h"
#include "support/outro_processo.h"

namespace {

// Creates the one QApplication for the test binary only if none exists yet; argc and argv are
// static because QApplication keeps referring to them for as long as it lives.
void GarantirAplicacao() {
  static int argc = 1;
  static char nome[] = "test_data";
  static char* argv[] = {nome, nullptr};
  if (!QCoreApplication::instance()) new QApplication(argc, argv);
}

const QString kServidor = "ATIVO_QUORINUPDATE_ATUALIZACAO_SERVIDOR";
// The terminal marker ends in the terminal code as three digits, matching the iPDV_CODIGO of 5 set
// in SetUp.
const QString kTerminal5 = "ATIVO_QUORINUPDATE_ATUALIZACAO_TERMINAL.005";

class VerificacaoAtualizacao : public ::testing::Test {
 protected:
  void SetUp() override {
    GarantirAplicacao();
    // The trailing slash is kept because the code under test is given a folder prefix, and the
    // markers are made and looked for there.
    md.sPathExecApli = pasta.path() + "/";
    md.iPDV_CODIGO = 5;
    // Ending the program is replaced by a counter so the test process survives, and each test can
    // check that it happened exactly once or not at all.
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
  // The check blocks while the window is open, so a timer armed 200 ms ahead runs inside that wait
  // and copies what the window shows. If no window is up at that moment, vista.vista stays false.
  // The Vista is captured by reference and must outlive the timer.
  void ObservarJanela(Vista& vista) {
    QTimer::singleShot(200, [&vista] {
      if (!frmSYSMensagem) return;
      vista.vista = true;
      vista.texto = frmSYSMensagem->lblMensagem->text();
      vista.erroVisivel = frmSYSMensagem->imgError->isVisible();
      vista.avisoVisivel = frmSYSMensagem->imgWarning->isVisible();
      vista.simNaoVisivel = frmSYSMensagem->pnSimNao->isVisible();
    });
  }

  QTemporaryDir pasta;
  TMD md;
  int encerramentos = 0;
};

// The check returns true without ending the program, and the leftover marker is deleted, so the
// folder ends up empty.
TEST_F(VerificacaoAtualizacao, NoUpdateLeavesNoMarkerBehind) {
  GravarArquivo(Arquivo(kTerminal5), "sobra de uma atualização\r\n");  // left over, nobody holds it
  EXPECT_TRUE(md.VerificaAtivoQuorinUpdate());
  EXPECT_EQ(encerramentos, 0);
  EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList());
}

TEST_F(VerificacaoAtualizacao, MarkerHoldsOneLineWithTheDateAsARealNumber) {
  ArquivoExclusivo f;
  ASSERT_TRUE(md.CriarAtivoQuorinUpdate(f, "ATUALIZACAO_SERVIDOR"));
  const QByteArray linha = LerArquivo(Arquivo(kServidor));
  // The marker is a single CRLF-ended line: "ATIVADO EM", two spaces, then the date as a number in
  // scientific notation with one digit before the point, fourteen after it and a four-digit
  // exponent.
  EXPECT_TRUE(QRegularExpression(R"(^ATIVADO EM  \d\.\d{14}E\+0004\r\n$)").match(QString::fromLatin1(linha)).hasMatch())
      << linha.toStdString();
  // A second create fails while f still holds the marker, so a marker can have only one holder at
  // a time.
  EXPECT_FALSE(md.CriarAtivoQuorinUpdate(md.ArqTravamento_QuorinUpdate, "ATUALIZACAO_SERVIDOR"));
  md.ExcluirAtivoQuorinUpdate(f, "ATUALIZACAO_SERVIDOR");
  EXPECT_FALSE(QFile::exists(Arquivo(kServidor)));
}

// marcador is a file name inside the program folder, comando a shell line whose %1 becomes that
// file's path, and onde the word the message puts after "realizada no".
struct CasoAtualizacao {
  const char* nome;
  const char* marcador;
  const char* comando;  // how the other process holds it
  const char* onde;
};

void PrintTo(const CasoAtualizacao& caso, std::ostream* os) { *os << caso.nome; }

class AtualizacaoEmCurso : public VerificacaoAtualizacao, public ::testing::WithParamInterface<CasoAtualizacao> {};

TEST_P(AtualizacaoEmCurso, MessageShowsAndTheProgramEndsWithoutAKey) {
  const CasoAtualizacao caso = GetParam();
  const QString arquivo = Arquivo(caso.marcador);
  auto outro = ShellSegurando(QString(caso.comando).arg(arquivo));
  // Waiting for the helper's first output line "pronto" makes sure the other process holds the
  // marker before the check runs.
  ASSERT_EQ(outro->PrimeiraLinha(), "pronto");
  Vista vista;
  ObservarJanela(vista);

  EXPECT_FALSE(md.VerificaAtivoQuorinUpdate());

  EXPECT_EQ(encerramentos, 1);
  ASSERT_TRUE(vista.vista);
  EXPECT_EQ(vista.texto, QString("Não é possível abrir o sistema pois uma atualização do QuorinUpdate está sendo "
                                 "realizada no %1.\r\rAguarde a finalização do processo e tente novamente mais tarde.")
                             .arg(caso.onde));
  EXPECT_TRUE(vista.erroVisivel);
  EXPECT_FALSE(vista.avisoVisivel);
  EXPECT_FALSE(vista.simNaoVisivel);
  // When the check returns, frmSYSMensagem is null again, so the window is gone by then.
  EXPECT_EQ(frmSYSMensagem, nullptr);
  EXPECT_TRUE(QFile::exists(arquivo));  // the updater's file is left alone
}

// The server case holds its marker under a non-blocking flock on descriptor 3, while the terminal
// case only keeps the file open for appending. Either way the marker counts as in use, and each
// test takes its name from nome.
INSTANTIATE_TEST_SUITE_P(
    Marcadores, AtualizacaoEmCurso,
    ::testing::Values(CasoAtualizacao{"ServerLocked", "ATIVO_QUORINUPDATE_ATUALIZACAO_SERVIDOR",
                                      "exec 3>>'%1'; flock -n 3", "SERVIDOR"},
                      CasoAtualizacao{"TerminalOpenForWriting", "ATIVO_QUORINUPDATE_ATUALIZACAO_TERMINAL.005",
                                      "exec 3>>'%1'", "TERMINAL"}),
    [](const ::testing::TestParamInfo<CasoAtualizacao>& info) { return std::string(info.param.nome); });

TEST(JanelaMensagem, ButtonsKeysAndTimers) {
  GarantirAplicacao();
  {
    TfrmSYSMensagem janela;
    EXPECT_EQ(janela.size(), QSize(474, 195));
    EXPECT_EQ(janela.Label1->text(), "QuorinUpdate - Atualização Automática");
    EXPECT_TRUE(janela.Timer1->isActive());
    EXPECT_FALSE(janela.Timer2->isActive());
    // With bLigarTimer off, a Timer1 tick stops both timers; with it on, the tick keeps Timer1
    // going and starts Timer2.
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
    // 6 is the result the yes button sets and 7 the one the no button sets, as the checks at the
    // end of this test show.
    int resultado;  // -1: the key does nothing
  };
  // With only OK showing, Return gives 6 and Escape is ignored; with yes and no showing, Enter
  // gives 6 and Escape gives 7.
  for (const Caso caso : {Caso{true, Qt::Key_Return, 6}, Caso{true, Qt::Key_Escape, -1}, Caso{false, Qt::Key_Enter, 6},
                          Caso{false, Qt::Key_Escape, 7}}) {
    TfrmSYSMensagem janela;
    (caso.soOk ? janela.pnSimNao : janela.pnOK)->hide();
    // Starting from -1 tells an ignored key apart from one that set a result.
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
