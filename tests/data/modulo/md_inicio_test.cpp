// The patching of the other services' configuration files with the server name.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <csignal>
#include <sys/resource.h>

#include "data/excecao.h"
#include "data/modulo/md.h"
#include "support/arquivos_teste.h"
#include "support/dialogos_gravados.h"

namespace {

// Checks how TMD::LocalizarAlterarPalavra replaces a token in a configuration file reached by its
// Windows path under the test folder, and how ConfigurarQuorinMobile and ConfigurarAAOlvo use it.
// When the call reports a change, the file is written back with CRLF line endings and a final line
// break; otherwise the file and its modification time stay as they were. A write that fails keeps
// the old contents and raises Excecao, as does a missing file, and the configuring routines show a
// success box only when some file changed.
struct CasoPalavra {
  const char* nome;
  QByteArray antes;
  bool mudou;
  QByteArray depois;  // the file afterwards
};

void PrintTo(const CasoPalavra& caso, std::ostream* os) { *os << caso.nome; }

class TrocaDePalavra : public ::testing::TestWithParam<CasoPalavra> {};

TEST_P(TrocaDePalavra, ReplacesTheTokenAndRewritesOnlyAChangedFile) {
  PastaDeTeste pasta;
  TMD md;
  const CasoPalavra caso = GetParam();
  const QString arquivo = pasta.Raiz() + "/c/QuorinMobile/wsQuorin.INI";
  GravarArquivo(arquivo, caso.antes);
  // The modification time shows whether an unchanged file was written again.
  const QDateTime antes = QFileInfo(arquivo).lastModified();
  EXPECT_EQ(md.LocalizarAlterarPalavra("C:\\QuorinMobile\\wsQuorin.INI", "[IPSERVER]", "SRV01"), caso.mudou);
  EXPECT_EQ(LerArquivo(arquivo), caso.depois);
  if (!caso.mudou) {
    EXPECT_EQ(QFileInfo(arquivo).lastModified(), antes);
  }
}

// A lower-case token is still reported as a change and the file is rewritten with CRLF endings
// while its text stays; a UTF-8 mark and an ANSI byte pass through untouched.
INSTANTIATE_TEST_SUITE_P(
    Casos, TrocaDePalavra,
    ::testing::Values(
        CasoPalavra{"Token", "[Geral]\nServidor=[IPSERVER]\nPorta=[IPSERVER]:80", true,
                    "[Geral]\r\nServidor=SRV01\r\nPorta=SRV01:80\r\n"},
        CasoPalavra{"NoToken", "[Geral]\nServidor=SRV00\n", false, "[Geral]\nServidor=SRV00\n"},
        CasoPalavra{"LowerCaseToken", "Servidor=[ipserver]\n", true, "Servidor=[ipserver]\r\n"},
        CasoPalavra{"Utf8WithMark", "\xEF\xBB\xBFNome=Jo\xC3\xA3o\r\nIP=[IPSERVER]", true,
                    "\xEF\xBB\xBFNome=Jo\xC3\xA3o\r\nIP=SRV01\r\n"},
        CasoPalavra{"AnsiKeepsItsBytes", "Nome=Jo\xE3o\r\nIP=[IPSERVER]\r\n", true, "Nome=Jo\xE3o\r\nIP=SRV01\r\n"}),
    [](const ::testing::TestParamInfo<CasoPalavra>& info) { return std::string(info.param.nome); });

TEST(ConfiguracaoServicos, AFailedRewriteKeepsTheFile) {
  PastaDeTeste pasta;
  TMD md;
  const QString arquivo = pasta.Raiz() + "/c/QuorinMobile/wsQuorin.INI";
  // Over 20000 bytes, so writing it back must cross the 4096-byte limit set below.
  const QByteArray antes = "Servidor=[IPSERVER]\r\n" + QByteArray(20000, 'x') + "\r\n";
  GravarArquivo(arquivo, antes);
  // Writes past 4 KiB fail from here on, as on a full disk.
  struct sigaction ignorar {}, anterior {};
  // Exceeding RLIMIT_FSIZE raises SIGXFSZ, which would end the process; ignored, it turns into a
  // failed write.
  ignorar.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignorar, &anterior);
  rlimit limite {}, original {};
  getrlimit(RLIMIT_FSIZE, &original);
  limite = original;
  limite.rlim_cur = 4096;
  setrlimit(RLIMIT_FSIZE, &limite);
  EXPECT_THROW(md.LocalizarAlterarPalavra("C:\\QuorinMobile\\wsQuorin.INI", "[IPSERVER]", "SRV01"), Excecao);
  // Limit and handler are restored before the check, so later tests write normally.
  setrlimit(RLIMIT_FSIZE, &original);
  sigaction(SIGXFSZ, &anterior, nullptr);
  EXPECT_EQ(LerArquivo(arquivo), antes);
}

TEST(ConfiguracaoServicos, BoxOnlyWhenAFileChangedAndAMissingFileRaises) {
  PastaDeTeste pasta;
  DialogosGravados dialogos;
  TMD md;
  EXPECT_THROW(md.LocalizarAlterarPalavra("C:\\QuorinMobile\\wsQuorin.INI", "[IPSERVER]", "X"), Excecao);

  md.ConfigurarQuorinMobile("SRV01");  // no folder: no change
  GravarArquivo(pasta.Raiz() + "/c/QuorinMobileServices/Web.config", "<add value=\"[IPSERVER]\"/>");
  // Replaces the token and shows the QuorinMobile box; the next call finds nothing and shows none.
  md.ConfigurarQuorinMobile("SRV01");
  md.ConfigurarQuorinMobile("SRV01");  // nothing left to replace

  GravarArquivo(pasta.Raiz() + "/c/AutoAtendimentoOlvo/auto-atendimento-api/.env", "DB_HOST=[IPSERVER]\n");
  GravarArquivo(pasta.Raiz() + "/c/AutoAtendimentoOlvo/auto-atendimento-bff/.env", "API=http://[IPSERVER]:3333\n");
  // Two changed files give a single box.
  md.ConfigurarAAOlvo("SRV01");

  const auto caixas = dialogos.Mostrados();
  ASSERT_EQ(caixas.size(), 2u);
  EXPECT_EQ(caixas[0].Tipo, TipoDialogo::Informacao);
  EXPECT_EQ(caixas[0].Texto, "QuorinMobile configurado com sucesso.");
  EXPECT_EQ(caixas[1].Texto, "Auto-Atendimento Olvo configurado com sucesso.");
  EXPECT_EQ(LerArquivo(pasta.Raiz() + "/c/QuorinMobileServices/Web.config"), "<add value=\"SRV01\"/>\r\n");
  EXPECT_EQ(LerArquivo(pasta.Raiz() + "/c/AutoAtendimentoOlvo/auto-atendimento-api/.env"), "DB_HOST=SRV01\r\n");
  EXPECT_EQ(LerArquivo(pasta.Raiz() + "/c/AutoAtendimentoOlvo/auto-atendimento-bff/.env"), "API=http://SRV01:3333\r\n");
}

}  // namespace
