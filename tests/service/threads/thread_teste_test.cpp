#include "service/threads/thread_teste.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QThread>
#include <functional>

#include "data/funcoes/funcoes_log.h"
#include "platform/caminhos.h"
#include "platform/win1252.h"
#include "support/arquivos_teste.h"

namespace {

class ThreadTeste : public ::testing::Test {
 protected:
  void SetUp() override {
    DefinirPastaLog(raiz.Caminho("Log/"));
    pasta = CaminhoLocal("C:\\quorinwin\\Arquivos\\");
    QDir().mkpath(pasta);
  }
  void TearDown() override { DefinirPastaLog(QString()); }

  QStringList Arquivos() const { return QDir(pasta).entryList(QDir::Files, QDir::Name); }
  QString MainLog() const { return DeAnsi(LerArquivo(raiz.Caminho("Log/GerenciadorQuorinMobile.LOG"))); }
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
  GravarArquivo(pasta + "X.TST", "sonda");
  GravarArquivo(pasta + "pdv.TST.TST", "");
  GravarArquivo(pasta + "outro.PRN", "1|");
  TThreadTeste teste("C:\\quorinwin\\Arquivos\\");
  teste.Passada();
  EXPECT_EQ(Arquivos(), (QStringList{"X.RET", "outro.PRN", "pdv.RET.RET"}));
  EXPECT_EQ(LerArquivo(pasta + "X.RET"), "sonda");
  const QString categoria = DeAnsi(LerArquivo(CaminhoLocal(
      "C:\\QuorinWin\\Log\\GerencMobile_" + QDate::currentDate().toString("yyyy-MM-dd") + "_ThreadExecArquivo.LOG")));
  EXPECT_TRUE(categoria.contains(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d\\.\\d{3} TThreadTeste\\r\\n"
                                                    "\\d\\d:\\d\\d:\\d\\d\\.\\d{3} TThreadTeste - fim\\r\\n$")))
      << categoria.toStdString();
}

// Names ignore letter case, as they do for the prober: every ".TST" in any case becomes ".RET", and
// a reply of that name left from an earlier probe, in any case, is replaced at once.
struct CasoSonda {
  const char* nome;
  QStringList antes;    // files before the pass (a reply's content "antiga", a probe's "nova")
  QStringList depois;   // files after it
  QString resposta;     // the reply that must hold the probe's content
};

void PrintTo(const CasoSonda& caso, std::ostream* os) { *os << caso.nome; }

class SondaDoTeste : public ThreadTeste, public ::testing::WithParamInterface<CasoSonda> {};

TEST_P(SondaDoTeste, IsAnsweredInOnePassUnderItsReplyName) {
  const CasoSonda caso = GetParam();
  for (const QString& nome : caso.antes)
    GravarArquivo(pasta + nome, nome.endsWith(".tst", Qt::CaseInsensitive) ? "nova" : "antiga");
  TThreadTeste teste("C:\\quorinwin\\Arquivos\\");
  teste.Passada();
  EXPECT_EQ(Arquivos(), caso.depois);
  EXPECT_EQ(LerArquivo(pasta + caso.resposta), "nova");
  EXPECT_FALSE(MainLog().contains("Erro ao renomear"));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, SondaDoTeste,
    ::testing::Values(CasoSonda{"LowerCase", {"lower.tst"}, {"lower.RET"}, "lower.RET"},
                      CasoSonda{"MixedCase", {"Pdv.Tst"}, {"Pdv.RET"}, "Pdv.RET"},
                      CasoSonda{"EveryOccurrence", {"a.tst.TST"}, {"a.RET.RET"}, "a.RET.RET"},
                      CasoSonda{"StaleReply", {"B.RET", "B.TST"}, {"B.RET"}, "B.RET"},
                      CasoSonda{"StaleReplyInOtherCase", {"c.ret", "c.tst"}, {"c.ret"}, "c.ret"}),
    [](const ::testing::TestParamInfo<CasoSonda>& info) { return std::string(info.param.nome); });

TEST_F(ThreadTeste, RunningThreadAnswersEveryProbeWhileOldRepliesLie) {
  TThreadTeste teste("C:\\quorinwin\\Arquivos\\");
  teste.Start();
  GravarArquivo(pasta + "A.TST", "a");
  EXPECT_TRUE(Esperar([&] { return QFile::exists(pasta + "A.RET"); }));

  // The prober gave up on an earlier reply of the same name: the new probe still gets its answer,
  // and the probes after it are not held up.
  GravarArquivo(pasta + "B.RET", "antiga");
  GravarArquivo(pasta + "B.TST", "nova");
  EXPECT_TRUE(Esperar([&] { return LerArquivo(pasta + "B.RET") == "nova"; }));
  GravarArquivo(pasta + "C.TST", "c");
  EXPECT_TRUE(Esperar([&] { return QFile::exists(pasta + "C.RET"); }));
  EXPECT_EQ(Arquivos(), (QStringList{"A.RET", "B.RET", "C.RET"}));
  EXPECT_FALSE(MainLog().contains("Erro ao renomear"));
  teste.Terminate();
  teste.WaitFor();
}

}  // namespace
