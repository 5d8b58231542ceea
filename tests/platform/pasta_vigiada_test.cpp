#include "platform/pasta_vigiada.h"

#include <gtest/gtest.h>
#include <stdio.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <atomic>
#include <functional>
#include <thread>

#include "platform/caminhos.h"
#include "platform/compartilhamento.h"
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

// The watch hears only of the folder it was set on. When the folder's path comes to lead to another
// one (a link re-pointed, the folder's own or a parent's, as when a file system is mounted over
// either), the next reading that looks (the slow pass) moves the watch there, and what arrives
// there afterwards is announced.
TEST_F(PastaVigiadaTeste, AReadingMovesTheWatchToTheFolderThePathNowLeadsTo) {
  struct Caso {
    const char* ligacao;  // the link, under the root
    const char* dentro;   // the request folder under the link's target
  };
  const Caso casos[] = {{"c/QuorinWin/Arquivos", ""}, {"c/QuorinWin", "/Arquivos"}};
  int numero = 0;
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.ligacao);
    ++numero;
    ASSERT_TRUE(QDir(raiz.Raiz() + "/c/QuorinWin").removeRecursively());
    const QString ligacao = raiz.Raiz() + "/" + caso.ligacao;
    ASSERT_TRUE(QDir().mkpath(QFileInfo(ligacao).path()));
    const QString antiga = raiz.Caminho(QStringLiteral("antiga%1").arg(numero));
    const QString nova = raiz.Caminho(QStringLiteral("nova%1").arg(numero));
    ASSERT_TRUE(QDir().mkpath(antiga + caso.dentro));
    ASSERT_TRUE(QDir().mkpath(nova + caso.dentro));
    ASSERT_TRUE(QFile::link(antiga, ligacao));

    PastaVigiada pasta(kPasta);
    EXPECT_TRUE(pasta.Arquivos({"*.LCK"}).front().isEmpty());
    // Re-pointed at once, as `ln -sfn` does it: a new link moved over the old.
    ASSERT_TRUE(QFile::link(nova, ligacao + ".nova"));
    ASSERT_EQ(::rename(QFile::encodeName(ligacao + ".nova").constData(), QFile::encodeName(ligacao).constData()), 0);
    const QString requisicoes = nova + caso.dentro + "/";
    GravarArquivo(requisicoes + "antes.LCK", "1");
    EXPECT_TRUE(pasta.Arquivos({"*.LCK"}).front().isEmpty()) << "a notice came from the folder not watched";
    pasta.Reler();  // the slow pass
    EXPECT_EQ(Nomes(pasta.Arquivos({"*.LCK"}).front()), QStringList{"antes.LCK"});
    ASSERT_TRUE(QFile::remove(requisicoes + "antes.LCK"));
    EXPECT_TRUE(pasta.Arquivos({"*.LCK"}).front().isEmpty());
    GravarArquivo(requisicoes + "depois.LCK", "2");
    EXPECT_EQ(Nomes(pasta.Arquivos({"*.LCK"}).front()), QStringList{"depois.LCK"})
        << "the watch stayed on the folder the path led to before";
    // The folder left behind is not watched any more: what is made there wakes no one.
    GravarArquivo(antiga + caso.dentro + "/fora.LCK", "3");
    EXPECT_FALSE(pasta.TomarAvisos());
  }
}

class ThreadDePausa final : public TThread {
 public:
  using TThread::Pausar;
  void Execute() override {}
};

// A notice of a file of the thread's masks ends a watching pause at once, in every way a file comes
// to be ready: made, closed by its writer, moved in; a notice of another file does not, and on a
// folder that cannot be watched the pause keeps its length.
TEST_F(PastaVigiadaTeste, ANoticeOfTheThreadsFilesEndsThePauseAtOnce) {
  const QString sonda = Local() + "X.TST";
  const QString fora = raiz.Caminho("X.TST");
  QFile escritor(sonda);
  struct Caso {
    const char* como;
    std::function<void()> antes;    // before the pause
    std::function<void()> durante;  // while it lasts
  };
  const Caso casos[] = {
      {"made", [] {}, [&] { GravarArquivo(sonda, "sonda"); }},
      {"closed by its writer",
       [&] {
         EXPECT_TRUE(escritor.open(QIODevice::WriteOnly));
         escritor.write("sonda");
         escritor.flush();
       },
       [&] { escritor.close(); }},
      {"moved in", [&] { GravarArquivo(fora, "sonda"); }, [&] { EXPECT_TRUE(QFile::rename(fora, sonda)); }},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.como);
    QFile::remove(sonda);
    PastaVigiada pasta(kPasta);
    EXPECT_TRUE(pasta.Arquivos({"*.TST"}).front().isEmpty());
    caso.antes();
    pasta.TomarAvisos();  // the notices of what came before the pause
    ThreadDePausa thread;
    std::atomic<bool> acabou{false};
    bool avisado = false;
    std::thread pausa([&] {
      avisado = thread.Pausar(3600000, &pasta);
      acabou = true;
    });
    GravarArquivo(Local() + "outro.PRN", "1");
    GravarArquivo(Local() + ".oculto.TST", "1");
    QThread::msleep(300);  // time for a pause that ended on them to have ended
    EXPECT_FALSE(acabou) << "a notice of another file ended the pause";
    caso.durante();
    QElapsedTimer relogio;
    relogio.start();
    while (!acabou && relogio.elapsed() < kLimiteTravamentoMs) QThread::msleep(5);
    EXPECT_TRUE(acabou) << "the pause went on after the probe came";
    thread.Terminate();
    pausa.join();
    EXPECT_TRUE(avisado);
    EXPECT_EQ(Nomes(pasta.Arquivos({"*.TST"}).front()), QStringList{"X.TST"});
  }
}

