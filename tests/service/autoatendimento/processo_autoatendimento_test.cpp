/*
 * Checks that a kiosk piece's shell command enters its folder for any folder name, by running it
 * under /bin/sh with pwd as the command and comparing the printed path.
 */
#include "service/autoatendimento/processo_autoatendimento.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QStringList>

#include "platform/execucao.h"
#include "support/arquivos_teste.h"

namespace {

TEST(ProcessoAutoAtendimento, TheShellCommandEntersTheFolderWhateverItsNameHolds) {
  PastaDeTeste pasta;
  // These names hold blanks, quotes and shell expansions; unless the command quotes the folder,
  // the shell splits or expands them and pwd fails or prints another path.
  const QStringList nomes = {"simples", "com brancos", "it's", "''", "$HOME `id` \"x\"; ls"};
  for (const QString& nome : nomes) {
    const QString caminho = pasta.Caminho(nome);
    ASSERT_TRUE(QDir().mkpath(caminho)) << nome.toStdString();
    const PecaAutoAtendimento peca{QStringLiteral("peca"), 1, caminho, QStringLiteral("pwd")};
    PedidoExecucao pedido(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), peca.ComandoShell()});
    pedido.tempoLimiteMs = 30000;
    const ResultadoExecucao shell = ExecutarAteOFim(pedido);
    ASSERT_TRUE(shell.terminou);
    EXPECT_EQ(shell.codigo, 0) << nome.toStdString();
    // pwd ends its output with one newline.
    EXPECT_EQ(QString::fromUtf8(shell.saida), QDir(caminho).absolutePath() + u'\n')
        << nome.toStdString();
  }
}

}  // namespace
