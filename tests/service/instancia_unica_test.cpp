#include "service/instancia_unica.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

#include <unistd.h>

#include <atomic>
#include <memory>

#include "support/aplicacao_qt.h"

namespace {

// A copy of the guard in a process of its own (tests/support/copia), under a name of this test,
// so that no running program of the machine takes part. Its report lines are read as they come.
class Copia {
 public:
  explicit Copia(const QString& nome, const QStringList& opcoes = {}) {
    processo_.start(QUORIN_COPIA, QStringList{nome} + opcoes);
    processo_.waitForStarted(10000);
    primeira_ = ProximaLinha();
  }
  ~Copia() {
    if (processo_.state() == QProcess::NotRunning) return;
    processo_.closeWriteChannel();
    if (!processo_.waitForFinished(5000)) {
      processo_.kill();
      processo_.waitForFinished(5000);
    }
  }
  Copia(const Copia&) = delete;
  Copia& operator=(const Copia&) = delete;

  // The line it printed first: "primeira" or "segunda".
  QString Inicio() const { return primeira_; }
  // The next report line, or empty text when none came within the time.
  QString ProximaLinha(int milissegundos = 10000) {
    while (!processo_.canReadLine()) {
      if (processo_.state() == QProcess::NotRunning && processo_.bytesAvailable() == 0) return {};
      if (!processo_.waitForReadyRead(milissegundos)) return {};
    }
    return QString::fromLocal8Bit(processo_.readLine()).trimmed();
  }
  bool Terminou(int milissegundos = 10000) { return processo_.waitForFinished(milissegundos); }
  int CodigoSaida() const { return processo_.exitCode(); }
  bool Rodando() const { return processo_.state() == QProcess::Running; }
  qint64 Pid() const { return processo_.processId(); }
  void Matar() {
    processo_.kill();
    processo_.waitForFinished(5000);
  }

 private:
  QProcess processo_;
  QString primeira_;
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
  EXPECT_EQ(nova.ProximaLinha(), "primeira");
  EXPECT_TRUE(nova.Rodando());

  Copia terceira(nome);
  EXPECT_EQ(terceira.Inicio(), "segunda");
  EXPECT_EQ(terceira.ProximaLinha(), "encerrando");
  EXPECT_TRUE(terceira.Terminou());
  EXPECT_EQ(nova.ProximaLinha(), "atendida normal");
  EXPECT_TRUE(nova.Rodando());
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
