#pragma once
// The data module on a fresh database as the print road sees it for the production screens: store 1,
// terminal 2, the screen settings in the configuration cache, a recording main window for the
// traces and a pool slot taken and started, as the queue takes it for a request.
#include <ostream>

#include "support/configuracao_teste.h"
#include "support/janela_gravada.h"
#include "support/md_global_teste.h"
#include "support/texto_teste.h"

class TelasProducao : public MDGlobalTeste {
 protected:
  void SetUp() override {
    MDGlobalTeste::SetUp();
    md->iLOJ_CODIGO = 1;
    md->iPDV_CODIGO = 2;
    Configurar("N", "N");
    slot = md->CriarTransacao();
    md->IniciarTransacao(static_cast<quint8>(slot + 10));
  }
  void TearDown() override {
    if (slot > 0) md->LiberarTransacao(slot);
    MDGlobalTeste::TearDown();
  }

  void Configurar(const QString& ctrlSimplificado, const QString& trpPdv) {
    configuracao_teste::Definir(*md, {{"CFG_TRPCTRLSIMPLIFICADO", ctrlSimplificado}, {"CFG_TRPPDV", trpPdv}});
  }

  // A screen register row; `controle` < 0 leaves the control screen empty, `tempo` < 0 the average time.
  void Tela(int codigo, int controle, const char* ativo = "S", int tempo = 1, int loja = 1) {
    ExecutarNoOutro(QString("insert into CADTRP (LOJ_CODIGO, TRP_CODIGO, TRP_CODIGO_CONTROLE, TRP_ATIVO, "
                            "TRP_TEMPOMEDIOPEDIDO) values (%1, %2, %3, '%4', %5)")
                        .arg(loja)
                        .arg(codigo)
                        .arg(controle < 0 ? QString("null") : QString::number(controle))
                        .arg(ativo)
                        .arg(tempo < 0 ? QString("null") : QString::number(tempo)));
  }

  // Restarts the request's transaction so that it sees what the other connection wrote since.
  void Reiniciar() { md->IniciarTransacao(static_cast<quint8>(slot + 10)); }

  JanelaGravada janela;
  int slot = 0;
};
