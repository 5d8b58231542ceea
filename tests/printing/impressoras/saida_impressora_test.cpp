/*
 * Tests opening a print port and writing lines to it. The fixture records every pause instead of
 * sleeping, sends the main log to a temporary folder and restores both afterwards, while
 * JanelaGravada collects the on-screen lines. A port that never opens is tried four times with
 * three 5000 ms pauses, and each try adds one screen line and one log line. ImprimirLinha moves to
 * a line and column and writes at once.
 */
#include "printing/impressoras/saida_impressora.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <vector>

#include "data/funcoes/funcoes_log.h"
#include "platform/erro_entrada_saida.h"
#include "support/arquivos_teste.h"
#include "support/janela_gravada.h"

namespace {

// The pauses live in a global because DefinirEsperaImpressao takes a plain function pointer, which
// cannot capture the fixture.
std::vector<int> esperas;
void GravarEspera(int ms) { esperas.push_back(ms); }

// A port that never opens, with the on-screen and main-log lines of each try recorded and the
// pauses recorded instead of slept.
class AbrirImpressaoTeste : public testing::Test {
 protected:
  void SetUp() override {
    esperas.clear();
    DefinirEsperaImpressao(&GravarEspera);
    pastaLogAnterior_ = PastaLog();
    DefinirPastaLog(pasta_.Caminho(QStringLiteral("log/")));
  }
  void TearDown() override {
    // Puts the wait hook and the previous log folder back so that later tests are not affected.
    DefinirEsperaImpressao(nullptr);
    DefinirPastaLog(pastaLogAnterior_);
  }
  QStringList LinhasDoLog() const {
    QStringList linhas;
    for (const QString& linha :
         QString::fromLatin1(LerArquivo(pasta_.Caminho(QStringLiteral("log/GerenciadorQuorinMobile.LOG"))))
             .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
      linhas << linha.mid(20);  // without "dd/mm/yyyy hh:nn:ss "
    }
    return linhas;
  }

  PastaDeTeste pasta_;
  JanelaGravada janela_;
  QString pastaLogAnterior_;
};

}  // namespace

TEST_F(AbrirImpressaoTeste, PortThatNeverOpensIsTriedFourTimes) {
  const QString porta = QStringLiteral("COM99");
  const QString memo = QStringLiteral(
      "Problema na impressão da produção. [EP999] Erro ao abrir impressão da porta: COM99. Erro: No such file "
      "or directory.");
  const QString log =
      QStringLiteral("AbrirImpressao - Erro ao abrir a impressão da porta: COM99 Error = No such file or directory");
  ArquivoPorta f;
  EXPECT_FALSE(AbrirImpressao(f, porta, true, 1));
  EXPECT_FALSE(f.Aberto());
  EXPECT_EQ(janela_.Memo(), QStringList(4, memo));
  EXPECT_EQ(LinhasDoLog(), QStringList(4, log));
  // Three pauses for four tries: no pause follows the last failure.
  EXPECT_EQ(esperas, (std::vector<int>{5000, 5000, 5000}));
}

TEST_F(AbrirImpressaoTeste, WithoutRepeatThePortIsTriedOnce) {
  ArquivoPorta f;
  // With repeat off, the port is tried once and never paused on.
  EXPECT_FALSE(AbrirImpressao(f, QStringLiteral("COM99"), false, 0));
  EXPECT_EQ(janela_.Memo().size(), 1);
  EXPECT_EQ(LinhasDoLog().size(), 1);
  EXPECT_TRUE(esperas.empty());
}

TEST_F(AbrirImpressaoTeste, WindowsPathOpensItsMappedFile) {
  ArquivoPorta f;
  // A Windows drive path maps to a folder named by the lowercase drive letter under the test root,
  // so C:\ticket.txt opens <root>/c/ticket.txt.
  ASSERT_TRUE(AbrirImpressao(f, QStringLiteral(R"(C:\ticket.txt)"), true, 1));
  int linha = 0;
  ImprimirLinha(1, 0, linha, f, QStringLiteral("ok"));
  f.Fechar();
  EXPECT_EQ(LerArquivo(pasta_.Raiz() + QStringLiteral("/c/ticket.txt")), QByteArray("\r\nok"));
  EXPECT_TRUE(janela_.Memo().isEmpty());
  EXPECT_TRUE(esperas.empty());
}

TEST(ImprimirLinha, LineNumbersColumnsAndFlushOfEachPiece) {
  QTemporaryDir pasta;
  const QString caminho = pasta.filePath(QStringLiteral("porta.txt"));
  ArquivoPorta f;
  f.Abrir(caminho);
  int linhaAtual = 1;
  ImprimirLinha(3, 0, linhaAtual, f, QString::fromUtf8("Feijão"));
  EXPECT_EQ(linhaAtual, 3);
  EXPECT_EQ(LerArquivo(caminho), QByteArray("\r\n\r\nFeij\xE3o")) << "each line is at the port at once";
  ImprimirLinha(3, 0, linhaAtual, f, QStringLiteral(" 2x"));
  // Asking for the current line or an earlier one appends to the current line without moving.
  ImprimirLinha(2, 0, linhaAtual, f, QStringLiteral("!"));
  EXPECT_EQ(linhaAtual, 3);
  // Column 2 puts three spaces before the text after the line break.
  ImprimirLinha(4, 2, linhaAtual, f, QStringLiteral("col"));
  EXPECT_EQ(linhaAtual, 4);
  EXPECT_EQ(LerArquivo(caminho), QByteArray("\r\n\r\nFeij\xE3o 2x!\r\n   col"));
}

TEST(ImprimirLinha, WriteErrorsReachTheCaller) {
  ArquivoPorta fechado;
  int linha = 0;
  // A port that was never opened raises ErroEntradaSaida instead of failing silently.
  EXPECT_THROW(ImprimirLinha(1, 0, linha, fechado, QStringLiteral("x")), ErroEntradaSaida);

  ArquivoPorta cheio;
  cheio.Abrir(QStringLiteral("/dev/full"));
  try {
    ImprimirLinha(1, 0, linha, cheio, QStringLiteral("x"));
    ADD_FAILURE() << "a write to a full device must raise";
  } catch (const ErroEntradaSaida& e) {
    // The exception carries the system's error text for the full device.
    EXPECT_EQ(e.Mensagem(), QStringLiteral("No space left on device"));
  }
}
