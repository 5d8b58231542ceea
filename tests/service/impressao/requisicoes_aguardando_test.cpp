/*
 * Tests the book of production requests that wait for a department. Falhou records each failed try
 * and spaces the next one out. ATratar drops from a folder listing the requests whose pause has
 * not ended. Terminou closes a request, Da looks it up, and Estado builds the status line. A
 * request is known by its path together with its modification time, so rewriting the file starts a
 * new request. Both clocks are driven by the fixture's agora.
 */
#include "service/impressao/requisicoes_aguardando.h"

#include <gtest/gtest.h>

#include <QFile>

#include "support/arquivos_teste.h"

namespace {

using namespace std::chrono_literals;

// A department with a printer path, which the status line shows in parentheses.
const DepartamentoAguardando kCozinha{"1", "COZINHA", "C:\\QuorinWin\\Impressoras\\cozinha.txt"};
// The empty path is shown as "itens em uso por outra transação" rather than as a printer.
const DepartamentoAguardando kBarPreso{"2", "BAR", ""};

// Builds a waiting outcome from the departments that held the try and the items still unprinted.
ResultadoProducao Aguardando(std::vector<DepartamentoAguardando> departamentos, QList<int> itens) {
  return {DesfechoProducao::Aguardando, std::move(departamentos), std::move(itens)};
}

class Esperas : public ::testing::Test {
 protected:
  // The wall clock is a fixed 20:00 plus the steady time elapsed since inicio, so status times can
  // be predicted. For example, agora at inicio plus 10 s reads as 20:00:10.
  void SetUp() override {
    esperas.Agora = [this] { return agora; };
    esperas.AgoraRelogio = [this] {
      return QDateTime(QDate(2024, 3, 5), QTime(20, 0))
          .addSecs(std::chrono::duration_cast<std::chrono::seconds>(agora - inicio).count());
    };
  }
  // Writes a request into the test folder. By default it is a type-2 production request.
  QString Pedido(const QString& nome, const QByteArray& conteudo = "2|2024/03/05|1001|1,2,3,4,|N|S|") {
    const QString caminho = pasta.Caminho(nome);
    GravarArquivo(caminho, conteudo);
    return caminho;
  }
  // The modification time is what tells a rewritten request apart from the one that failed.
  static QDateTime Modificacao(const QString& caminho) { return QFileInfo(caminho).lastModified(); }

