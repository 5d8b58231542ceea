// The real program losing its database server under a held lock: the handheld's request in hand
// still gets its reply, before the restart path's wait and script, and the restart script gets none
// of the program's secrets.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include "service/programa/programa_real_teste.h"
#include "support/limite_teste.h"
#include "support/servidor_proprio.h"

namespace {

// Statements that stay on the server until it goes: the handling of the request in hand holds the
// data-module lock meanwhile, so the connection is lost under that request and no other thread of
// the program meets the loss first. A lock of table 13, a remote statement that writes LENTO into a
// table's description, and the commit of a transaction that asked for it, each run until the
// server stops (60 s at most), and count themselves in the sequence ESPERAS.
const char kLento[] = R"(
create sequence ESPERAS;
set term ^ ;
create procedure ESPERAR_SERVIDOR as
  declare inicio timestamp;
  declare esperas bigint;
begin
  esperas = gen_id(ESPERAS, 1);
  inicio = cast('NOW' as timestamp);
  while (datediff(millisecond from inicio to cast('NOW' as timestamp)) < 60000) do inicio = inicio;
end ^
create trigger TRG_LENTO_MESA for CADMESA before update as
begin
  if (new.MES_CODIGO = 13 or new.MES_DESCRICAO = 'LENTO') then execute procedure ESPERAR_SERVIDOR;
end ^
create trigger TRG_LENTO_COMMIT on transaction commit as
begin
  if (rdb$get_context('USER_TRANSACTION', 'LENTO') = '1') then execute procedure ESPERAR_SERVIDOR;
end ^
set term ; ^
insert into CADMESA (LOJ_CODIGO, MES_CODIGO) values (1, 13);
)";

struct Caso {
  const char* nome;
  bool derrubar;     // the server is killed (a network error); else it stops (its own shutdown)
  QByteArray antes;  // a remote statement inside the held lock before the request, answered 1
  const char* requisicao;  // file name
  QByteArray conteudo;
  const char* retorno;  // reply file name
  const char* resposta;
};

void PrintTo(const Caso& caso, std::ostream* saida) { *saida << caso.nome; }

class ConexaoPerdida : public ProgramaReal, public ::testing::WithParamInterface<Caso> {};

TEST_P(ConexaoPerdida, TheRequestInHandIsAnsweredBeforeTheRestart) {
  const Caso& caso = GetParam();
  ServidorProprio servidor;
  const QString conexao = banco_teste::Criar("perdida", {banco_teste::DadosDemo(), kLento});
  Instalar(servidor.Endereco(), servidor.CopiaDe(conexao, "Quorin.fdb"), 1);
  // The script says whether the reply was there when it ran, and what environment it got.
  const QString respondido = pasta.Caminho("respondido-antes");
  const QString ambiente = pasta.Caminho("ambiente");
  const QString reiniciado = pasta.Caminho("reiniciado");
  GravarArquivo(pasta.Caminho("programa/reiniciar_gerenciador_mobile.bat"),
                ("[ -f '" + requisicoes + caso.retorno + "' ] && touch '" + respondido + "'\nenv > '" + ambiente +
                 "'\ntouch '" + reiniciado + "'\n")
                    .toUtf8());
  const QByteArray senhaFirebird = qgetenv("ISC_PASSWORD");
  qputenv("ISC_PASSWORD", "senha-do-cliente");
  Iniciar();
  if (senhaFirebird.isNull())
    qunsetenv("ISC_PASSWORD");
  else
    qputenv("ISC_PASSWORD", senhaFirebird);
  EsperarPronto();
  ASSERT_EQ(Pedir("INICIO.LCK", "1 05 0000000012 1 003\r\n", "INICIO.RET"), Bytes("1|05|0000000012|1|003|"));
  if (!caso.antes.isEmpty()) {
    ASSERT_EQ(Pedir("ANTES.SQL", caso.antes, "ANTES.RET"), Bytes("05|0000000012|1|003|"));
  }

  GravarArquivo(requisicoes + caso.requisicao, caso.conteudo);
  QElapsedTimer relogio;
  relogio.start();
  // (A sequence is seen at once from outside the transaction.)
  const QString naEspera = "select gen_id(ESPERAS, 0) from RDB$DATABASE";
  while (Contar(naEspera) == 0 && relogio.elapsed() < kLimiteTravamentoMs) QThread::msleep(20);
  ASSERT_EQ(Contar(naEspera), 1) << "the request's statement did not reach the server";
  if (caso.derrubar)
    servidor.Derrubar();
  else
    servidor.Parar();

  ASSERT_TRUE(processo.Terminou(30000)) << "the program did not end after losing its server";
  EXPECT_EQ(processo.Sinal(), 0);
  EXPECT_EQ(LerArquivo(requisicoes + caso.retorno), Bytes(caso.resposta)) << Log().toStdString();
  EXPECT_FALSE(QFile::exists(requisicoes + caso.requisicao));
  // The script runs on after the program ended.
  relogio.restart();
  while (!QFile::exists(reiniciado) && relogio.elapsed() < kLimiteTravamentoMs) QThread::msleep(20);
  EXPECT_TRUE(QFile::exists(reiniciado)) << "the restart script did not run";
  EXPECT_TRUE(QFile::exists(respondido)) << "the reply came only after the restart script";

  const QString variaveis = QString::fromLocal8Bit(LerArquivo(ambiente));
  EXPECT_TRUE(variaveis.contains("QUORIN_ROOT=" + pasta.Raiz())) << variaveis.toStdString();
  for (const char* segredo : {"QUORIN_SQL_KEY=", "QUORIN_DB_PASSWORD=", "ISC_PASSWORD="})
    EXPECT_FALSE(variaveis.contains(segredo)) << segredo;
}

const QByteArray kPedirLentidao = LinhaSQL(
    "05 0000000012 0 003",
    "update CADMESA set MES_DESCRICAO = 'X' where MES_CODIGO = 12 and "
    "rdb$set_context('USER_TRANSACTION', 'LENTO', '1') >= 0");

INSTANTIATE_TEST_SUITE_P(
    PedidoNaMao, ConexaoPerdida,
    ::testing::Values(
        // A lock the lost connection stops is refused.
        Caso{"Lock", true, {}, "TRAVA.LCK", "1 05 0000000013 1 003\r\n", "TRAVA.RET", "1|05|0000000013|0|003|"},
        // An unlock that asked for a reply gets its 1 when its commit meets the loss (the server
        // stopping ends the connection under it).
        Caso{"UnlockWithReply", false, kPedirLentidao, "DESTRAVA.LCK", "2 05 0000000012 1 003\r\n", "DESTRAVA.RET",
             "2|05|0000000012|1|003|"},
        // A remote statement the lost connection stops failed.
        Caso{"RemoteSql", true, {}, "MESA.SQL",
             LinhaSQL("05 0000000012 1 003", "update CADMESA set MES_DESCRICAO = 'LENTO' where MES_CODIGO = 12"),
             "MESA.RET", "05|0000000012|3|003|"}),
    [](const ::testing::TestParamInfo<Caso>& info) { return std::string(info.param.nome); });

}  // namespace
