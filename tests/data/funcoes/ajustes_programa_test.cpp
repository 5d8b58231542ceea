/*
 * Tests LerAjustesPrograma, which reads the database user, password and SQL key from
 * GerenciadorQuorinMobile.conf in a given folder and from the environment. With nothing set only
 * the user has a default, and the environment wins over the file. A file that others may read is
 * ignored, and the reason goes to standard error and to the log.
 */
#include "data/funcoes/ajustes_programa.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "data/funcoes/funcoes_log.h"
#include "platform/win1252.h"
#include "support/arquivos_teste.h"
#include "support/disco_teste.h"

namespace {

class ProgramSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    // The three variables are saved and unset so that the machine's environment cannot reach a
    // case; TearDown puts back only those that were set.
    for (const char* nome : {"QUORIN_DB_USER", "QUORIN_DB_PASSWORD", "QUORIN_SQL_KEY"}) {
      if (qEnvironmentVariableIsSet(nome)) salvos.insert(nome, qEnvironmentVariable(nome));
      qunsetenv(nome);
    }
  }
  void TearDown() override {
    for (auto it = salvos.cbegin(); it != salvos.cend(); ++it) qputenv(it.key().toUtf8(), it.value().toUtf8());
  }
  void Escrever(const QByteArray& conteudo, QFile::Permissions permissoes) {
    QFile f(pasta.filePath("GerenciadorQuorinMobile.conf"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
    f.close();
    // Permissions are set after the write; the owner-only mode decides whether the file is read at
    // all.
    f.setPermissions(permissoes);
  }
  QTemporaryDir pasta;
  QHash<QString, QString> salvos;
};

TEST_F(ProgramSettings, NothingSetGivesOnlyTheUserName) {
  const AjustesPrograma a = LerAjustesPrograma(pasta.path());
  EXPECT_EQ(a.UsuarioBanco, "SYSDBA");
  EXPECT_EQ(a.SenhaBanco, "");
  EXPECT_EQ(a.ChaveSQL, "");
}

TEST_F(ProgramSettings, PrivateFileIsReadAndTheEnvironmentWins) {
  // Spaces around the value are trimmed and '#' lines skipped; only the first '=' splits a line,
  // so the key keeps "abc=def" whole.
  Escrever("# secrets\nQUORIN_DB_PASSWORD = segredo\nQUORIN_SQL_KEY=abc=def\n", QFile::ReadOwner | QFile::WriteOwner);
  qputenv("QUORIN_DB_USER", "OPERADOR");
  const AjustesPrograma a = LerAjustesPrograma(pasta.path());
  EXPECT_EQ(a.UsuarioBanco, "OPERADOR");
  EXPECT_EQ(a.SenhaBanco, "segredo");
  EXPECT_EQ(a.ChaveSQL, "abc=def");
  qputenv("QUORIN_DB_PASSWORD", "outra");
  // Read again: a variable set after the first read still wins over the file.
  EXPECT_EQ(LerAjustesPrograma(pasta.path()).SenhaBanco, "outra");
}

TEST_F(ProgramSettings, FileOthersMayReadIsIgnoredAndStandardErrorSaysWhy) {
  Escrever("QUORIN_DB_PASSWORD=segredo\n", QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
  // The log goes into the temporary folder so that its line can be checked; it is set back to
  // empty right after.
  DefinirPastaLog(pasta.filePath("Log/"));
  AjustesPrograma ajustes;
  const QString erros = ErrosPadraoDe(pasta.filePath("erros"), [&] { ajustes = LerAjustesPrograma(pasta.path()); });
  DefinirPastaLog(QString());
  EXPECT_EQ(ajustes.SenhaBanco, "");
  const QString linha = QString::fromUtf8("Arquivo de configuração ignorado (acessível a outros usuários): ") +
                        pasta.filePath("GerenciadorQuorinMobile.conf");
  EXPECT_EQ(erros, linha + "\n");
  // The log file is decoded with DeAnsi before the search.
  EXPECT_TRUE(DeAnsi(LerArquivo(pasta.filePath("Log/GerenciadorQuorinMobile.LOG"))).contains(linha));
}

}  // namespace
