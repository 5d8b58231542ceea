/*
 * Tests the marker file ATIVO_<program>.<code>: its name and path, its content line, and the name
 * handed to the registered close window. It also checks that the file is created with mode 0600. A
 * second process asking for the same code fails while the first holds the marker and succeeds once
 * it is deleted. A copy that failed to take the marker deletes nothing with its own handle.
 */
#include "data/funcoes/arquivo_ativo.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFileInfo>
#include <QRegularExpression>

#include "support/arquivos_teste.h"
#include "data/janelas.h"
#include "support/outro_processo.h"

namespace {

class FechamentoGravado final : public JanelaFechamento {
 public:
  // Registering itself makes every name CriarArquivoAtivo reports land in nomes; the destructor
  // unregisters so that later tests see no window.
  FechamentoGravado() { RegistrarJanelaFechamento(this); }
  ~FechamentoGravado() override { RegistrarJanelaFechamento(nullptr); }
  void DefinirArquivoAtivo(const QString& nome) override { nomes << nome; }
  QStringList nomes;
};

class Marcador : public ::testing::Test {
 protected:
  QString Marca(int codigo) const {
    // The content must be the whole line: name, code, "ATIVADO EM" and a dd/mm/yyyy hh:mm:ss
    // stamp, ended by CRLF.
    return "^GerenciadorQuorinMobile " + QString::number(codigo) +
           " ATIVADO EM \\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d\\r\\n$";
  }
  // A second copy of the program in the current folder trying to take the marker.
  std::unique_ptr<OutroProcesso> SegundaCopia(int codigo) const {
    // The helper prints "1" when it took the marker and "0" when it did not, as the cases below
    // show.
    return std::make_unique<OutroProcesso>(QUORIN_AUXILIAR,
                                           QStringList{"marcador", pasta.Atual(), QString::number(codigo)});
  }
  PastaDeTeste pasta;
  FechamentoGravado fechamento;
};

TEST_F(Marcador, NameContentAndTheNameHandedToTheCloseWindow) {
  struct Caso { qint16 codigo; const char* pasta; const char* arquivo; };
  // The code is padded to three digits (5 gives 005) while 1234 stays as it is; a blank folder
  // means the current one, and "sub" prefixes the name.
  const Caso casos[] = {
      {5, "", "ATIVO_GerenciadorQuorinMobile.005"},
      {1234, "  ", "ATIVO_GerenciadorQuorinMobile.1234"},
      {7, "sub", "sub/ATIVO_GerenciadorQuorinMobile.007"},
  };
  QDir().mkpath(pasta.Atual() + "/sub");
  for (const Caso& c : casos) {
    ArquivoExclusivo f;
    ASSERT_TRUE(CriarArquivoAtivo(c.codigo, "GerenciadorQuorinMobile", f, c.pasta)) << c.arquivo;
    EXPECT_TRUE(QRegularExpression(Marca(c.codigo)).match(QString::fromLatin1(LerArquivo(c.arquivo))).hasMatch())
        << c.arquivo;
    EXPECT_EQ(fechamento.nomes.last(), QFileInfo(c.arquivo).fileName());
  }
  ArquivoExclusivo f;
  QDir().mkpath(pasta.Raiz() + "/c/QuorinWin");
  // The folder on disk is spelled QuorinWin while the path gives quorinwin, so the Windows-style
  // path maps under the test root whatever its case; a missing subfolder makes the create fail.
  ASSERT_TRUE(CriarArquivoAtivo(3, "GerenciadorQuorinMobile", f, "c:\\quorinwin"));
  EXPECT_TRUE(QFileInfo::exists(pasta.Raiz() + "/c/QuorinWin/ATIVO_GerenciadorQuorinMobile.003"));
  EXPECT_FALSE(CriarArquivoAtivo(3, "GerenciadorQuorinMobile", f, "C:\\QuorinWin\\Falta"));
}

// Whoever may open the marker may hold its lock: only the program's own user may, whatever the umask.
TEST_F(Marcador, OnlyItsOwnerMayOpenIt) {
  const mode_t anterior = ::umask(0);
  ArquivoExclusivo f;
  const bool criado = CriarArquivoAtivo(6, "GerenciadorQuorinMobile", f, "");
  ::umask(anterior);
  ASSERT_TRUE(criado);
  struct stat estado {};
  ASSERT_EQ(::stat("ATIVO_GerenciadorQuorinMobile.006", &estado), 0);
  // The mask 07777 drops the file-type bits and keeps the permission, setuid, setgid and sticky
  // bits, so 0600 means nothing else is set.
  EXPECT_EQ(estado.st_mode & 07777, 0600u);
}

TEST_F(Marcador, SecondProcessFailsAndTheFirstCopysMarkerStaysIntact) {
  ArquivoExclusivo f;
  ASSERT_TRUE(CriarArquivoAtivo(5, "GerenciadorQuorinMobile", f, ""));
  const QByteArray primeira = LerArquivo("ATIVO_GerenciadorQuorinMobile.005");
  {
    const auto segunda = SegundaCopia(5);
    EXPECT_EQ(segunda->PrimeiraLinha(), "0");
    // The helper that failed to take the marker exits with code 1.
    EXPECT_EQ(segunda->Terminar(), 1);
  }
  EXPECT_EQ(LerArquivo("ATIVO_GerenciadorQuorinMobile.005"), primeira);

  // The shutdown names the program in capitals.
  ExcluirArquivoAtivo(5, "GERENCIADORQUORINMOBILE", f);
  EXPECT_FALSE(QFileInfo::exists("ATIVO_GerenciadorQuorinMobile.005"));
  const auto depois = SegundaCopia(5);
  EXPECT_EQ(depois->PrimeiraLinha(), "1");
}

TEST_F(Marcador, CopyThatDidNotTakeTheMarkerDeletesNothing) {
  // Here the helper takes the marker first, so this process's attempt fails and its handle f holds
  // nothing; deleting with that handle must leave the helper's file untouched.
  const auto primeira = SegundaCopia(5);
  ASSERT_EQ(primeira->PrimeiraLinha(), "1");
  const QByteArray conteudo = LerArquivo("ATIVO_GerenciadorQuorinMobile.005");
  ArquivoExclusivo f;
  EXPECT_FALSE(CriarArquivoAtivo(5, "GerenciadorQuorinMobile", f, ""));
  ExcluirArquivoAtivo(5, "GERENCIADORQUORINMOBILE", f);
  EXPECT_EQ(LerArquivo("ATIVO_GerenciadorQuorinMobile.005"), conteudo);
}

}  // namespace
