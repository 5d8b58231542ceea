/*
 * Tests how TMD finds an update in progress through marker files. VerificaAtivoQuorinUpdate probes
 * the named markers. A stale marker is removed and the check returns true. A marker another
 * process holds makes the check show an error message, call EncerrarPrograma and return false. The
 * fixture points sPathExecApli at a temporary folder, sets terminal 5 and counts endings instead
 * of exiting. Each test keeps a shell holding the marker open and waits for its "pronto" line
 * before probing, so the probe always meets a held file.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "data/modulo/md.h"
#include "support/arquivos_teste.h"
#include "support/atualizacao_teste.h"
#include "support/mensagem_gravada.h"
#include "support/outro_processo.h"

namespace {

const QString kServidor = "ATIVO_QUORINUPDATE_ATUALIZACAO_SERVIDOR";
const QString kTerminal5 = "ATIVO_QUORINUPDATE_ATUALIZACAO_TERMINAL.005";

class VerificacaoAtualizacao : public ::testing::Test {
 protected:
  void SetUp() override {
    // The trailing slash matters because marker paths are built by appending names to this folder.
    md.sPathExecApli = pasta.path() + "/";
    md.iPDV_CODIGO = 5;
    md.EncerrarPrograma = [this] { ++encerramentos; };
  }
  QString Arquivo(const QString& nome) const { return pasta.filePath(nome); }

  QTemporaryDir pasta;
  MensagemGravada mensagem;
  TMD md;
  int encerramentos = 0;
};

TEST_F(VerificacaoAtualizacao, NoUpdateLeavesNoMarkerBehind) {
  // The file is only written and closed, with no process keeping it open, so the check must treat
  // it as stale.
  GravarArquivo(Arquivo(kTerminal5), "sobra de uma atualização\r\n");  // left over, nobody holds it
  EXPECT_TRUE(md.VerificaAtivoQuorinUpdate());
  EXPECT_EQ(encerramentos, 0);
  // An empty folder shows that the check removed the stale marker and did not leave one of its
  // own.
  EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList());
}

TEST_F(VerificacaoAtualizacao, MarkerHoldsOneLineWithTheDateAsARealNumber) {
  ArquivoExclusivo f;
  ASSERT_TRUE(md.CriarAtivoQuorinUpdate(f, "ATUALIZACAO_SERVIDOR"));
  const QByteArray linha = LerArquivo(Arquivo(kServidor));
  // The line is "ATIVADO EM", two spaces, then a real number in exponent form with 14 decimals,
  // ending in CRLF.
  EXPECT_TRUE(QRegularExpression(R"(^ATIVADO EM  \d\.\d{14}E\+0004\r\n$)").match(QString::fromLatin1(linha)).hasMatch())
      << linha.toStdString();
  // The second create on the same name fails while f still holds the file.
  EXPECT_FALSE(md.CriarAtivoQuorinUpdate(md.ArqTravamento_QuorinUpdate, "ATUALIZACAO_SERVIDOR"));
  md.ExcluirAtivoQuorinUpdate(f, "ATUALIZACAO_SERVIDOR");
  EXPECT_FALSE(QFile::exists(Arquivo(kServidor)));
}

// Each case supplies the marker name, a shell command template whose %1 becomes the marker path,
// and the place name the message must show.
class AtualizacaoEmCurso : public VerificacaoAtualizacao, public ::testing::WithParamInterface<CasoAtualizacao> {};

TEST_P(AtualizacaoEmCurso, MessageShowsAndTheRepeatedProbeEndsTheProgram) {
  const CasoAtualizacao caso = GetParam();
  const QString arquivo = Arquivo(caso.marcador);
  auto outro = ShellSegurando(QString(caso.comando).arg(arquivo));
  ASSERT_EQ(outro->PrimeiraLinha(), "pronto");

  // The probe returns false because another process holds the marker.
  EXPECT_FALSE(md.VerificaAtivoQuorinUpdate());

  EXPECT_EQ(encerramentos, 1);
  ASSERT_EQ(mensagem.mostradas.size(), 1u);
  const PedidoMensagemSistema& pedido = mensagem.mostradas[0];
  EXPECT_EQ(pedido.Texto, MensagemAtualizacao(caso.onde));
  EXPECT_EQ(pedido.Tipo, "ERRO");
  EXPECT_FALSE(pedido.Alto);
  EXPECT_TRUE(pedido.LigarTimer);
  // A count of 1 means the first repeated probe still found the marker held and closed the message
  // early.
  EXPECT_EQ(mensagem.repeticoes, 1);  // the first repeated probe found the update still running
  // The updater's own marker survives the check.
  EXPECT_TRUE(QFile::exists(arquivo));  // the updater's file is left alone
}

TEST_F(VerificacaoAtualizacao, UpdateThatEndsWhileShownLeavesTheWindowUntilOkThenTheProgramEnds) {
  auto outro = ShellSegurando(QString("exec 3>>'%1'").arg(Arquivo(kServidor)));
  ASSERT_EQ(outro->PrimeiraLinha(), "pronto");
  // The hook runs when the message appears: the shell ends and the marker goes before any repeated
  // probe.
  mensagem.AoMostrar = [&] {
    outro.reset();  // the updater is done before the first repeated probe
    QFile::remove(Arquivo(kServidor));
  };
  EXPECT_FALSE(md.VerificaAtivoQuorinUpdate());
  // With the marker gone, no probe closes the window, so all kRepeticoes repetitions run and the
  // program still ends once.
  EXPECT_EQ(mensagem.repeticoes, MensagemGravada::kRepeticoes);  // no probe closed it
  EXPECT_EQ(encerramentos, 1);
  EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList());  // the probes left no marker
}

// The installed service's markers lie in the folder its unit names; those beside the program are not its.
TEST_F(VerificacaoAtualizacao, MarkersLieInTheFolderTheEnvironmentNames) {
  QTemporaryDir estado;
  ASSERT_TRUE(estado.isValid());
  qputenv("QUORIN_UPDATE_DIR", estado.path().toLocal8Bit());
  struct Restaurar {
    // The destructor unsets the variable even when an ASSERT leaves the test early, so later tests
    // see no override.
    ~Restaurar() { qunsetenv("QUORIN_UPDATE_DIR"); }
  } restaurar;
  // A locked marker beside the program is ignored once QUORIN_UPDATE_DIR names another folder.
  auto aoLado = ShellSegurando(QString("exec 3>>'%1'; flock -n 3").arg(Arquivo(kServidor)));
  ASSERT_EQ(aoLado->PrimeiraLinha(), "pronto");
  EXPECT_TRUE(md.VerificaAtivoQuorinUpdate());
  EXPECT_EQ(encerramentos, 0);
  EXPECT_EQ(QDir(estado.path()).entryList(QDir::Files), QStringList());

  // A terminal-5 marker in the named folder is what stops the program.
  auto noEstado = ShellSegurando(QString("exec 3>>'%1'").arg(QDir(estado.path()).filePath(kTerminal5)));
  ASSERT_EQ(noEstado->PrimeiraLinha(), "pronto");
  EXPECT_FALSE(md.VerificaAtivoQuorinUpdate());
  EXPECT_EQ(encerramentos, 1);
  ASSERT_EQ(mensagem.mostradas.size(), 1u);
  EXPECT_EQ(mensagem.mostradas[0].Texto, MensagemAtualizacao("TERMINAL"));
}

// NomeAtualizacao turns each case into a readable test name.
INSTANTIATE_TEST_SUITE_P(Marcadores, AtualizacaoEmCurso, ::testing::ValuesIn(kAtualizacoesEmCurso),
                         NomeAtualizacao);

}  // namespace
