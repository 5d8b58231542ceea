// A table's print request through the item loading into the production-screen queue: the rows the
// kitchen screens read come from the sale's rows in the database.
#include "printing/impr_lancto.h"

#include "support/configuracao_teste.h"
#include "support/janela_gravada.h"
#include "support/md_global_teste.h"

namespace {

// Table 12's sale 30 with a grilled item for screen 5 (control screen 7), a printed item, and a
// catalogue observation.
const char kMesa[] = R"(
insert into CADPRODUTO (LOJ_CODIGO, PRO_CODIGO, PRO_DESCRICAO, PRO_UNIDADE) values (1, 10, 'PICANHA', 'KG');
insert into CADPRODUTONIVEL (LOJ_CODIGO, PRO_CODIGO, PNI_NIVEL, PNI_DESCRICAO) values (1, 10, 1, 'P');
insert into RCADPRODUTO (LOJ_CODIGO, PRO_CODIGO, DPI_CODIGO) values (1, 10, 2);
insert into CADOBSERVACAO (LOJ_CODIGO, OBS_CODIGO, OBS_DESCRICAO) values (1, 2, 'BEM PASSADO');
insert into CADTRP (LOJ_CODIGO, TRP_CODIGO, TRP_CODIGO_CONTROLE, TRP_ATIVO) values (1, 5, 7, 'S');
insert into CADTRP (LOJ_CODIGO, TRP_CODIGO, TRP_CODIGO_CONTROLE, TRP_ATIVO) values (1, 7, 0, 'S');
insert into VENDA (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VEN_TIPOVENDA) values (1, '2024-03-05', 30, 3);
insert into VENDAMESA (LOJ_CODIGO, CAI_DATA, VME_CONTROLE, VEN_CONTROLE, MES_CODIGO, VME_AREA) values (1, '2024-03-05', 61, 30, 12, 'VARANDA');
insert into VENDAITEM (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, PRO_CODIGO, PNI_NIVEL, VIT_QTDE, VIT_IMPR, VIT_TRP, VIT_OBSERVACAO)
  values (1, '2024-03-05', 30, 1, 10, 1, 2, 'N', 5, 'SEM SAL');
insert into VENDAITEM (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, PRO_CODIGO, PNI_NIVEL, VIT_QTDE, VIT_IMPR, VIT_TRP)
  values (1, '2024-03-05', 30, 2, 10, 1, 1, 'S', 5);
insert into VENDAITEMOBS (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, OBS_CODIGO) values (1, '2024-03-05', 30, 1, 2);
)";

// Runs the print request against scripted sale 30 and reads the production queue table back
// through the other connection.
class ImprLanctoFila : public MDGlobalTeste {
 protected:
  QStringList ScriptsExtras() const override { return {kMesa}; }
  void SetUp() override {
    MDGlobalTeste::SetUp();
    md->iLOJ_CODIGO = 1;
    md->iPDV_CODIGO = 2;
    // The in-memory tables must exist before the request loads items into them.
    md->CriarTabelasMemoria();
    // Turns off the settings named here so the request takes the paths these expectations rely on.
    configuracao_teste::Definir(*md, {{"CFG_TRPPDV", "N"}, {"CFG_TRPCTRLSIMPLIFICADO", "N"}, {"CFG_CARINFLEGENDA", ""}});
  }
  // The department printing step is replaced by one that only records the cdsImpressao filter it
  // was called with and prints nothing, so the test sees which rows reached it.
  bool Imprimir(bool reimpressao) {
    TEtapasImprLancto etapas;
    etapas.ImprimirDepto = [this](const QString&, bool) {
      filtros << md->cdsImpressao.Filter();
      return ResultadoProducao{};
    };
    return TImprLancto(etapas).Executar("2", "2024/03/05", "30", "1,2", reimpressao, false).Impressa();
  }
  QStringList Fila() {
    // A fresh transaction on each read sees the rows committed by the request; it is committed
    // when the read is done.
    outroTransacao = std::make_unique<FbTransacao>(outro);
    TConsulta q(outro, *outroTransacao,
                "select TRP_CODIGO, TRP_SEQAUX, TRP_CTRLVENDA, TRP_CTRLVENDA2, TRP_DESCRICAO, TRP_QTDE from TRP order by TRP_SEQ");
    q.Open();
    QStringList linhas;
    for (; !q.Eof(); q.Next()) {
      QStringList v;
      // Each queue row becomes its fields joined by '|' in query order, e.g.
      // "5|1|61|12|PICANHA|2": screen 5, sequence 1, table control 61, table 12, description and
      // quantity.
      for (const QString& nome : q.NomesCampos()) v << q.FieldByName(nome).AsString();
      linhas << v.join('|');
    }
    outroTransacao->Confirmar();
    return linhas;
  }

  JanelaGravada janela;
  QStringList filtros;
};

TEST_F(ImprLanctoFila, TheLoadedTableItemsReachTheirScreensOnce) {
  ASSERT_TRUE(Imprimir(false));
  // Only item 1 is unprinted, so it alone is queued, on screen 5 and its control screen 7. Its own
  // observation and the catalogue one follow as "* " lines with quantity 0.
  const QStringList esperada{"5|1|61|12|PICANHA|2", "5|2|61|12|* SEM SAL|0", "5|3|61|12|* BEM PASSADO|0",
                             "7|1|61|12|PICANHA|2", "7|2|61|12|* SEM SAL|0", "7|3|61|12|* BEM PASSADO|0"};
  EXPECT_EQ(Fila(), esperada);
  // Only the queued item gets a production start time.
  EXPECT_EQ(ContarNoOutro("select count(*) from VENDAITEM where VIT_HRPRODUCAOINI is not null"), 1);
  // The printing step is offered only unprinted items that have a screen.
  EXPECT_EQ(filtros, QStringList({"TRP_CODIGO > 0 AND VIT_IMPR = 'N' "}));
  EXPECT_EQ(janela.Aux().last(), "EnviarTRP - fim");

  // Printed again: every item is loaded as unprinted; the queue already holds the first, the second
  // (printed before, never queued) joins it.
  ASSERT_TRUE(Imprimir(true));
  // On reprint, item 1 is not queued a second time; item 2, printed before but never queued, joins
  // both screens with its quantity 1.
  EXPECT_EQ(Fila(), esperada + QStringList({"5|1|61|12|PICANHA|1", "7|1|61|12|PICANHA|1"}));
  EXPECT_TRUE(janela.Memo().isEmpty());
}

}  // namespace
