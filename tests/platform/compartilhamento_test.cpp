#include "platform/compartilhamento.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFileInfo>

#include "support/arquivos_teste.h"
#include "support/outro_processo.h"
#include "support/outro_usuario.h"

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

// A request written by the file server, which runs as a user of its own, and looked at by the
// service, which runs as another (the test switches users, so it needs root).
struct CasoOutroUsuario {
  const char* nome;
  bool mesmoUsuario;  // the service runs as the writer's user (the file's owner)
  bool capacidade;    // the service has CAP_LEASE
  // What the service sees while the writer holds the file: at the first look, after the writer
  // added to it, and at a look with nothing changed; then after the writer closed it.
  QString olhares[4];
};

void PrintTo(const CasoOutroUsuario& caso, std::ostream* os) { *os << caso.nome; }

class EscritorDeOutroUsuario : public ::testing::TestWithParam<CasoOutroUsuario> {
 protected:
  static constexpr int kEscritor = 40001;
  static constexpr int kServico = 40002;

  void SetUp() override {
    if (const QString falta = SemOutroUsuario(); !falta.isEmpty()) GTEST_SKIP() << falta.toStdString();
    ASSERT_EQ(::chmod(QFile::encodeName(pasta.Caminho()).constData(), 0777), 0);
    GravarArquivo(arquivo, "1 05 ");
    ASSERT_EQ(::chown(QFile::encodeName(arquivo).constData(), kEscritor, kEscritor), 0);
  }

  static QStringList Como(int usuario, bool capacidade) {
    QStringList argumentos{QString("--reuid=%1").arg(usuario), QString("--regid=%1").arg(usuario), "--clear-groups"};
    if (capacidade) argumentos << "--inh-caps=+lease" << "--ambient-caps=+lease";
    return argumentos;
  }

  static QString Olhar(OutroProcesso& servico) {
    servico.Escrever("\n");
    return servico.ProximaLinha();
  }

  PastaDeTeste pasta;
  QString arquivo = pasta.Caminho("PEDIDO.LCK");
  ProgramaDeOutroUsuario auxiliar{QUORIN_AUXILIAR};
};

TEST_P(EscritorDeOutroUsuario, RequestIsInUseWhileItsWriterMayStillWrite) {
  const CasoOutroUsuario caso = GetParam();
  auto escritor = std::make_unique<OutroProcesso>(
      "setpriv", Como(kEscritor, false) << "/bin/sh" << "-c"
                                        << "exec 3>>'" + arquivo + "'; echo pronto; while read l; do printf %s \"$l\" >&3; done");
  ASSERT_EQ(escritor->PrimeiraLinha(), "pronto");
  OutroProcesso servico("setpriv",
                        Como(caso.mesmoUsuario ? kEscritor : kServico, caso.capacidade)
                            << auxiliar.Caminho() << "emuso" << arquivo,
                        auxiliar.Ambiente());
  ASSERT_EQ(servico.PrimeiraLinha(), "pronto");
  EXPECT_EQ(Olhar(servico), caso.olhares[0]) << "first look";
  escritor->Escrever("0000000012 1 003\n");
  for (int i = 0; i < 200 && QFileInfo(arquivo).size() < 21; ++i) ::usleep(10000);
  EXPECT_EQ(Olhar(servico), caso.olhares[1]) << "after the writer added to it";
  EXPECT_EQ(Olhar(servico), caso.olhares[2]) << "nothing changed";
  escritor.reset();
  EXPECT_EQ(Olhar(servico), caso.olhares[3]) << "after the writer closed it";
}

INSTANTIATE_TEST_SUITE_P(
    Servico, EscritorDeOutroUsuario,
    ::testing::Values(
        // A lease finds the writer, whoever it is.
        CasoOutroUsuario{"WithTheCapability", false, true, {"1 1 1", "1 1 1", "1 1 1", "0 0 0"}},
        CasoOutroUsuario{"AsTheFilesOwner", true, false, {"1 1 1", "1 1 1", "1 1 1", "0 0 0"}},
        // Without a lease the writer's descriptors are out of sight: the request is taken only once it
        // held still between two looks, while the plain in-use check (the update-close request's)
        // asks only whether a holder is seen, so a file nobody is seen holding is free at once.
        CasoOutroUsuario{"WithoutEither", false, false, {"0 1 0", "0 1 0", "0 0 0", "0 0 0"}}),
    [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
