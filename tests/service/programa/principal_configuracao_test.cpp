#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QThread>

#include "service/programa/principal.h"
#include "support/aplicacao_qt.h"
#include "support/arquivos_teste.h"
#include "support/dialogos_gravados.h"
#include "support/limite_teste.h"
#include "support/md_teste.h"

namespace {

// The main window over a data module whose configuration was loaded from the demo store.
class JanelaComConfiguracao : public MDTeste {
 protected:
  QStringList ScriptsExtras() const override { return {banco_teste::DadosDemo()}; }

  void SetUp() override {
    AplicacaoQt();
    MDTeste::SetUp();
    GravarArquivo(pasta.Raiz() + "/c/QuorinWin/PDVQuorin/PDVQuorin.INI", "[Configuracoes]\r\nNumPDV=3\r\n");
    QDir().mkpath(pasta.Raiz() + "/c/quorinwin/Arquivos");
    md->iLOJ_CODIGO = 1;
    md->CarregarConfiguracoes();
    MD = md.get();
  }
  void TearDown() override {
    MD = nullptr;
    MDTeste::TearDown();
  }

  PastaDeTeste pasta;
  DialogosGravados dialogos;
};

TEST_F(JanelaComConfiguracao, TheTerminalLabelShowsTheNumberAndTheRefreshedOne) {
  ForaDaTrava fora;  // the window's threads and its refresh take the lock
  TfrmPrincipal janela;
  janela.show();
  EXPECT_EQ(janela.lblPdvEspelhado->text(), "PDV Espelhado: 3");

  ExecutarNoOutro("UPDATE CONFIGGERAL SET CFG_VALOR = '7' WHERE CFG_HABILITACAO = 'CFG_PDVCONFPDA'");
  janela.btnConfigComandas->click();
  EXPECT_EQ(janela.lblPdvEspelhado->text(), "PDV Espelhado: 7");
  EXPECT_EQ(md->iPDV_CODIGO, 7);
  EXPECT_TRUE(dialogos.Mostrados().empty());
  // The refresh let the data-module lock go: the worker threads the window started take it only
  // for moments, so it is free again before a hang's limit.
  QElapsedTimer relogio;
  relogio.start();
  bool livre = false;
  while (!(livre = md->Trava().try_lock()) && relogio.elapsed() < kLimiteTravamentoMs) QThread::msleep(5);
  EXPECT_TRUE(livre);
  if (livre) md->Trava().unlock();
}

}  // namespace