  PastaDeTeste pasta;
  RequisicoesAguardando esperas;
  // The steady clock starts at its zero point, and each test moves agora forward from there.
  const RequisicoesAguardando::Relogio::time_point inicio{};
  RequisicoesAguardando::Relogio::time_point agora{};
};

// The pause between tries starts at 5 s and doubles up to 60 s; the request is passed over until
// its time, the requests beside it are not.
TEST_F(Esperas, ARequestIsPassedOverUntilItsTimeWithPausesFromFiveDoublingToSixtySeconds) {
  const QString a = Pedido("A.PRN"), b = Pedido("B.PRN");
  // The first failure of a path is Primeira; every later one is Outra.
  ASSERT_EQ(esperas.Falhou(a, Modificacao(a), Aguardando({kCozinha}, {1, 2})), RequisicoesAguardando::Falha::Primeira);
  const std::chrono::seconds pausas[] = {5s, 10s, 20s, 40s, 60s, 60s, 60s};
  for (const std::chrono::seconds pausa : pausas) {
    // One second short of the pause, a is still skipped, while b, which never failed, is listed.
    agora += pausa - 1s;
    EXPECT_EQ(esperas.ATratar({a, b}), QStringList{b}) << "1 s before the try after " << pausa.count() << " s";
    agora += 1s;
    EXPECT_EQ(esperas.ATratar({a, b}), (QStringList{a, b})) << "at the try after " << pausa.count() << " s";
    EXPECT_EQ(esperas.Falhou(a, Modificacao(a), Aguardando({kCozinha}, {1, 2})), RequisicoesAguardando::Falha::Outra);
  }
  // Tentativas counts every Falhou, the first included: 1 + 7 = 8.
  EXPECT_EQ(esperas.Da(a)->Tentativas, 1 + static_cast<int>(std::size(pausas)));
}

TEST_F(Esperas, ARequestStillWaitingSixHoursAfterItsFirstFailureIsGivenUp) {
  const QString a = Pedido("A.PRN");
  ASSERT_EQ(esperas.Falhou(a, Modificacao(a), Aguardando({kCozinha}, {1})), RequisicoesAguardando::Falha::Primeira);
  int tentativas = 1;
  // The loop steps 60 s at a time up to 5 h 59 min, which makes 1 + 359 = 360 tries.
  while (agora - inicio < 6h - 60s) {
    agora += 60s;
    ASSERT_EQ(esperas.Falhou(a, Modificacao(a), Aguardando({kCozinha}, {1})), RequisicoesAguardando::Falha::Outra);
    ++tentativas;
  }
  EXPECT_GT(tentativas, 300);
  // At exactly six hours after the first failure the request is given up, and its entry is
  // removed.
  agora = inicio + 6h;
  EXPECT_EQ(esperas.Falhou(a, Modificacao(a), Aguardando({kCozinha}, {1})), RequisicoesAguardando::Falha::Desistida);
  EXPECT_EQ(esperas.Da(a), nullptr);
  EXPECT_FALSE(esperas.Alguma());
  EXPECT_EQ(esperas.ATratar({a}), QStringList{a}) << "no longer passed over";
}

// Each try asks for what the previous one left unprinted; a try that named nothing keeps the list.
TEST_F(Esperas, TheNextTryAsksForTheItemsTheLastOneLeftUnprinted) {
  const QString a = Pedido("A.PRN");
  // BAR drops out at the second failure, leaving COZINHA as the only department.
  esperas.Falhou(a, Modificacao(a), Aguardando({kCozinha, kBarPreso}, {1, 2, 3}));
  EXPECT_EQ(esperas.Da(a)->Itens, (QList<int>{1, 2, 3}));
  esperas.Falhou(a, Modificacao(a), Aguardando({kCozinha}, {2}));
  EXPECT_EQ(esperas.Da(a)->Itens, QList<int>{2});
  // An empty list of unprinted items keeps the previous list {2}.
  esperas.Falhou(a, Modificacao(a), Aguardando({kCozinha}, {}));
  EXPECT_EQ(esperas.Da(a)->Itens, QList<int>{2});
  EXPECT_EQ(esperas.Da(a)->Departamentos.size(), 1u);
}

// Written anew under the same name (another modification time), it is a new request: taken at
// once, and its failure is a first one with pauses and the six hours counted again.
TEST_F(Esperas, ARequestWrittenAnewIsANewRequest) {
  const QString a = Pedido("A.PRN");
  esperas.Falhou(a, Modificacao(a), Aguardando({kCozinha}, {1, 2}));
  agora += 5s;
  esperas.Falhou(a, Modificacao(a), Aguardando({kCozinha}, {2}));
  const QDateTime antiga = Modificacao(a);
  {
    QFile pedido(a);
    ASSERT_TRUE(pedido.open(QIODevice::ReadWrite));
    // Moving the modification time 7 s makes the file count as another request.
    ASSERT_TRUE(pedido.setFileTime(antiga.addSecs(7), QFileDevice::FileModificationTime));
  }
  agora += 1s;
  // At 6 s the old pause (10 s after the second failure) has not ended. The path is still listed
  // because its time changed, and the old entry is dropped.
  EXPECT_EQ(esperas.ATratar({a}), QStringList{a});
  EXPECT_EQ(esperas.Da(a), nullptr);
  EXPECT_EQ(esperas.Falhou(a, Modificacao(a), Aguardando({kCozinha}, {3})), RequisicoesAguardando::Falha::Primeira);
  EXPECT_EQ(esperas.Da(a)->Tentativas, 1);
  // What the old one waited for is not what the new one ended with.
  EXPECT_EQ(esperas.Terminou(a, antiga), std::nullopt);
  EXPECT_FALSE(esperas.Alguma());
}

TEST_F(Esperas, ARequestGoneFromTheFolderIsForgotten) {
  const QString a = Pedido("A.PRN"), b = Pedido("B.PRN");
  esperas.Falhou(a, Modificacao(a), Aguardando({kCozinha}, {1}));
  esperas.Falhou(b, Modificacao(b), Aguardando({kCozinha}, {1}));
  // With a gone from the listing, ATratar forgets it. b failed at 0 s and its 5 s pause has not
  // passed, so nothing is listed.
  QFile::remove(a);
  EXPECT_EQ(esperas.ATratar({b}), QStringList());
  EXPECT_EQ(esperas.Da(a), nullptr);
  ASSERT_NE(esperas.Da(b), nullptr);
  // Terminou hands back the closed record. After that, no request waits.
  const auto terminou = esperas.Terminou(b, Modificacao(b));
  ASSERT_TRUE(terminou.has_value());
  EXPECT_EQ(terminou->Tentativas, 1);
  EXPECT_FALSE(esperas.Alguma());
}

// The status line names each printer once, with the first failure of the requests that wait for
// it, the longest waiting first.
TEST_F(Esperas, TheStatusLineNamesEachPrinterOnceSinceItsFirstFailure) {
  EXPECT_EQ(esperas.Estado(), QString::fromUtf8("Nenhuma impressão aguardando"));
  const QString a = Pedido("A.PRN"), b = Pedido("B.PRN"), c = Pedido("C.PRN");
  // b fails at 10 s, a at 20 s and c at 30 s. BAR is named from b's failure (20:00:10), and
  // COZINHA from a's (20:00:20) rather than c's. The longest-waiting printer comes first.
  agora += 10s;
  esperas.Falhou(b, Modificacao(b), Aguardando({kBarPreso}, {3}));
  agora += 10s;
  esperas.Falhou(a, Modificacao(a), Aguardando({kCozinha}, {1}));
  agora += 10s;
  esperas.Falhou(c, Modificacao(c), Aguardando({kCozinha, kBarPreso}, {1, 3}));
  EXPECT_EQ(esperas.Estado(), QString::fromUtf8("Impressão aguardando: BAR (itens em uso por outra transação) desde "
                                                "05/03/2024 20:00:10; COZINHA "
                                                "(C:\\QuorinWin\\Impressoras\\cozinha.txt) desde 05/03/2024 20:00:20"));
  // Once b and c end, BAR leaves the line, and COZINHA keeps a's time.
  esperas.Terminou(b, Modificacao(b));
  esperas.Terminou(c, Modificacao(c));
  EXPECT_EQ(esperas.Estado(), QString::fromUtf8("Impressão aguardando: COZINHA "
                                                "(C:\\QuorinWin\\Impressoras\\cozinha.txt) desde 05/03/2024 20:00:20"));
  esperas.Terminou(a, Modificacao(a));
  EXPECT_EQ(esperas.Estado(), QString::fromUtf8("Nenhuma impressão aguardando"));
}

TEST_F(Esperas, ADepartmentOfTheDatabaseIsNamedOnOneLine) {
  // A department with no name is shown as "departamento" plus its number, and a line break in its
  // path is shown as "\n". In a list, the repeated COZINHA is named only once.
  EXPECT_EQ(DescricaoAguardando(DepartamentoAguardando{"7", "", "\\\\localhost\\COZ\nINHA"}),
            "departamento 7 (\\\\localhost\\COZ\\nINHA)");
  EXPECT_EQ(DescricaoAguardando({kCozinha, kBarPreso, kCozinha}),
            QString::fromUtf8(
                "COZINHA (C:\\QuorinWin\\Impressoras\\cozinha.txt), BAR (itens em uso por outra transação)"));
}

}  // namespace
