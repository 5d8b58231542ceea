/*
 * Checks TThreadTeste, which answers probe files by renaming every ".TST" in a name to ".RET".
 * Passada does one pass, and Start runs passes on a thread until Terminate and WaitFor. The pass
 * logs its start and end to a category log named by the day, and rename failures go to the main
 * log. Other files are left as they are.
 */
#include "service/thread_teste.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QThread>
#include <functional>

#include "data/funcoes_log.h"
#include "platform/caminhos.h"
#include "platform/win1252.h"
#include "support/arquivos_teste.h"

namespace {

class ThreadTeste : public ::testing::Test {
 protected:
  void SetUp() override {
    DefinirPastaLog(raiz.Caminho("Log/"));
    // The Windows-style path is mapped to a local folder, the same one the thread is given below.
    pasta = CaminhoLocal("C:\\quorinwin\\Arquivos\\");
    QDir().mkpath(pasta);
  }
  void TearDown() override { DefinirPastaLog(QString()); }

  QStringList Arquivos() const { return QDir(pasta).entryList(QDir::Files, QDir::Name); }
  QString MainLog() const { return DeAnsi(LerArquivo(raiz.Caminho("Log/GerenciadorQuorinMobile.LOG"))); }
  // Polls every 5 ms for up to 10 s and returns a final check, so a condition met at the last
  // moment still counts.
  bool Esperar(const std::function<bool()>& condicao) {
    QElapsedTimer relogio;
    relogio.start();
    while (!condicao() && relogio.elapsed() < 10000) QThread::msleep(5);
    return condicao();
  }

  PastaDeTeste raiz;
  QString pasta;
};

TEST_F(ThreadTeste, OnePassAnswersEveryProbeUnderItsReplyName) {
  // Three files, and the pass must give "X.RET" with the probe's content and "pdv.RET.RET", where
  // both occurrences are replaced, and must leave "outro.PRN" alone.
  GravarArquivo(pasta + "X.TST", "sonda");
  GravarArquivo(pasta + "pdv.TST.TST", "");
  GravarArquivo(pasta + "outro.PRN", "1|");
  TThreadTeste teste("C:\\quorinwin\\Arquivos\\");
  teste.Passada();
  EXPECT_EQ(Arquivos(), (QStringList{"X.RET", "outro.PRN", "pdv.RET.RET"}));
  EXPECT_EQ(LerArquivo(pasta + "X.RET"), "sonda");
  // The category log is named with today's date, so it must be read on the same day as the pass.
  const QString categoria = DeAnsi(LerArquivo(CaminhoLocal(
      "C:\\QuorinWin\\Log\\GerencMobile_" + QDate::currentDate().toString("yyyy-MM-dd") + "_ThreadExecArquivo.LOG")));
  EXPECT_TRUE(categoria.contains(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d\\.\\d{3} TThreadTeste\\r\\n"
                                                    "\\d\\d:\\d\\d:\\d\\d\\.\\d{3} TThreadTeste - fim\\r\\n$")))
      << categoria.toStdString();
}

// Only an upper-case ".TST" is matched: "x.tst" stays put, and no rename is even tried.
TEST_F(ThreadTeste, ProbeWhoseExtensionIsInOtherLettersIsLeftAlone) {
  GravarArquivo(pasta + "x.tst", "");
  TThreadTeste teste("C:\\quorinwin\\Arquivos\\");
  teste.Passada();
  EXPECT_EQ(Arquivos(), QStringList{"x.tst"});
  EXPECT_FALSE(MainLog().contains("Erro ao renomear"));
}

TEST_F(ThreadTeste, RunningThreadAnswersAndRetriesWhileAnOldReplyIsInTheWay) {
  TThreadTeste teste("C:\\quorinwin\\Arquivos\\");
  teste.Start();
  GravarArquivo(pasta + "A.TST", "a");
  EXPECT_TRUE(Esperar([&] { return QFile::exists(pasta + "A.RET"); }));

  // An old "B.RET" blocks the rename: the error is logged and the old content stays until that
  // file goes, and a later pass then renames "B.TST".
  GravarArquivo(pasta + "B.RET", "antiga");
  GravarArquivo(pasta + "B.TST", "nova");
  EXPECT_TRUE(Esperar([&] { return MainLog().contains("Erro ao renomear o arquivo: B.TST"); }));
  EXPECT_EQ(LerArquivo(pasta + "B.RET"), "antiga");
  QFile::remove(pasta + "B.RET");
  EXPECT_TRUE(Esperar([&] { return LerArquivo(pasta + "B.RET") == "nova"; }));
  EXPECT_FALSE(QFile::exists(pasta + "B.TST"));
  teste.Terminate();
  teste.WaitFor();
}

}  // namespace
