// The data module's start on the real server. The start ends every other running copy of the
// program, hence the executable's test lock (and the one database behind the installation's alias).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "data/banco/erros_banco.h"
#include "data/modulo/md.h"
#include "data/modulo/md_cartao.h"
#include "platform/espera_sem_trava.h"
#include "platform/win1252.h"
#include "support/arquivos_teste.h"
#include "support/banco_teste.h"
#include "support/dialogos_gravados.h"
#include "support/outro_processo.h"

namespace {

using Estado = TMD::EstadoInicio;

// Runs the data module's start, DataModuleCreate, against a real database server inside a
// temporary program folder, then checks the state it reports, the boxes it showed, the terminal
// marker file, its two connections, the transaction pool and the log. The fixture writes
// Quorin.Ini and the terminal INI, copies a fresh database to the path behind the installation's
// name, and swaps the program-ending callbacks for a counter and a no-op, so a start that ends the
// program can be observed without leaving the test. Helper processes hold a marker, a file lock or
// server connections to play an earlier copy, another terminal or a running update.
const QString kMarcador003 = "ATIVO_GerenciadorQuorinMobile.003";

class Inicio : public ::testing::Test {
 protected:
  void SetUp() override {
    // QApplication keeps references to argc and argv for its whole life, so both need static
    // storage rather than being locals of SetUp.
    static int argc = 1;
    static char nome[] = "test_data_exe";
    static char* argv[] = {nome, nullptr};
    // Only one application object may exist per process, so the first test creates it and every
    // later test reuses it.
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
    PrepararBanco({banco_teste::DadosDemo()});
    // Store 1 and the test server is the layout every test starts from; CaminhosDoInicio cases may
    // overwrite this file before the start runs.
    GravarQuorinIni("Servidor=" + banco_teste::Servidor().toUtf8() + "\r\nLojaPadrao=1\r\n");
    GravarPdv("NumPDV=3\r\n");
    md = std::make_unique<TMD>();
    md->PastaDoPrograma = Programa();
    // Counted instead of ending the process; the start paths that give Encerrado are expected to
    // call it exactly once.
    md->EncerrarPrograma = [this] { ++encerramentos; };
    md->TerminarAplicacao = [] {};
  }

  // The database behind the installation's name "<server>:\QuorinWin\Dados\Quorin.fdb".
  void PrepararBanco(const QStringList& scripts) {
    const QString conexao = banco_teste::Criar("inicio", scripts);
    // The connection string is "server:path", so everything after the first colon is the database
    // file, e.g. "host:/tmp/inicio.fdb" gives "/tmp/inicio.fdb".
    const QString arquivo = conexao.mid(conexao.indexOf(u':') + 1);
    const QString destino = qEnvironmentVariable("QUORIN_TEST_DATA") + "/Quorin.fdb";
    // QFile::copy does not overwrite an existing file, so the previous test's copy is removed
    // first.
    QFile::remove(destino);
    ASSERT_TRUE(QFile::copy(arquivo, destino));
  }
  QString Programa() const { return pasta.Caminho("programa"); }
  void GravarQuorinIni(const QByteArray& chaves) { GravarArquivo(Programa() + "/Quorin.Ini", "[Configuracoes]\r\n" + chaves); }
  void GravarPdv(const QByteArray& chaves) {
    // Written under the folder root's c/ tree, the place the start's message names as
    // C:\QuorinWin\PDVQuorin\PDVQuorin.INI.
    GravarArquivo(pasta.Raiz() + "/c/QuorinWin/PDVQuorin/PDVQuorin.INI", "[Configuracoes]\r\n" + chaves);
  }
  bool Marcador(const QString& nome) const { return QFile::exists(pasta.Atual() + "/" + nome); }
  // The log is decoded with DeAnsi, so accented texts such as "Conexão" can be searched as
  // written.
  QString Log() const { return DeAnsi(LerArquivo(Programa() + "/Log/GerenciadorQuorinMobile.LOG")); }
  std::vector<std::pair<TipoDialogo, QString>> Caixas() const {
    std::vector<std::pair<TipoDialogo, QString>> caixas;
    for (const DialogoMostrado& d : dialogos.Mostrados()) caixas.emplace_back(d.Tipo, d.Texto);
    return caixas;
  }
  // True only when a transaction can be taken and given back; ErroPoolTransacoes means the start
  // never built the pool, and any other exception still fails the test.
  bool PoolPronto() {
    try {
      md->LiberarTransacao(md->CriarTransacao());
      return true;
    } catch (const ErroPoolTransacoes&) {
      return false;
    }
  }

