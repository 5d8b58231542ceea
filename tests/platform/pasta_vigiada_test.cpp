#include "platform/pasta_vigiada.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <atomic>
#include <thread>

#include "platform/caminhos.h"
#include "platform/thread.h"
#include "support/arquivos_teste.h"
#include "support/limite_teste.h"

namespace {

const QString kPasta = QStringLiteral("C:\\quorinwin\\Arquivos\\");

class PastaVigiadaTeste : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(QDir().mkpath(Local())); }
  QString Local() const { return raiz.Raiz() + "/c/QuorinWin/Arquivos/"; }
  QStringList Nomes(const QStringList& caminhos) const {
    QStringList nomes;
    for (const QString& caminho : caminhos) nomes << QFileInfo(caminho).fileName();
    return nomes;
  }

  PastaDeTeste raiz;
};

TEST_F(PastaVigiadaTeste, OneReadingAnswersEveryMaskAsTheMaskSearchDoes) {
  for (const char* nome : {"b.lck", "A.LCK", "c.SQL", ".oculto.LCK", "x.TST"}) GravarArquivo(Local() + nome, "x");
  QDir().mkpath(Local() + "pasta.LCK");
  PastaVigiada pasta(kPasta);
  const std::vector<QStringList> arquivos = pasta.Arquivos({"*.LCK", "*.SQL", "*.PRN"});
  ASSERT_EQ(arquivos.size(), 3u);
  EXPECT_EQ(arquivos[0], ArquivosDaMascara(kPasta + "*.LCK"));
  EXPECT_EQ(Nomes(arquivos[0]), (QStringList{"A.LCK", "b.lck"}));
  EXPECT_EQ(Nomes(arquivos[1]), QStringList{"c.SQL"});
  EXPECT_TRUE(arquivos[2].isEmpty());
  // Other masks at the next look are answered by their own filters.
  const std::vector<QStringList> outras = pasta.Arquivos({"*.tst", "*.LCK"});
  ASSERT_EQ(outras.size(), 2u);
  EXPECT_EQ(Nomes(outras[0]), QStringList{"x.TST"});
  EXPECT_EQ(outras[1], arquivos[0]);
}

// Between looks that find nothing the folder is not read again; what comes into it is found at the
// next look all the same, in every way a file can arrive.
TEST_F(PastaVigiadaTeste, WhatArrivesAfterAnEmptyLookIsFoundAtTheNext) {
  PastaVigiada pasta(kPasta);
  EXPECT_TRUE(pasta.Arquivos({"*.LCK"}).front().isEmpty());
  EXPECT_TRUE(pasta.Arquivos({"*.LCK"}).front().isEmpty());
  GravarArquivo(Local() + "novo.LCK", "1");
  EXPECT_EQ(Nomes(pasta.Arquivos({"*.LCK"}).front()), QStringList{"novo.LCK"});
  EXPECT_EQ(Nomes(pasta.Arquivos({"*.LCK"}).front()), QStringList{"novo.LCK"}) << "found again while it is there";
  QFile::remove(Local() + "novo.LCK");
  EXPECT_TRUE(pasta.Arquivos({"*.LCK"}).front().isEmpty());
  GravarArquivo(raiz.Caminho("fora.LCK"), "2");
  ASSERT_TRUE(QFile::rename(raiz.Caminho("fora.LCK"), Local() + "movido.LCK"));
  EXPECT_EQ(Nomes(pasta.Arquivos({"*.LCK"}).front()), QStringList{"movido.LCK"});
}

// The folder's path is kept; when the folder is not found there any more, it is looked for again.
TEST_F(PastaVigiadaTeste, FolderMadeAnewOrRenamedIsFoundAgain) {
  PastaVigiada pasta(kPasta);
  EXPECT_TRUE(pasta.Arquivos({"*.LCK"}).front().isEmpty());
  ASSERT_TRUE(QDir(raiz.Raiz() + "/c/QuorinWin").rename("Arquivos", "ARQUIVOS"));
  GravarArquivo(raiz.Raiz() + "/c/QuorinWin/ARQUIVOS/a.LCK", "1");
  EXPECT_EQ(pasta.Arquivos({"*.LCK"}).front(), QStringList{raiz.Raiz() + "/c/QuorinWin/ARQUIVOS/a.LCK"});
  ASSERT_TRUE(QDir(raiz.Raiz() + "/c/QuorinWin/ARQUIVOS").removeRecursively());
  EXPECT_TRUE(pasta.Arquivos({"*.LCK"}).front().isEmpty());
  GravarArquivo(Local() + "b.LCK", "2");
  EXPECT_EQ(pasta.Arquivos({"*.LCK"}).front(), QStringList{Local() + "b.LCK"});
}

class ThreadDePausa final : public TThread {
 public:
  using TThread::Pausar;
  void Execute() override {}
};

// A pause that watches the folder keeps its whole length when files arrive meanwhile, and the next
// look finds them.
TEST_F(PastaVigiadaTeste, PauseKeepsItsLengthAndHandsTheNoticesOn) {
  PastaVigiada pasta(kPasta);
  EXPECT_TRUE(pasta.Arquivos({"*.TST"}).front().isEmpty());
  ThreadDePausa thread;
  std::thread outro([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    GravarArquivo(Local() + "X.TST", "sonda");
  });
  QElapsedTimer relogio;
  relogio.start();
  thread.Pausar(300, &pasta);
  EXPECT_GE(relogio.elapsed(), 299);
  outro.join();
  EXPECT_EQ(Nomes(pasta.Arquivos({"*.TST"}).front()), QStringList{"X.TST"});
}

TEST_F(PastaVigiadaTeste, StopCutsAWatchingPauseShort) {
  PastaVigiada pasta(kPasta);
  ThreadDePausa thread;
  std::thread parar([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    thread.Terminate();
  });
  QElapsedTimer relogio;
  relogio.start();
  thread.Pausar(10 * kLimiteTravamentoMs, &pasta);
  EXPECT_LT(relogio.elapsed(), kLimiteTravamentoMs);
  parar.join();
}

}  // namespace