TEST_F(PastaVigiadaTeste, OnAFolderThatCannotBeWatchedThePauseKeepsItsLength) {
  PastaVigiada pasta(kPasta, false);
  EXPECT_TRUE(pasta.Arquivos({"*.TST"}).front().isEmpty());
  EXPECT_EQ(pasta.Descritor(), -1);
  ThreadDePausa thread;
  std::thread outro([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    GravarArquivo(Local() + "X.TST", "sonda");
  });
  EXPECT_FALSE(thread.Pausar(300, &pasta)) << "ended by a notice";
  outro.join();
  EXPECT_EQ(Nomes(pasta.Arquivos({"*.TST"}).front()), QStringList{"X.TST"});
}

// A thread over the folder as the request threads run: each pass takes (deletes) the "*.LCK" files
// no writer holds and answers whether it passed one over, as it does one still empty. With nothing
// left it sleeps for an hour, so what it takes after such a pass it takes on a notice. What it
// passed over it looks at again after its ordinary pause, as the request threads do: a writer's
// close is announced a moment before the file stops counting as open for writing, and a new file a
// moment before it counts as open, so the look a notice wakes may find the file still held, or empty.
class ThreadDePedidos final : public TThread {
 public:
  ThreadDePedidos(PastaVigiada& pasta, int pausaMs) : pasta_(pasta), pausaMs_(pausaMs) {}
  ~ThreadDePedidos() override {
    Terminate();
    WaitFor();
  }
  std::atomic<int> tomados{0};

 protected:
  void Execute() override {
    RepetirAteTerminar(pausaMs_, pasta_, [this] {
      const QStringList arquivos = pasta_.Arquivos({"*.LCK"}).front();
      const std::vector<bool> emEscrita = ArquivosEmEscrita(arquivos);
      bool restou = false;
      for (qsizetype i = 0; i < arquivos.size(); ++i) {
        if (emEscrita[static_cast<size_t>(i)] || QFileInfo(arquivos[i]).size() == 0) {
          restou = true;
        } else if (QFile::remove(arquivos[i])) {
          ++tomados;
        }
      }
      return restou;
    });
  }

 private:
  PastaVigiada& pasta_;
  const int pausaMs_;
};

// The ordinary pause of the request threads.
constexpr int kPausaDosPedidosMs = 50;

class PedidosNaPasta : public PastaVigiadaTeste {
 protected:
  // Waits (up to a limit only a thread asleep for its hour reaches) for `n` files taken.
  bool Tomados(ThreadDePedidos& thread, int n) {
    QElapsedTimer relogio;
    relogio.start();
    while (thread.tomados < n && relogio.elapsed() < kLimiteTravamentoMs) QThread::msleep(2);
    return thread.tomados == n;
  }
};

TEST_F(PedidosNaPasta, AnIdleThreadTakesARequestAsItArrivesAndAHeldOneWhenItsWriterClosesIt) {
  PastaVigiada pasta(kPasta);
  pasta.PausaOciosaMs = 3600000;
  ThreadDePedidos thread(pasta, kPausaDosPedidosMs);
  GravarArquivo(Local() + "primeiro.LCK", "1");
  thread.Start();
  ASSERT_TRUE(Tomados(thread, 1));  // taken by the first pass; the thread sleeps from then on
  GravarArquivo(Local() + "a.LCK", "1");
  EXPECT_TRUE(Tomados(thread, 2)) << "the idle thread did not wake for a new request";

  QFile escritor(Local() + "b.LCK");
  ASSERT_TRUE(escritor.open(QIODevice::WriteOnly));
  escritor.write("1 05");
  escritor.flush();
  QThread::msleep(300);  // time for the passes (its making's, the pauses') that pass it over
  EXPECT_EQ(thread.tomados, 2);
  EXPECT_TRUE(QFile::exists(Local() + "b.LCK"));
  escritor.write(" 0000000012\r\n");
  escritor.close();
  EXPECT_TRUE(Tomados(thread, 3)) << "the held request was not taken when its writer closed it";
}

TEST_F(PedidosNaPasta, OnAFolderThatCannotBeWatchedARequestWaitsForThePause) {
  PastaVigiada pasta(kPasta, false);
  pasta.PausaOciosaMs = 0;  // never used there: the pauses keep their length
  ThreadDePedidos thread(pasta, 3600000);
  GravarArquivo(Local() + "primeiro.LCK", "1");
  thread.Start();
  ASSERT_TRUE(Tomados(thread, 1));
  GravarArquivo(Local() + "a.LCK", "1");
  QThread::msleep(300);  // time for a pause that ended on the notice to have ended
  EXPECT_EQ(thread.tomados, 1);
  EXPECT_TRUE(QFile::exists(Local() + "a.LCK"));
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