  PastaDeTeste pasta;
  DialogosGravados dialogos;
  std::unique_ptr<TMD> md;
  int encerramentos = 0;
};

using ListaCaixas = std::vector<std::pair<TipoDialogo, QString>>;

TEST_F(Inicio, AllStepsThenTheShutdownReleasesTheMarker) {
  md->DataModuleCreate();
  EXPECT_EQ(md->Estado(), Estado::Iniciado);
  EXPECT_EQ(Caixas(), ListaCaixas{});
  EXPECT_EQ(encerramentos, 0);
  EXPECT_EQ(md->sPathExecApli, Programa() + "/");
  EXPECT_EQ(md->iLOJ_CODIGO, 1);
  EXPECT_EQ(md->iPDV_CODIGO, 3);
  EXPECT_TRUE(md->ibdConexao.Conectada());
  EXPECT_TRUE(md->ibdConexaoImpressao.Conectada());  // the print road's own, opened with it
  EXPECT_EQ(md->sLOJ_RAZAOSOCIAL, "RESTAURANTE SABOR DA CASA LTDA");
  EXPECT_TRUE(PoolPronto());
  // The marker is held while the module runs and released only by DataModuleDestroy.
  EXPECT_TRUE(Marcador(kMarcador003));
  // The request item tables are open and empty, with their fields.
  EXPECT_TRUE(md->cdsImpressao.Active() && md->cdsImpressao.IsEmpty());
  EXPECT_EQ(md->cdsImpressao.Campos().size(), 44u);
  EXPECT_TRUE(md->cdsImpressaoObs.Active() && md->cdsImpressaoObs.IsEmpty());
  EXPECT_EQ(md->cdsImpressaoObs.Campos().size(), 3u);
  md->DataModuleDestroy();
  EXPECT_FALSE(Marcador(kMarcador003));
  EXPECT_FALSE(md->ibdConexaoImpressao.Conectada());
  const QString log = Log();
  // indexOf gives -1 for a missing text, which this comparison alone would accept for the start
  // line, hence the separate check below.
  EXPECT_LT(log.indexOf("Sistema Iniciado."), log.indexOf("Sistema Encerrado.")) << log.toStdString();
  EXPECT_GE(log.indexOf("Sistema Iniciado."), 0);
}

// An earlier copy of terminal 3 whose connection the server still holds (its host went silent
// under it, or it was killed there) keeps table 12 locked: the start ends that connection and says
// so; the copy of terminal 4 keeps its connection and table 11.
TEST_F(Inicio, EndsTheConnectionAnEarlierCopyOfItsTerminalLeft) {
  const QString banco = banco_teste::Servidor() + ":" + qEnvironmentVariable("QUORIN_TEST_DATA") + "/Quorin.fdb";
  // A no-op update that takes a row lock on one table of store 1 and keeps it until its
  // transaction ends.
  const auto segurar = [](int mesa) {
    return QString("update CADMESA set MES_DESCRICAO = MES_DESCRICAO where LOJ_CODIGO = 1 and MES_CODIGO = %1").arg(mesa);
  };
  // The helper connects under terminal 3's name, locks table 12 and stays connected; its first
  // line says when it is ready.
  OutroProcesso anterior(QUORIN_AUXILIAR, {"conexao", banco, "GerenciadorQuorinMobile.003", segurar(12)});
  ASSERT_EQ(anterior.PrimeiraLinha(), "pronto");
  OutroProcesso outroTerminal(QUORIN_AUXILIAR, {"conexao", banco, "GerenciadorQuorinMobile.004", segurar(11)});
  ASSERT_EQ(outroTerminal.PrimeiraLinha(), "pronto");

  md->DataModuleCreate();
  ASSERT_EQ(md->Estado(), Estado::Iniciado);
  const QString log = Log();
  // Exactly one connection is ended: the terminal 4 copy's must survive.
  EXPECT_EQ(log.count("Conexão de uma cópia anterior encerrada no servidor"), 1) << log.toStdString();
  EXPECT_TRUE(log.contains(QString(", processo %1, endereço 127.0.0.1/").arg(anterior.Processo().Pid())))
      << log.toStdString();
  TravaLiberadaNasEsperas trava(md->Trava());
  const int slot = md->CriarTransacao();
  const auto selecao = static_cast<quint8>(slot + 10);
  // Row 12 is writable now, since its holder's connection was ended; row 11 still belongs to
  // terminal 4's live copy, so the second call's result differs.
  EXPECT_EQ(md->ExecutarSQL(segurar(12), 1, selecao), 1) << "the earlier copy's lock is still held";
  EXPECT_EQ(md->ExecutarSQL(segurar(11), 0, selecao), 3) << "another terminal's lock was released";
  // Cancelling drops the lock just taken on row 12 before the slot goes back to the pool.
  md->CancelarTransacao(selecao);
  md->LiberarTransacao(slot);
}

TEST_F(Inicio, DatabaseNameIsTheServerAndTheInstallationPath) {
  EXPECT_EQ(TMD::NomeDoBanco("SRV01"), "SRV01:\\QuorinWin\\Dados\\Quorin.fdb");
}

struct CasoInicio {
  const char* nome;
  const char* pdv;       // NumPDV line; null: no terminal INI file
  const char* quorinIni;  // keys of Quorin.Ini; null: the test server and store 1
  Estado estado;
  TipoDialogo tipo;
  const char* texto;
  bool marcador;
};

void PrintTo(const CasoInicio& caso, std::ostream* os) { *os << caso.nome; }

class CaminhosDoInicio : public Inicio, public ::testing::WithParamInterface<CasoInicio> {};

TEST_P(CaminhosDoInicio, EndsOrGoesOnAsTheStepSays) {
  const CasoInicio caso = GetParam();
  if (caso.pdv) {
    GravarPdv(caso.pdv);
  } else {
    QFile::remove(pasta.Raiz() + "/c/QuorinWin/PDVQuorin/PDVQuorin.INI");
  }
  // "SERVIDOR" stands for the test server's name; a null field keeps SetUp's file.
  if (caso.quorinIni) GravarQuorinIni(QByteArray(caso.quorinIni).replace("SERVIDOR", banco_teste::Servidor().toUtf8()));
  md->DataModuleCreate();
  // The card module the entry makes next reads no setting the start never loaded: the start's box
  // stays the only one.
  MD = md.get();
  TmdCartao cartao;
  MD = nullptr;
  EXPECT_EQ(md->Estado(), caso.estado);
  EXPECT_EQ(Caixas(), (ListaCaixas{{caso.tipo, QString::fromUtf8(caso.texto)}}));
  EXPECT_EQ(encerramentos, caso.estado == Estado::Encerrado ? 1 : 0);
  EXPECT_EQ(Marcador(kMarcador003), caso.marcador);
  EXPECT_FALSE(PoolPronto());
  // Only EmParte got far enough to connect, and it leaves both connections open.
  EXPECT_EQ(md->ibdConexao.Conectada(), caso.estado == Estado::EmParte);
  EXPECT_EQ(md->ibdConexaoImpressao.Conectada(), caso.estado == Estado::EmParte);
  // Even the earliest failure, with no terminal INI, logs the start line.
  EXPECT_TRUE(Log().contains("Sistema Iniciado."));
}

// Cases follow the start's steps: terminal INI, terminal number, marker, store code, server, store
// settings; the marker is taken only from the store-code step on, and only the configuration error
// leaves the database connected.
INSTANTIATE_TEST_SUITE_P(
    Casos, CaminhosDoInicio,
    ::testing::Values(
        CasoInicio{"NoTerminalIni", nullptr, nullptr, Estado::Encerrado, TipoDialogo::Aviso,
                   "Arquivo C:\\QuorinWin\\PDVQuorin\\PDVQuorin.INI não encontrado.\r\rCarregue o sistema Quorin para "
                   "configurá-lo.",
                   false},
        CasoInicio{"NumPdvZero", "NumPDV=0\r\n", nullptr, Estado::Encerrado, TipoDialogo::Aviso,
                   "O número de PDV deste terminal não está configurado. Abra o sistema GESTRIX para poder configurá-lo.",
                   false},
        CasoInicio{"NumPdvNotANumber", "NumPDV=A1\r\n", nullptr, Estado::SemMarcador, TipoDialogo::Erro,
                   "'A1' is not a valid integer value", false},
        CasoInicio{"NoStoreCode", "NumPDV=3\r\n", "Servidor=SERVIDOR\r\n", Estado::SemBanco, TipoDialogo::Aviso,
                   "Código da LOJA PADRÃO inválido. Por favor, entre \\n no sistema GESTRIX para configurá-lo.", true},
        CasoInicio{"UnreachableServer", "NumPDV=3\r\n", "Servidor=127.0.0.1/1\r\nLojaPadrao=1\r\n", Estado::SemBanco,
                   TipoDialogo::Aviso,
                   "Não foi possível abrir o banco de dados.\r\rUnable to complete network request to host "
                   "\"127.0.0.1\".\r\nFailed to establish a connection.",
                   true},
        // Store 2 has no settings: read in the legacy layout, whose query the key/value table cannot
        // answer, and the store is named.
        CasoInicio{"ConfigurationError", "NumPDV=3\r\n", "Servidor=SERVIDOR\r\nLojaPadrao=2\r\n", Estado::EmParte,
                   TipoDialogo::Erro,
                   "A configuração da loja 2 (LojaPadrao) não foi encontrada no banco de dados: a tabela CONFIGGERAL "
                   "não tem as configurações dessa loja.",
                   true}),
    [](const ::testing::TestParamInfo<CasoInicio>& info) { return std::string(info.param.nome); });

TEST_F(Inicio, MarkerHeldByAnotherCopyEndsTheProgramAndStaysTheirs) {
  // The helper takes terminal 3's marker in the current folder and reports on its first line
  // before the start runs.
  OutroProcesso outro(QUORIN_AUXILIAR, {"marcador", pasta.Atual(), "3"});
  ASSERT_EQ(outro.PrimeiraLinha(), "1");
  md->DataModuleCreate();
  EXPECT_EQ(md->Estado(), Estado::Encerrado);
  EXPECT_EQ(encerramentos, 1);
  EXPECT_EQ(Caixas(), (ListaCaixas{{TipoDialogo::Aviso, "O GERENCIADOR QUORINMOBILE JÁ ESTÁ CARREGADO. "}}));
  md->DataModuleDestroy();
  // The marker belongs to the other copy, so this module's destroy leaves it in place.
  EXPECT_TRUE(Marcador(kMarcador003));
}

TEST_F(Inicio, RunningUpdateEndsTheProgram) {
  // The shell keeps a non-blocking flock on the update marker in the program folder, through file
  // descriptor 3, for as long as it runs.
  auto outro = ShellSegurando("exec 3>>'" + Programa() + "/ATIVO_QUORINUPDATE_ATUALIZACAO_TERMINAL.003'; flock -n 3");
  ASSERT_EQ(outro->PrimeiraLinha(), "pronto");
  md->DataModuleCreate();
  EXPECT_EQ(md->Estado(), Estado::Encerrado);
  EXPECT_EQ(encerramentos, 1);
  EXPECT_FALSE(md->ibdConexao.Conectada());
}

TEST_F(Inicio, MirroredTerminalKeepsTheMarkerOfNumPdv) {
  // Runs before the start reads its settings, making the store configuration name terminal 7 while
  // the terminal INI still says 3.
  banco_teste::Executar(qEnvironmentVariable("QUORIN_FB_SERVER") + ":\\QuorinWin\\Dados\\Quorin.fdb",
                        "UPDATE CONFIGGERAL SET CFG_VALOR = '7' WHERE CFG_HABILITACAO = 'CFG_PDVCONFPDA';");
  // A marker of terminal 7 left by another copy, which this module must neither take nor remove.
  GravarArquivo(pasta.Atual() + "/ATIVO_GerenciadorQuorinMobile.007", "de outro terminal\r\n");
  md->DataModuleCreate();
  EXPECT_EQ(md->Estado(), Estado::Iniciado);
  EXPECT_EQ(md->iPDV_CODIGO, 7);
  EXPECT_TRUE(Marcador(kMarcador003));
  md->DataModuleDestroy();
  EXPECT_FALSE(Marcador(kMarcador003));
  EXPECT_TRUE(Marcador("ATIVO_GerenciadorQuorinMobile.007"));
}

TEST_F(Inicio, ConfigurationFilesGetTheServerName) {
  // The [IPSERVER] token in the mobile service's INI gets the server name, and a single box
  // reports it.
  GravarArquivo(pasta.Raiz() + "/c/QuorinMobile/wsQuorin.INI", "[Geral]\r\nServidor=[IPSERVER]\r\n");
  GravarArquivo(pasta.Raiz() + "/c/QuorinMobileServices/Web.config", "<add value=\"sem token\"/>\r\n");
  md->DataModuleCreate();
  EXPECT_EQ(md->Estado(), Estado::Iniciado);
  EXPECT_EQ(Caixas(), (ListaCaixas{{TipoDialogo::Informacao, "QuorinMobile configurado com sucesso."}}));
  EXPECT_EQ(LerArquivo(pasta.Raiz() + "/c/QuorinMobile/wsQuorin.INI"),
            "[Geral]\r\nServidor=" + banco_teste::Servidor().toUtf8() + "\r\n");
}

TEST_F(Inicio, MissingMobileFileEndsTheStartBeforeThePool) {
  // Empty folders make the start try to read the mobile files, and the missing INI's open error
  // stops it at EmParte before the pool is built.
  QDir().mkpath(pasta.Raiz() + "/c/QuorinMobile");
  QDir().mkpath(pasta.Raiz() + "/c/QuorinMobileServices");
  md->DataModuleCreate();
  EXPECT_EQ(md->Estado(), Estado::EmParte);
  const auto caixas = Caixas();
  ASSERT_EQ(caixas.size(), 1u);
  EXPECT_EQ(caixas[0].first, TipoDialogo::Erro);
  EXPECT_TRUE(caixas[0].second.startsWith("Cannot open file \"C:\\QuorinMobile\\wsQuorin.INI\"")) << caixas[0].second.toStdString();
  EXPECT_FALSE(PoolPronto());
}

}  // namespace
