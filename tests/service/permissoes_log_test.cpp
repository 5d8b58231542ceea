// Who may read what the service writes: its logs and traces only its user and group (the remote
// statements are in them in the clear); the replies every peer that fetches them.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDate>
#include <QDir>
#include <functional>

#include "data/funcoes/funcoes_log.h"
#include "platform/caminhos.h"
#include "service/programa/log_aux.h"
#include "service/travamento/requisicao_travamento.h"
#include "support/arquivos_teste.h"

namespace {

struct CasoPermissao {
  const char* nome;
  std::function<QString(const PastaDeTeste&)> gravar;  // writes the file, answers its Linux path
  // Expected permission bits: 0640 gives owner read-write and group read only, while 0644 also
  // lets others read. Under umask 022 the 0640 cases must be asked for by the writer itself.
  int modo;
};

void PrintTo(const CasoPermissao& caso, std::ostream* os) { *os << caso.nome; }

class PermissoesDosArquivos : public ::testing::TestWithParam<CasoPermissao> {
 protected:
  void SetUp() override {
    // Sends the main log into the test folder, where the MainLog case looks for it.
    DefinirPastaLog(pasta.Caminho("Log/"));
    anterior = ::umask(022);  // the usual one, under which a file made for everyone is world-readable
  }
  // Restores the saved umask and clears the log folder, so later tests in the process are
  // unaffected.
  void TearDown() override {
    ::umask(anterior);
    DefinirPastaLog(QString());
  }
  PastaDeTeste pasta;
  mode_t anterior = 0;
};

TEST_P(PermissoesDosArquivos, AreCreatedWithTheirMode) {
  const QString caminho = GetParam().gravar(pasta);
  struct stat info {};
  ASSERT_EQ(::stat(QFile::encodeName(caminho).constData(), &info), 0) << caminho.toStdString();
  // Masking with 0777 drops the file-type bits, e.g. a regular file's 0100640 becomes 0640.
  EXPECT_EQ(info.st_mode & 0777, static_cast<mode_t>(GetParam().modo));
}

// Builds the path of today's log for a category. "Execucao" gives
// GerencMobile_<yyyy-MM-dd>_Execucao.LOG under the local form of C:\QuorinWin\Log.
QString Categoria(const QString& categoria) {
  return CaminhoLocal("C:\\QuorinWin\\Log\\GerencMobile_" + QDate::currentDate().toString("yyyy-MM-dd") + "_" +
                      categoria + ".LOG");
}

INSTANTIATE_TEST_SUITE_P(
    Casos, PermissoesDosArquivos,
    ::testing::Values(
        CasoPermissao{"MainLog",
                      [](const PastaDeTeste& pasta) {
                        GravarLog("linha");
                        return pasta.Caminho("Log/GerenciadorQuorinMobile.LOG");
                      },
                      0640},
        CasoPermissao{"CategoryLog",
                      [](const PastaDeTeste&) {
                        // A remote statement written in the clear, the content that calls for the
                        // closed mode.
                        GravarLogCategoria("Execucao", "sSQL = update CADMESA set MES_DESCRICAO = 'x'");
                        return Categoria("Execucao");
                      },
                      0640},
        CasoPermissao{"Trace",
                      [](const PastaDeTeste&) {
                        ListaLogAux lista;
                        lista.Adicionar("linha");
                        lista.Salvar("A.PRN");
                        // ArquivoLogAux maps the trace name to its log path, and CaminhoLocal
                        // turns that into the Linux path that is checked.
                        return CaminhoLocal(ArquivoLogAux("A.PRN"));
                      },
                      0640},
        CasoPermissao{"ReplyStaysReadableByThePeers",
                      [](const PastaDeTeste& pasta) {
                        // The reply is written inside Arquivos, so the folder must exist first.
                        QDir().mkpath(pasta.Caminho("Arquivos"));
                        const NomesRetorno nomes = NomesDoRetorno(pasta.Caminho("Arquivos/"), "t.LCK", "LCK");
                        GravarRetorno(nomes, "1|05|0000000012|1|003|");
                        // Only the final name is checked, and it must stay readable by everyone
                        // who fetches replies.
                        return nomes.Final;
                      },
                      0644}),
    [](const ::testing::TestParamInfo<CasoPermissao>& info) { return std::string(info.param.nome); });

}  // namespace
