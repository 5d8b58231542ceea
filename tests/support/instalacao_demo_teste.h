#pragma once
// The demo installation (db/demo.sql) with its configuration loaded as at the start: store 1,
// terminal 1 of the terminal INI file, the request item tables made, the demo printers' folder
// C:\QuorinWin\Impressoras\ ready and no pause between a port's tries.
#include <QDir>

#include "printing/impressoras/saida_impressora.h"
#include "support/arquivos_teste.h"
#include "support/dialogos_gravados.h"
#include "support/janela_gravada.h"
#include "support/md_global_teste.h"

class InstalacaoDemoTeste : public MDGlobalTeste {
 protected:
  QStringList ScriptsExtras() const override { return {banco_teste::DadosDemo()}; }
  void SetUp() override {
    QDir().mkpath(raiz.Raiz() + "/c/QuorinWin/Impressoras");
    GravarArquivo(raiz.Raiz() + "/c/QuorinWin/PDVQuorin/PDVQuorin.INI", "[Configuracoes]\r\nNumPDV=1\r\n");
    MDGlobalTeste::SetUp();
    DefinirEsperaImpressao([](int) {});
    md->iLOJ_CODIGO = 1;
    md->CriarTabelasMemoria();
    md->CarregarConfiguracoes();
  }
  void TearDown() override {
    DefinirEsperaImpressao(nullptr);
    MDGlobalTeste::TearDown();
  }

  PastaDeTeste raiz;
  JanelaGravada janela;
  DialogosGravados dialogos;
};
