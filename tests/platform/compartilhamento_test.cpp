#include "platform/compartilhamento.h"

#include <gtest/gtest.h>

#include "support/arquivos_teste.h"
#include "support/outro_processo.h"

namespace {

class Compartilhamento : public ::testing::Test {
 protected:
  void SetUp() override { GravarArquivo(arquivo, "primeira copia\r\n"); }
  PastaDeTeste pasta;
  QString arquivo = pasta.Caminho("marcador.txt");
};

TEST_F(Compartilhamento, SecondWriterFailsAndLeavesTheFileAsItWas) {
  ArquivoExclusivo primeiro;
  ASSERT_TRUE(primeiro.Abrir(arquivo, ArquivoExclusivo::Modo::Acrescentar));
  ArquivoExclusivo segundo;
  EXPECT_FALSE(segundo.Abrir(arquivo, ArquivoExclusivo::Modo::Substituir));
  EXPECT_FALSE(segundo.Escrever("x"));
  EXPECT_FALSE(segundo.Fechar());
  EXPECT_EQ(LerArquivo(arquivo), "primeira copia\r\n");
  EXPECT_TRUE(primeiro.Fechar());
  ASSERT_TRUE(segundo.Abrir(arquivo, ArquivoExclusivo::Modo::Substituir));
  EXPECT_TRUE(segundo.Escrever("nova"));
  EXPECT_EQ(LerArquivo(arquivo), "nova");
}

TEST_F(Compartilhamento, FileHeldByAnotherProcess) {
  struct Caso { const char* comando; bool emUso; };
  const Caso casos[] = {
      {"exec 3>>marcador.txt", true},                // a writer that does not lock
      {"exec 3<>marcador.txt", true},                // reading and writing
      {"exec 3<marcador.txt; flock -s 3", true},     // a reader that shares no writing
      {"exec 3<marcador.txt; flock -x 3", true},
      {"exec 3<marcador.txt", false},                // a plain reader
      {"true", false},
  };
  for (const Caso& c : casos) {
    const auto outro = ShellSegurando(QStringLiteral("cd '") + pasta.Caminho() + "' && " + c.comando);
    ASSERT_EQ(outro->PrimeiraLinha(), "pronto") << c.comando;
    EXPECT_EQ(ArquivoTravadoPorOutro(arquivo), c.emUso) << c.comando;
  }
  EXPECT_FALSE(ArquivoTravadoPorOutro(arquivo));
  EXPECT_FALSE(ArquivoTravadoPorOutro(pasta.Caminho("nao_existe.txt")));
}

TEST_F(Compartilhamento, HolderInThisProcessCountsAsAnotherOpener) {
  ArquivoExclusivo escritor;
  ASSERT_TRUE(escritor.Abrir(arquivo, ArquivoExclusivo::Modo::Acrescentar));
  EXPECT_TRUE(ArquivoTravadoPorOutro(arquivo));
  escritor.Fechar();
  EXPECT_FALSE(ArquivoTravadoPorOutro(arquivo));
}

}  // namespace
