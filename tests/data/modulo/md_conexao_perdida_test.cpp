// The database server going away under an open connection: the program answers the request in
// hand, says so on screen, waits, starts its restart script and ends.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include "data/modulo/md.h"
#include "platform/espera_sem_trava.h"
#include "support/banco_teste.h"
#include "support/janela_gravada.h"
#include "support/host_mudo.h"
#include "support/limite_teste.h"
#include "support/prazos_teste.h"
#include "support/servidor_proprio.h"

#include <chrono>
#include <future>
#include <optional>

namespace {

using namespace std::chrono_literals;

TEST(LostConnection, RestartsTheProgramAfterTheNotice) {
  // The test stops this server itself while a connection to it is open.
  ServidorProprio servidor;
  QTemporaryDir programa;
  const QString marca = programa.filePath("reiniciado");
  {
    // The restart script only touches a marker file, so the file's existence proves the script
    // ran.
    QFile script(programa.filePath("reiniciar_gerenciador_mobile.bat"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(("touch '" + marca + "'\n").toUtf8());
  }

  JanelaGravada janela;
  TMD md;
  md.sPathExecApli = programa.path() + "/";
  QList<int> esperas;
  int finalizacoes = 0;
  // The real wait is replaced by a recorder, which also checks that the notice is already on
  // screen.
  md.Esperar = [&](int ms) {
    EXPECT_EQ(janela.Memo().size(), 1) << "the notice comes before the wait";
    esperas << ms;
  };
  md.FinalizarPrograma = [&] { ++finalizacoes; };
  // The request in hand is answered first, once.
  int respostas = 0;
  md.RespostaConexaoPerdida = [&] {
    EXPECT_TRUE(janela.Memo().isEmpty() && esperas.isEmpty()) << "the reply comes before the notice and the wait";
    ++respostas;
  };

  md.ibdConexao.Abrir(servidor.Banco(), "SYSDBA", banco_teste::Senha());
  // The data-module lock is held around the queries, as a request thread would hold it.
  TravaLiberadaNasEsperas trava(md.Trava());
  std::unique_ptr<TConsulta> q;
  // A result of 1 means the query ran while the server was still up.
  ASSERT_EQ(md.Consultar("select 1 as UM from RDB$DATABASE", q, 1), 1);
  servidor.Parar();

  // The statement touches no row, so the only outcome under test is the lost connection, reported
  // as 3.
  EXPECT_EQ(md.ExecutarSQL("update RDB$DATABASE set RDB$DESCRIPTION = null where 1 = 0", 0, 1), 3);
  EXPECT_EQ(janela.Memo(), QStringList{QString::fromUtf8(
                               "Falha na Rede, o Gerenciador será reiniciado para corrigir o erro de conexão. Aguarde...")});
  EXPECT_EQ(esperas, QList<int>{4000});
  EXPECT_EQ(finalizacoes, 1);
  EXPECT_EQ(respostas, 1);
  // The reply hook is cleared after its single call.
  EXPECT_FALSE(md.RespostaConexaoPerdida);
  QElapsedTimer relogio;
  relogio.start();
  while (!QFile::exists(marca) && relogio.elapsed() < 10000) QThread::msleep(20);
  EXPECT_TRUE(QFile::exists(marca)) << "the restart script beside the program did not run";
}

// A host that stops answering under an open connection sends back nothing, not even a refusal: the
// statement in progress is cut after its bounds and the program goes the same way.
TEST(LostConnection, ASilentHostTakesTheRestartPathWithTheRequestAnswered) {
  const QString banco = banco_teste::Criar("mudo");
  const PrazosDeTeste prazos({10s, 1s, 1s});
  // The repeater is held in an optional so it can be destroyed before get(), whatever the
  // statement's state.
  std::optional<RepetidorSilenciavel> repetidor(std::in_place);
  JanelaGravada janela;
  TMD md;
  int esperas = 0;
  int finalizacoes = 0;
  int respostas = 0;
  md.Esperar = [&](int) { ++esperas; };
  // The restart start is stubbed, so no script runs here.
  md.IniciarReinicio = [](const QString&) {};
  md.FinalizarPrograma = [&] { ++finalizacoes; };
  md.RespostaConexaoPerdida = [&] { ++respostas; };
  md.ibdConexao.Abrir(repetidor->Banco(banco), "SYSDBA", banco_teste::Senha());
  std::unique_ptr<TConsulta> q;
  {
    TravaLiberadaNasEsperas trava(md.Trava());
    ASSERT_EQ(md.Consultar("select 1 as UM from RDB$DATABASE", q, 1), 1);
  }

  repetidor->Silenciar();
  // The statement runs on its own thread, so the test can bound how long it waits.
  auto comando = std::async(std::launch::async, [&] {
    TravaLiberadaNasEsperas trava(md.Trava());
    return md.ExecutarSQL("update CADMESA set MES_DESCRICAO = 'x' where MES_CODIGO = 12", 0, 1);
  });
  // The silent host must be given up within kLimiteTravamentoMs.
  const bool terminou = comando.wait_for(std::chrono::milliseconds(kLimiteTravamentoMs)) == std::future_status::ready;
  repetidor.reset();
  EXPECT_EQ(comando.get(), 3);
  EXPECT_TRUE(terminou) << "the statement waited for the silent host for as long as the system lets it";
  EXPECT_EQ(respostas, 1);
  EXPECT_EQ(janela.Memo(), QStringList{QString::fromUtf8(
                               "Falha na Rede, o Gerenciador será reiniciado para corrigir o erro de conexão. Aguarde...")});
  EXPECT_EQ(esperas, 1);
  EXPECT_EQ(finalizacoes, 1);
}

}  // namespace
