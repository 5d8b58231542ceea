#include "service/programa/instancia_unica.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

#include <vector>

#include <atomic>
#include <memory>

#include "data/funcoes/funcoes_log.h"
#include "platform/win1252.h"
#include "support/aplicacao_qt.h"
#include "support/arquivos_teste.h"
#include "support/outro_processo.h"
#include "support/outro_usuario.h"

namespace {

// A helper program in a process of its own, under a name of this test, so that no running program
// of the machine takes part; run as the user nobody (through setpriv, a copy that user can reach),
// it stands for another user of the machine. Its report lines are read as they come.
class Relator {
 public:
  Relator(const char* programa, const QStringList& argumentos, bool outroUsuario = false)
      : copia_(outroUsuario ? std::make_unique<ProgramaDeOutroUsuario>(programa) : nullptr),
        processo_(copia_ ? QStringLiteral("setpriv") : QString::fromLocal8Bit(programa),
                  copia_ ? QStringList{"--reuid=65534", "--regid=65534", "--clear-groups", copia_->Caminho()} + argumentos
                         : argumentos,
                  copia_ ? std::optional(copia_->Ambiente()) : std::nullopt) {}

  // The line it printed first.
  QString Inicio() const { return processo_.PrimeiraLinha(); }
  // The next report line, or empty text when none came within the time.
  QString ProximaLinha(int milissegundos = 10000) { return processo_.ProximaLinha(milissegundos); }

 protected:
  std::unique_ptr<ProgramaDeOutroUsuario> copia_;
  OutroProcesso processo_;
};

// A copy of the guard (tests/support/copia); its first line is "primeira" or "segunda".
class Copia : public Relator {
 public:
  explicit Copia(const QString& nome, const QStringList& opcoes = {}) : Relator(QUORIN_COPIA, QStringList{nome} + opcoes) {}

