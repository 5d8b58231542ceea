// The database server going away under an open connection: the program answers the request in
// hand, says so on screen, waits, starts its restart script and ends.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include "data/modulo/md.h"
#include "support/banco_teste.h"
#include "support/janela_gravada.h"
#include "support/servidor_proprio.h"

namespace {

TEST(LostConnection, RestartsTheProgramAfterTheNotice) {
  ServidorProprio servidor;
  QTemporaryDir programa;
  const QString marca = programa.filePath("reiniciado");
  {
    QFile script(programa.filePath("reiniciar_gerenciador_mobile.bat"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(("touch '" + marca + "'\n").toUtf8());
  }

  JanelaGravada janela;
  TMD md;
  md.sPathExecApli = programa.path() + "/";
  QList<int> esperas;
  int finalizacoes = 0;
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
  std::unique_ptr<TConsulta> q;
  ASSERT_EQ(md.Consultar("select 1 as UM from RDB$DATABASE", q, 1), 1);
  servidor.Parar();

  EXPECT_EQ(md.ExecutarSQL("update RDB$DATABASE set RDB$DESCRIPTION = null where 1 = 0", 0, 1), 3);
  EXPECT_EQ(janela.Memo(), QStringList{QString::fromUtf8(
                               "Falha na Rede, o Gerenciador será reiniciado para corrigir o erro de conexão. Aguarde...")});
  EXPECT_EQ(esperas, QList<int>{4000});
  EXPECT_EQ(finalizacoes, 1);
  EXPECT_EQ(respostas, 1);
  EXPECT_FALSE(md.RespostaConexaoPerdida);
  QElapsedTimer relogio;
  relogio.start();
  while (!QFile::exists(marca) && relogio.elapsed() < 10000) QThread::msleep(20);
  EXPECT_TRUE(QFile::exists(marca)) << "the restart script beside the program did not run";
}

}  // namespace
