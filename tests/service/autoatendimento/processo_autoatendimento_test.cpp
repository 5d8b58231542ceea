#include "service/autoatendimento/processo_autoatendimento.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QStringList>

#include "support/arquivos_teste.h"

namespace {

TEST(ProcessoAutoAtendimento, TheShellCommandEntersTheFolderWhateverItsNameHolds) {
  PastaDeTeste pasta;
  const QStringList nomes = {"simples", "com brancos", "it's", "''", "$HOME `id` \"x\"; ls"};
  for (const QString& nome : nomes) {
    const QString caminho = pasta.Caminho(nome);
    ASSERT_TRUE(QDir().mkpath(caminho)) << nome.toStdString();
    const PecaAutoAtendimento peca{QStringLiteral("peca"), 1, caminho, QStringLiteral("pwd")};
    QProcess shell;
    shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), peca.ComandoShell()});
    ASSERT_TRUE(shell.waitForFinished());
    EXPECT_EQ(shell.exitCode(), 0) << nome.toStdString();
    EXPECT_EQ(QString::fromUtf8(shell.readAllStandardOutput()), QDir(caminho).absolutePath() + u'\n')
        << nome.toStdString();
  }
}

}  // namespace
