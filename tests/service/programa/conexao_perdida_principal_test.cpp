// The lost connection met by the configuration refresh, on the main thread, with the data-module
// lock held: the restart path starts its script without processing the window's messages, so a
// second click queued meanwhile cannot come back into the refresh and its lock.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include "data/modulo/md.h"
#include "platform/espera_sem_trava.h"
#include "support/aplicacao_qt.h"
#include "support/arquivos_teste.h"
#include "support/banco_teste.h"
#include "support/dialogos_gravados.h"
#include "support/limite_teste.h"
#include "support/servidor_proprio.h"

namespace {

TEST(ConexaoPerdidaNaThreadPrincipal, TheRestartPathProcessesNoWindowMessagesWhileTheLockIsHeld) {
  AplicacaoQt();
  PastaDeTeste pasta;
  DialogosGravados dialogos;
  GravarArquivo(pasta.Raiz() + "/c/QuorinWin/PDVQuorin/PDVQuorin.INI", "[Configuracoes]\r\nNumPDV=3\r\n");
  const QString marca = pasta.Caminho("reiniciado");
  GravarArquivo(pasta.Caminho("programa/reiniciar_gerenciador_mobile.bat"), ("touch '" + marca + "'\n").toUtf8());

  ServidorProprio servidor;
  TMD md;
  md.sPathExecApli = pasta.Caminho("programa/");
  md.ibdConexao.Abrir(servidor.CopiaDe(banco_teste::Criar("refresh", {banco_teste::DadosDemo()})), "SYSDBA",
                      banco_teste::Senha());
  md.VTInicializar();
  md.iLOJ_CODIGO = 1;
  {
    TravaLiberadaNasEsperas trava(md.Trava());
    md.CarregarConfiguracoes();
  }

  // The second click, queued while the first refresh runs: it would take the lock again.
  bool segundoClique = false;
  bool travaTomada = false;
  QMetaObject::invokeMethod(
      qApp,
      [&] {
        segundoClique = true;
        travaTomada = !md.Trava().try_lock();
        if (!travaTomada) md.Trava().unlock();
      },
      Qt::QueuedConnection);
  bool cliqueAntesDoFim = true;
  int finalizacoes = 0;
  md.Esperar = [](int) {};
  md.FinalizarPrograma = [&] {
    ++finalizacoes;
    cliqueAntesDoFim = segundoClique;
  };

  servidor.Parar();
  md.AtualizarConfigGeral();
  EXPECT_EQ(finalizacoes, 1);
  EXPECT_FALSE(cliqueAntesDoFim) << "a window message ran while the refresh held the data-module lock";
  EXPECT_FALSE(travaTomada);
  QElapsedTimer relogio;
  relogio.start();
  while (!QFile::exists(marca) && relogio.elapsed() < kLimiteTravamentoMs) QThread::msleep(20);
  EXPECT_TRUE(QFile::exists(marca)) << "the restart script beside the program did not run";
}

}  // namespace
