/*
 * Tests the file helpers through Windows-style paths, which the expectations find under the test
 * folder's root with "C:\" turned into "/c/" and each path part matched without regard to case.
 * Each test gets a fresh PastaDeTeste and a DialogosGravados that collects the dialogs the helpers
 * raise, so a test can assert which warnings appeared. The cases cover INI reading, one-level
 * folder creation, deletion by mask and by age, and spotting a file another process holds open.
 */
#include "data/funcoes/funcoes_arquivo.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "support/arquivos_teste.h"
#include "data/excecao.h"
#include "support/dialogos_gravados.h"
#include "support/outro_processo.h"

namespace {

// gtest builds a new fixture for each test, so every test starts with an empty folder and no
// collected dialogs.
class Arquivos : public ::testing::Test {
 protected:
  PastaDeTeste pasta;
  DialogosGravados dialogos;
};

TEST_F(Arquivos, LerIniFindsSectionsAndKeysWithoutRegardToCase) {
  // The file is written in lower case but read through a mixed-case path, so this passes only if
  // the lookup ignores case. Its content mixes CRLF endings, a comment line, padded section and
  // key names, a quoted value, an empty value and a byte that is not UTF-8.
  GravarArquivo(pasta.Raiz() + "/c/quorinwin/pdvquorin/pdvquorin.ini",
                "; terminal\r\n[Outra]\r\nNumPDV=9\r\n[ Configuracoes ]\r\n  NumPDV = 5  \r\nServidor=\"SRV01\"\r\n"
                "Vazio=\r\nNome=S\xE3o Paulo\r\n[Configuracoes2]\r\nLojaPadrao=3\r\n");
  const QString arquivo = "C:\\QuorinWin\\PDVQuorin\\PDVQuorin.INI";
  struct Caso { const char* secao; const char* chave; const char* esperado; };
  // Sections and keys match in any case, and blanks around names and values are stripped, as are
  // surrounding quotes. An empty value stays empty rather than giving the default. A section whose
  // name only begins with the one asked for (Configuracoes2) does not count.
  const Caso casos[] = {
      {"Configuracoes", "NumPDV", "5"},  {"CONFIGURACOES", "numpdv", "5"}, {"outra", "NUMPDV", "9"},
      {"Configuracoes", "Servidor", "SRV01"}, {"Configuracoes", "Vazio", ""},
      {"Configuracoes", "LojaPadrao", "padrao"}, {"Nenhuma", "NumPDV", "padrao"},
  };
  for (const Caso& c : casos) EXPECT_EQ(LerIni(arquivo, c.secao, c.chave, "padrao"), c.esperado) << c.chave;
  // Without a byte-order mark the file is read as ANSI, so the single byte after "S" must come
  // back as "São Paulo".
  EXPECT_EQ(LerIni(arquivo, "Configuracoes", "Nome", ""), QString::fromUtf8("São Paulo"));
  // With a UTF-8 byte-order mark, the same letter written as two bytes is read as UTF-8.
  GravarArquivo(pasta.Caminho("utf8.ini"), "\xEF\xBB\xBF[A]\nNome=S\xC3\xA3o\n");
  EXPECT_EQ(LerIni(pasta.Caminho("utf8.ini"), "a", "nome", ""), QString::fromUtf8("São"));
  // Reading files that exist never raises a dialog.
  EXPECT_TRUE(dialogos.Mostrados().empty());
}

TEST_F(Arquivos, LerIniOfAMissingFileWarnsOncePerCallAndGivesTheDefault) {
  const QString arquivo = "C:\\QuorinWin\\PDVQuorin\\PDVQuorin.INI";
  // Each failed read warns again, because nothing remembers an earlier warning, and each gives the
  // caller's default.
  EXPECT_EQ(LerIni(arquivo, "Configuracoes", "NumPDV", "0"), "0");
  const auto mostrados = dialogos.Mostrados();
  ASSERT_EQ(mostrados.size(), 1u);
  EXPECT_EQ(mostrados[0].Tipo, TipoDialogo::Aviso);
  EXPECT_EQ(mostrados[0].Botoes, BotoesDialogo::Ok);
  // The path appears as the caller spelt it, after a line break.
  EXPECT_EQ(mostrados[0].Texto, "Arquivo Inexistente: \nC:\\QuorinWin\\PDVQuorin\\PDVQuorin.INI");
  EXPECT_EQ(LerIni(arquivo, "Configuracoes", "NumPDV", ""), "");
  EXPECT_EQ(dialogos.Mostrados().size(), 2u);
}

TEST_F(Arquivos, CriarDiretorio) {
  // A trailing backslash is accepted, and the expectation shows the folder is made with the
  // spelling given.
  EXPECT_TRUE(CriarDiretorio("C:\\QuorinWin\\"));
  EXPECT_TRUE(QFileInfo(pasta.Raiz() + "/c/QuorinWin").isDir());
  // The existing QuorinWin is reused despite the other case, so only Arquivos is added beneath it.
  EXPECT_TRUE(CriarDiretorio("C:\\quorinwin\\Arquivos\\"));
  EXPECT_TRUE(QFileInfo(pasta.Raiz() + "/c/QuorinWin/Arquivos").isDir());
  // A folder that already exists, named without a trailing separator, counts as success.
  EXPECT_TRUE(CriarDiretorio("c:\\QUORINWIN"));
  EXPECT_TRUE(CriarDiretorio(pasta.Caminho("Log/")));
  // Only the last level is made, so a missing parent (Falta) raises Excecao. Its message ends in a
  // carriage return and the path without its trailing backslash, and nothing is left on disk.
  try {
    CriarDiretorio("C:\\QuorinWin\\Falta\\Log\\");
    ADD_FAILURE() << "no error raised";
  } catch (const Excecao& e) {
    EXPECT_EQ(e.Mensagem(), QString::fromUtf8("Não foi possível criar o seguinte diretório: \rC:\\QuorinWin\\Falta\\Log"));
  }
  EXPECT_FALSE(QFileInfo::exists(pasta.Raiz() + "/c/QuorinWin/Falta"));
}

TEST_F(Arquivos, ApagarArquivosDeletesOnlyTheOrdinaryFilesOfTheMask) {
  const QString pastaArquivos = pasta.Raiz() + "/c/QuorinWin/Arquivos/";
  // The mask matches in any case (2.lck). The hidden file, the folder named like the mask and the
  // .RET file must all survive.
  for (const char* nome : {"1.LCK", "2.lck", "3.RET", ".oculto.lck"}) GravarArquivo(pastaArquivos + nome, "x");
  QDir().mkpath(pastaArquivos + "pasta.LCK");
  ApagarArquivos("C:\\quorinwin\\Arquivos\\*.LCK");
  EXPECT_EQ(QDir(pastaArquivos).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
            QStringList({".oculto.lck", "3.RET", "pasta.LCK"}));
  // A folder that is not there is left so.
  EXPECT_NO_THROW(ApagarArquivos("C:\\QuorinWin\\NaoExiste\\*.LCK"));
  EXPECT_FALSE(QFileInfo::exists(pasta.Raiz() + "/c/QuorinWin/NaoExiste"));
}

TEST_F(Arquivos, ApagarArquivosAntigosDeletesOnlyWhatLastChangedBeforeTheAge) {
  const QString pastaArquivos = pasta.Raiz() + "/c/QuorinWin/Arquivos/";
  struct Caso {
    const char* nome;
    int idade;  // seconds before now; below 0 stamped in the future
    bool fica;
  };
  // With an age of 60 seconds, 50 stays and 70 goes. A stamp in the future stays, and an old .RET
  // stays because it is outside the mask.
  const Caso casos[] = {{"NOVO.LCK", 0, true},     {"RECENTE.LCK", 50, true}, {"VELHO.LCK", 70, false},
                        {"antigo.lck", 3600, false}, {"FUTURO.LCK", -3600, true}, {"VELHO.RET", 3600, true}};
  for (const Caso& caso : casos) GravarArquivoAntigo(pastaArquivos + caso.nome, "x", caso.idade);
  ApagarArquivosAntigos("C:\\quorinwin\\Arquivos\\*.LCK", 60);
  for (const Caso& caso : casos) EXPECT_EQ(QFileInfo::exists(pastaArquivos + caso.nome), caso.fica) << caso.nome;
}

TEST_F(Arquivos, ArquivoEmUso) {
  const QString pedido = pasta.Raiz() + "/c/QuorinWin/Arquivos/Pedido.PRN";
  GravarArquivo(pedido, "1|2024/03/05|7");
  // A missing file, a folder and a file that nobody holds all answer false. The third also proves
  // that the lookup ignores case.
  EXPECT_FALSE(ArquivoEmUso("C:\\QuorinWin\\Arquivos\\Nenhum.PRN"));
  EXPECT_FALSE(ArquivoEmUso("C:\\QuorinWin\\Arquivos"));
  EXPECT_FALSE(ArquivoEmUso("C:\\quorinwin\\arquivos\\PEDIDO.prn"));
  {
    // A shell keeps the file open for appending on descriptor 3. Its first output line must be
    // "pronto" before the check, so the check cannot run before the file is held.
    const auto escritor = ShellSegurando("exec 3>>'" + pedido + "'");
    ASSERT_EQ(escritor->PrimeiraLinha(), "pronto");
    EXPECT_TRUE(ArquivoEmUso("C:\\quorinwin\\arquivos\\PEDIDO.prn"));
  }
  // Leaving the block destroys escritor and frees the file. The checks must also not have changed
  // its content.
  EXPECT_FALSE(ArquivoEmUso("C:\\quorinwin\\arquivos\\PEDIDO.prn"));
  EXPECT_EQ(LerArquivo(pedido), "1|2024/03/05|7");
}

}  // namespace