  bool Terminou(int milissegundos = 10000) { return processo_.Processo().Terminou(milissegundos); }
  int CodigoSaida() { return processo_.Processo().Codigo(); }
  bool Rodando() { return processo_.Processo().Rodando(); }
  qint64 Pid() { return processo_.Processo().Pid(); }
  void Matar() { processo_.Processo().Matar(); }
};

// A peer of the channel that is not the guard (tests/support/par); its first line is "escutando",
// "conectado", or what kept it from that.
class Par : public Relator {
 public:
  Par(const QString& nome, const QString& modo, const QStringList& linha = {}, bool outroUsuario = false)
      : Relator(QUORIN_PAR, QStringList{nome, modo} + linha, outroUsuario) {}
};

QString NomeDoTeste() {
  static std::atomic<int> contador{0};
  return QStringLiteral("/GerenciadorQuorinImpressao.teste.%1.%2")
      .arg(QCoreApplication::applicationPid())
      .arg(contador++);
}

class InstanciaUnicaTeste : public ::testing::Test {
 protected:
  void SetUp() override { AplicacaoQt(); }
  const QString nome = NomeDoTeste();
};

TEST_F(InstanciaUnicaTeste, TheRunningCopyRestoresItselfAnswersAndTheNewCopyEnds) {
  Copia primeira(nome, {"minimizada"});
  ASSERT_EQ(primeira.Inicio(), "primeira");
  Copia segunda(nome);
  ASSERT_EQ(segunda.Inicio(), "segunda");
  EXPECT_EQ(segunda.ProximaLinha(), "encerrando");
  ASSERT_TRUE(segunda.Terminou());
  EXPECT_EQ(segunda.CodigoSaida(), 0);
  EXPECT_EQ(primeira.ProximaLinha(), "atendida normal");
  EXPECT_TRUE(primeira.Rodando());
  // The name lives in no folder: nothing is left on disk for a killed copy.
  EXPECT_FALSE(QFileInfo::exists(nome));
}

TEST_F(InstanciaUnicaTeste, AKilledFirstCopyDoesNotBlockTheNextFirstCopy) {
  {
    Copia morta(nome);
    ASSERT_EQ(morta.Inicio(), "primeira");
    morta.Matar();
  }
  Copia nova(nome);
  EXPECT_EQ(nova.Inicio(), "primeira");
  Copia outra(nome);
  EXPECT_EQ(outra.Inicio(), "segunda");
  EXPECT_EQ(outra.ProximaLinha(), "encerrando");
  EXPECT_TRUE(outra.Terminou());
  EXPECT_EQ(nova.ProximaLinha(), "atendida normal");
}

TEST_F(InstanciaUnicaTeste, AfterTheFirstCopyEndsTheNextOneIsFirstAgain) {
  {
    Copia primeira(nome);
    ASSERT_EQ(primeira.Inicio(), "primeira");
  }
  Copia depois(nome);
  EXPECT_EQ(depois.Inicio(), "primeira");
}

TEST_F(InstanciaUnicaTeste, ACopyStillWithoutItsMainWindowDoesNotAnswer) {
  Copia iniciando(nome, {"sem-janela"});
  ASSERT_EQ(iniciando.Inicio(), "primeira");
  Copia nova(nome);
  ASSERT_EQ(nova.Inicio(), "segunda");
  EXPECT_EQ(nova.ProximaLinha(1500), "");
  EXPECT_TRUE(nova.Rodando());
  EXPECT_EQ(iniciando.ProximaLinha(100), "");
}

// A new copy that got past the marker ends the running copy; the answer that copy had already sent
// is ignored, and the new copy keeps running as the only one and answers the copies after it.
TEST_F(InstanciaUnicaTeste, TheAnswerOfACopyThatWasEndedIsIgnoredAndOneCopyKeepsRunning) {
  Copia antiga(nome);
  ASSERT_EQ(antiga.Inicio(), "primeira");
  Copia nova(nome, {"encerrar", QString::number(antiga.Pid())});
  ASSERT_EQ(nova.Inicio(), "segunda");
  EXPECT_EQ(antiga.ProximaLinha(), "atendida normal");
  ASSERT_TRUE(antiga.Terminou());
  // It goes on alone, and takes the name once the link to the copy it ended is gone.
  const QStringList linhas{nova.ProximaLinha(), nova.ProximaLinha()};
  EXPECT_TRUE(linhas.contains("sem resposta")) << linhas.join(", ").toStdString();
  EXPECT_TRUE(linhas.contains("primeira")) << linhas.join(", ").toStdString();
  EXPECT_TRUE(nova.Rodando());

  Copia terceira(nome);
  EXPECT_EQ(terceira.Inicio(), "segunda");
  EXPECT_EQ(terceira.ProximaLinha(), "encerrando");
  EXPECT_TRUE(terceira.Terminou());
  EXPECT_EQ(nova.ProximaLinha(), "atendida normal");
  EXPECT_TRUE(nova.Rodando());
}

// The name can be reached by every user of the machine: the running copy talks only to processes of
// its own user, and closes the link of any other unread and unanswered.
TEST_F(InstanciaUnicaTeste, TheRunningCopyNeitherAnswersNorRestoresItselfForAnotherUser) {
  if (const QString falta = SemOutroUsuario(); !falta.isEmpty()) GTEST_SKIP() << falta.toStdString();
  Copia primeira(nome, {"minimizada"});
  ASSERT_EQ(primeira.Inicio(), "primeira");
  Par estranho(nome, "conectar", {}, true);
  ASSERT_EQ(estranho.Inicio(), "conectado");
  EXPECT_EQ(estranho.ProximaLinha(), "fechada");

  // Its own user's next copy is answered as ever, and the window was not restored for the other.
  Copia segunda(nome);
  ASSERT_EQ(segunda.Inicio(), "segunda");
  EXPECT_EQ(segunda.ProximaLinha(), "encerrando");
  EXPECT_EQ(primeira.ProximaLinha(), "atendida normal");
}

// A process of another user that took the name first cannot make a starting copy end.
TEST_F(InstanciaUnicaTeste, ACopyIgnoresTheAnswerOfAnotherUsersProcessAndGoesOnAlone) {
  if (const QString falta = SemOutroUsuario(); !falta.isEmpty()) GTEST_SKIP() << falta.toStdString();
  Par estranho(nome, "escutar", {}, true);
  ASSERT_EQ(estranho.Inicio(), "escutando");
  Copia nova(nome);
  ASSERT_EQ(nova.Inicio(), "segunda");
  EXPECT_EQ(nova.ProximaLinha(), "sem resposta");
  EXPECT_TRUE(nova.Rodando());
}

// Only "2 <pid>" from the process that listens on the name counts; anything else ends the link
// and the copy goes on as the only one.
TEST_F(InstanciaUnicaTeste, ACopyGoesOnAloneAfterAnAnswerThatIsNotWellFormed) {
  const QString longa(200, u'2');
  const QStringList respostas{"2 x", "2 1", "2", "2 %p 9", longa, "1 %p"};
  for (const QString& resposta : respostas) {
    const QString nomeCaso = NomeDoTeste();
    Par falso(nomeCaso, "escutar", {resposta});
    ASSERT_EQ(falso.Inicio(), "escutando");
    Copia nova(nomeCaso);
    ASSERT_EQ(nova.Inicio(), "segunda") << resposta.toStdString();
    EXPECT_EQ(nova.ProximaLinha(), "sem resposta") << resposta.toStdString();
    EXPECT_TRUE(nova.Rodando()) << resposta.toStdString();
  }
}

// The answer counts only within the copy's time; one that comes later changes nothing, and the copy
// takes the name when the running copy goes.
TEST_F(InstanciaUnicaTeste, AnAnswerAfterTheCopysTimeIsIgnored) {
  QLocalServer tardio;
  tardio.setSocketOptions(QLocalServer::AbstractNamespaceOption);
  ASSERT_TRUE(tardio.listen(nome));
  Copia nova(nome, {"prazo", "200"});
  ASSERT_EQ(nova.Inicio(), "segunda");
  ASSERT_TRUE(tardio.waitForNewConnection(10000));
  std::unique_ptr<QLocalSocket> link(tardio.nextPendingConnection());
  ASSERT_TRUE(link);
  EXPECT_EQ(nova.ProximaLinha(), "sem resposta");
  link->write("2 " + QByteArray::number(QCoreApplication::applicationPid()) + "\n");
  ASSERT_TRUE(link->waitForBytesWritten(10000));
  tardio.close();
  link->disconnectFromServer();
  link.reset();
  EXPECT_EQ(nova.ProximaLinha(), "primeira");
  EXPECT_TRUE(nova.Rodando());
}

// One line of a bounded length a link, and a bounded number of links at once: a peer cannot make the
// running copy hold lines or descriptors without end.
TEST_F(InstanciaUnicaTeste, TheRunningCopyBoundsTheLinesAndTheLinksOfItsPeers) {
  Copia primeira(nome);
  ASSERT_EQ(primeira.Inicio(), "primeira");
  {
    Par longo(nome, "conectar", {"1 " + QString(200, u'9')});
    ASSERT_EQ(longo.Inicio(), "conectado");
    EXPECT_EQ(longo.ProximaLinha(), "fechada");
  }

  std::vector<std::unique_ptr<QLocalSocket>> calados;
  for (int i = 0; i < kConexoesInstanciaMaximas; ++i) {
    auto socket = std::make_unique<QLocalSocket>();
    socket->setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    socket->connectToServer(nome);
    ASSERT_TRUE(socket->waitForConnected(10000));
    calados.push_back(std::move(socket));
  }
  {
    Par demais(nome, "conectar");
    ASSERT_EQ(demais.Inicio(), "conectado");
    EXPECT_EQ(demais.ProximaLinha(), "fechada");
  }
  // A link given back makes room again (once the running copy has seen it go).
  calados.back()->abort();
  calados.pop_back();
  QString resposta;
  for (int tentativa = 0; tentativa < 100 && !resposta.startsWith("resposta"); ++tentativa) {
    Par outro(nome, "conectar");
    ASSERT_EQ(outro.Inicio(), "conectado");
    resposta = outro.ProximaLinha();
  }
  EXPECT_TRUE(resposta.startsWith("resposta 2 ")) << resposta.toStdString();
  EXPECT_EQ(primeira.ProximaLinha(), "atendida normal");
}

// A program of another user that holds the name makes a start go on without this guard: at once
// when it takes the link, after the two connection tries when it takes none. Either way the main
// log says once that the name is another user's; a holder of this user's own is not named there.
TEST_F(InstanciaUnicaTeste, ANameHeldByAnotherUsersProgramIsNamedOnceInTheMainLog) {
  if (const QString falta = SemOutroUsuario(); !falta.isEmpty()) GTEST_SKIP() << falta.toStdString();
  struct Caso {
    const char* modo;
    const char* inicio;
    bool outroUsuario;
    int linhas;
  };
  const Caso casos[] = {
      {"escutar", "escutando", true, 1},
      {"ocupar", "ocupando", true, 1},
      {"ocupar", "ocupando", false, 0},
  };
  PastaDeTeste pasta;
  DefinirPastaLog(pasta.Caminho("Log/"));
  const QString log = pasta.Caminho("Log/GerenciadorQuorinMobile.LOG");
  for (const Caso& caso : casos) {
    SCOPED_TRACE(std::string(caso.modo) + (caso.outroUsuario ? ", another user" : ", this user"));
    const QString nomeCaso = NomeDoTeste();
    Par dono(nomeCaso, caso.modo, {}, caso.outroUsuario);
    ASSERT_EQ(dono.Inicio(), caso.inicio);
    QFile::remove(log);
    {
      ControleInstancia nova(nomeCaso);
      EXPECT_FALSE(nova.Primeira());
    }
    const QStringList linhas = DeAnsi(LerArquivo(log)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    EXPECT_EQ(linhas.size(), caso.linhas) << linhas.join(" | ").toStdString();
    for (const QString& linha : linhas) {
      EXPECT_TRUE(linha.endsWith(QStringLiteral("MutexControl - o canal de cópia única %1 está ocupado por um programa "
                                                "de outro usuário (uid 65534); o programa segue sem essa proteção.")
                                     .arg(nomeCaso)))
          << linha.toStdString();
    }
  }
  DefinirPastaLog(QString());
}

TEST_F(InstanciaUnicaTeste, InProcessTheFirstHoldsTheNameUntilItGoes) {
  auto primeira = std::make_unique<ControleInstancia>(nome);
  EXPECT_TRUE(primeira->Primeira());
  {
    ControleInstancia segunda(nome);
    EXPECT_FALSE(segunda.Primeira());
  }
  primeira.reset();
  ControleInstancia depois(nome);
  EXPECT_TRUE(depois.Primeira());
}

TEST_F(InstanciaUnicaTeste, CopiesOnOtherWindowsRootsDoNotMeet) {
  const QByteArray antes = qgetenv("QUORIN_ROOT");
  qputenv("QUORIN_ROOT", "/tmp/raiz-um");
  const QString um = NomeInstanciaUnica();
  qputenv("QUORIN_ROOT", "/tmp/raiz-dois");
  const QString dois = NomeInstanciaUnica();
  qputenv("QUORIN_ROOT", antes);
  EXPECT_TRUE(um.startsWith(QStringLiteral("/GerenciadorQuorinImpressao.%1.").arg(::getuid())));
  EXPECT_NE(um, dois);
}

}  // namespace
