/*
 * Tests CaminhoLocal, RaizWindows and ArquivosDaMascara against a temporary tree that SetUp fills
 * with folders and files in mixed case, plus one file in the current folder. The cases show the
 * mapping: a drive letter becomes a lowercase folder under the root, a UNC path becomes
 * /unc/host/share, and a leading backslash means drive c. Each existing component takes its
 * spelling on disk whatever the case given, and from the first missing component on the given
 * spelling is kept.
 */
#include "platform/caminhos.h"

#include <gtest/gtest.h>

#include <QDir>

#include "support/arquivos_teste.h"

namespace {

class Caminhos : public ::testing::Test {
 protected:
  void SetUp() override {
    QDir().mkpath(pasta.Raiz() + "/c/QuorinWin/Log");
    GravarArquivo(pasta.Raiz() + "/c/QuorinWin/Arquivos/Pedido.PRN", "x");
    QDir().mkpath(pasta.Raiz() + "/unc/srv01/C/QuorinWin");
    GravarArquivo(pasta.Atual() + "/ATIVO_GerenciadorQuorinMobile.005", "x");
  }
  PastaDeTeste pasta;
};

TEST_F(Caminhos, WindowsTextsNameTheExistingEntriesWhateverTheirCase) {
  struct Caso { const char* windows; const char* linux; };
  const Caso casos[] = {
      {"C:\\quorinwin\\log\\", "/c/QuorinWin/Log/"},
      {"C:\\QuorinWin\\Log", "/c/QuorinWin/Log"},
      {"c:\\QUORINWIN\\arquivos\\pedido.prn", "/c/QuorinWin/Arquivos/Pedido.PRN"},
      {"C:/QuorinWin/Arquivos/PEDIDO.prn", "/c/QuorinWin/Arquivos/Pedido.PRN"},
      // the given spelling from the first component that does not exist
      {"C:\\QUORINWIN\\Novo\\Sub\\x.TXT", "/c/QuorinWin/Novo/Sub/x.TXT"},
      {"D:\\Dados\\", "/d/Dados/"},
      {"\\\\SRV01\\c\\quorinwin\\Quorin.exe", "/unc/srv01/C/QuorinWin/Quorin.exe"},
      {"\\\\Outro\\Share\\X", "/unc/Outro/Share/X"},
      {"\\QuorinWin\\Dados\\Quorin.fdb", "/c/QuorinWin/Dados/Quorin.fdb"},
      {"C:\\QuorinWin\\\\Log\\", "/c/QuorinWin/Log/"},
  };
  // Each expected path is the fixture's root followed by the Linux form.
  for (const Caso& c : casos) EXPECT_EQ(CaminhoLocal(c.windows), pasta.Raiz() + c.linux) << c.windows;
}

TEST_F(Caminhos, LinuxAndRelativePaths) {
  EXPECT_EQ(CaminhoLocal("/tmp/NaoResolve/Log/"), "/tmp/NaoResolve/Log/");
  EXPECT_EQ(CaminhoLocal(""), "");
  // A relative name is matched in the current folder and takes the spelling found there.
  EXPECT_EQ(CaminhoLocal("ATIVO_GERENCIADORQUORINMOBILE.005"), "ATIVO_GerenciadorQuorinMobile.005");
  // Backslashes become slashes even when nothing on disk matches.
  EXPECT_EQ(CaminhoLocal("Novo\\arquivo.txt"), "Novo/arquivo.txt");
}

TEST_F(Caminhos, RootDefaultsToTheInstallationFolder) {
  qunsetenv("QUORIN_ROOT");
  EXPECT_EQ(RaizWindows(), "/var/lib/quorin");
  // The root of another process, from the QUORIN_ROOT of its environment.
  EXPECT_EQ(RaizWindows(QString()), "/var/lib/quorin");
  EXPECT_EQ(RaizWindows("/srv/outra"), "/srv/outra");
}

TEST_F(Caminhos, MasksMatchOrdinaryFilesWithoutRegardToCase) {
  const QString pastaArquivos = pasta.Raiz() + "/c/QuorinWin/Arquivos/";
  for (const char* nome : {"a.prn", "B.Prn", "c.PRN.err", ".oculto.PRN", "semponto"})
    GravarArquivo(pastaArquivos + nome, "x");
  QDir().mkpath(pastaArquivos + "pasta.PRN");
  // c.PRN.err has another extension, .oculto.PRN is hidden and pasta.PRN is a folder, so only
  // three files match.
  EXPECT_EQ(ArquivosDaMascara("C:\\quorinwin\\arquivos\\*.PRN"),
            QStringList({pastaArquivos + "a.prn", pastaArquivos + "B.Prn", pastaArquivos + "Pedido.PRN"}));
  // The single "?" matches only a.prn and B.Prn.
  EXPECT_EQ(ArquivosDaMascara("C:\\QuorinWin\\Arquivos\\?.prn").size(), 2);
  // Five: Pedido.PRN, a.prn, B.Prn, c.PRN.err and semponto, so "*.*" also takes a name with no
  // dot; the hidden file and the folder stay out.
  EXPECT_EQ(ArquivosDaMascara("C:\\QuorinWin\\Arquivos\\*.*").size(), 5);
  EXPECT_TRUE(ArquivosDaMascara("C:\\QuorinWin\\NaoExiste\\*.PRN").isEmpty());
  // A relative mask is searched in the current folder, and its results carry a "./" prefix.
  EXPECT_EQ(ArquivosDaMascara("ativo_*"), QStringList({"./ATIVO_GerenciadorQuorinMobile.005"}));
}

}  // namespace
