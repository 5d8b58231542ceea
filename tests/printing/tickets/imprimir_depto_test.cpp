// The department distribution of a print request: slots in department order with the control
// departments, the ticket groups, one ticket per slot and the marking of what was printed.
#include <QMap>
#include <QRegularExpression>

#include "data/excecao.h"
#include "data/tabelas/tabelas_impressao.h"
#include "printing/tickets/agrupar_itens_impressao.h"
#include "printing/tickets/imprimir_depto.h"
#include "printing/tickets/marcacao_impressos.h"
#include "support/janela_gravada.h"
#include "support/md_global_teste.h"

namespace {

// Printers of terminal 1: department d prints on printer d; departments 3 and 7 take their control
// departments from the test (CADDEPTOIMPRESSAO.DPI_CODIGO_CONTROLE). A table sale 30 and a
// pre-sale 500 whose items the marking updates.
const char kDepartamentos[] = R"(
insert into CADIMPRESSORA (LOJ_CODIGO, IMP_CODIGO, IMP_DESCRICAO) values (1, 3, 'TRES');
insert into CADIMPRESSORA (LOJ_CODIGO, IMP_CODIGO, IMP_DESCRICAO) values (1, 7, 'SETE');
insert into CADIMPRESSORA (LOJ_CODIGO, IMP_CODIGO, IMP_DESCRICAO) values (1, 9, 'NOVE');
insert into RELIMPRPDV (LOJ_CODIGO, IMP_CODIGO, PDV_CODIGO, IMP_PORTA) values (1, 3, 1, '/tmp/tres');
insert into RELIMPRPDV (LOJ_CODIGO, IMP_CODIGO, PDV_CODIGO, IMP_PORTA) values (1, 7, 1, '/tmp/sete');
insert into RELIMPRPDV (LOJ_CODIGO, IMP_CODIGO, PDV_CODIGO, IMP_PORTA) values (1, 9, 1, '/tmp/nove');
insert into CADDEPTOIMPRESSAO (LOJ_CODIGO, DPI_CODIGO, DPI_DESCRICAO) values (1, 3, 'TRES');
insert into CADDEPTOIMPRESSAO (LOJ_CODIGO, DPI_CODIGO, DPI_DESCRICAO) values (1, 7, 'SETE');
insert into CADDEPTOIMPRESSAO (LOJ_CODIGO, DPI_CODIGO, DPI_DESCRICAO) values (1, 9, 'NOVE');
insert into RELIMPRDEPTO (LOJ_CODIGO, DPI_CODIGO, PDV_CODIGO, IMP_CODIGO) values (1, 3, 1, 3);
insert into RELIMPRDEPTO (LOJ_CODIGO, DPI_CODIGO, PDV_CODIGO, IMP_CODIGO) values (1, 7, 1, 7);
insert into RELIMPRDEPTO (LOJ_CODIGO, DPI_CODIGO, PDV_CODIGO, IMP_CODIGO) values (1, 9, 1, 9);
insert into VENDA (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VEN_TIPOVENDA) values (1, '2024-03-05', 30, 3);
insert into VENDAITEM (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, PRO_CODIGO) values (1, '2024-03-05', 30, 1, 10);
insert into VENDAITEM (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, PRO_CODIGO) values (1, '2024-03-05', 30, 2, 10);
insert into VENDAITEM (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, PRO_CODIGO) values (1, '2024-03-05', 30, 3, 10);
insert into VENDAITEM (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, PRO_CODIGO) values (1, '2024-03-05', 30, 4, 10);
insert into VENDAITEM (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, PRO_CODIGO) values (1, '2024-03-05', 30, 5, 10);
insert into PREVENDA (LOJ_CODIGO, PRV_CONTROLE, CAI_DATA) values (1, 500, '2024-03-05');
insert into PREVENDAITEM (LOJ_CODIGO, PRV_CONTROLE, PVI_NUMLANCTO, PRO_CODIGO) values (1, 500, 1, 10);
insert into PREVENDAITEM (LOJ_CODIGO, PRV_CONTROLE, PVI_NUMLANCTO, PRO_CODIGO) values (1, 500, 2, 10);
)";

// One item of the request: its number, department and the fields a case sets.
struct Item {
  int numero;
  int departamento;
  std::vector<std::pair<QString, Valor>> outros = {};
};

class Distribuicao : public MDGlobalTeste {
 protected:
  QStringList ScriptsExtras() const override { return {kDepartamentos}; }

  void SetUp() override {
    MDGlobalTeste::SetUp();
    md->iLOJ_CODIGO = 1;
    md->iPDV_CODIGO = 1;
    md->CriarTabelasMemoria();
  }

  // Items of table sale 30 (Tipo 3), unprinted unless a case says otherwise.
  void Itens(const std::vector<Item>& itens, int tipo = 3) {
    TTabelaMemoria& t = md->cdsImpressao;
    for (const Item& item : itens) {
      t.Append();
      t.SetAsInteger("Tipo", tipo);
      t.SetAsInteger("VIT_NumLancto", item.numero);
      t.SetAsInteger("DPI_CODIGO", item.departamento);
      t.SetAsInteger("PRO_CODIGO", 10);
      t.SetAsInteger("PNI_NIVEL", 1);
      t.SetAsFloat("VIT_QTDE", 1);
      t.SetAsInteger("VEN_CONTROLE", tipo == 1 ? 0 : 30);
      if (tipo == 1) t.SetAsInteger("PRV_CONTROLE", 500);
      t.SetAsDateTime("CAI_DATA", QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
      t.SetAsInteger("LOJ_CODIGO", 1);
      t.SetAsString("VIT_IMPR", "N");
      t.SetAsString("VIT_CANCELADO", "N");
      for (const auto& [campo, valor] : item.outros) t.SetValor(campo, valor);
      t.Post();
      departamentoDoItem[item.numero] = item.departamento;
    }
  }

  void Controle(int departamento, int controle) {
    ExecutarNoOutro(QString("update CADDEPTOIMPRESSAO set DPI_CODIGO_CONTROLE = %1 where DPI_CODIGO = %2")
                        .arg(controle)
                        .arg(departamento));
  }

  // Runs the distribution; each ticket is recorded as "slot:department:items", prints the
  // department's own items of its list, fails for the departments in `falham`, waits for those in
  // `aguardam` and raises for those in `lancam`.
  ResultadoProducao Distribuir(bool venda = false, const QString& nome = QString()) {
    TEtapasImprimirDepto etapas{[&](const QString& depto, const QString& itens, int controle, const QString& nomeTipo,
                                    bool v) {
      tickets << QString("%1:%2:%3").arg(tickets.size() + 1).arg(depto, itens);
      EXPECT_EQ(controle, controleEsperado);
      EXPECT_EQ(nomeTipo, nome);
      EXPECT_EQ(v, venda);
      if (lancam.contains(depto)) throw Excecao("',69' is not a valid integer value");
      ResultadoTicketProducao r;
      r.Aguarda = aguardam.contains(depto);
      r.Falhou = falham.contains(depto) || r.Aguarda;
      if (!r.Falhou) {
        for (const QString& numero : itens.split(',')) {
          if (departamentoDoItem.value(numero.toInt()) == depto.toInt()) r.ItensImpressos << numero.toInt();
        }
      }
      return r;
    }};
    return ImprimirDepto(nome, venda, etapas);
  }

  // Item numbers the database holds printed, sale 30 and pre-sale 500.
  QString Marcados(const char* sql = "select list(VIT_NUMLANCTO, ',') from (select VIT_NUMLANCTO from VENDAITEM "
                                     "where VEN_CONTROLE = 30 and VIT_IMPR = 'S' order by VIT_NUMLANCTO)") {
    return TextoNoOutro(sql);
  }

  JanelaGravada janela;
  QStringList tickets;
  QStringList falham;
  QStringList aguardam;
  QStringList lancam;
  QMap<int, int> departamentoDoItem;
  int controleEsperado = 0;
};

TEST_F(Distribuicao, SlotsFollowAscendingDepartmentsWhateverTheItemOrder) {
  Itens({{1, 7}, {2, 3}, {3, 0}, {4, 7}, {5, 3, {{"VIT_IMPR", QString("S")}}}});
  Distribuir();
  EXPECT_EQ(tickets, (QStringList{"1:3:2", "2:7:1,4"}));
  EXPECT_EQ(Marcados(), "1,2,3,4");  // the item without department too; item 5 was printed before
  EXPECT_TRUE(MainLog().contains("Impressao | RecordCount = 4\r\n"));
}

TEST_F(Distribuicao, ControlDepartmentsReceiveCopiesAlongTheirChain) {
  struct Caso {
    const char* nome;
    std::vector<std::pair<int, int>> controles;
    QStringList tickets;
  };
  const Caso casos[] = {
      {"control without items of its own", {{7, 9}}, {"1:3:1,3", "2:7:2", "3:9:2"}},
      {"control that has items", {{3, 7}}, {"1:3:1,3", "2:7:1,3,2"}},
      {"chain", {{3, 7}, {7, 9}}, {"1:3:1,3", "2:7:1,3,2", "3:9:1,3,2"}},
      // Neither slot of a cycle comes after the other's: the first goes first, without the copies
      // of the department whose ticket comes later in this try.
      {"cycle", {{3, 7}, {7, 3}}, {"1:3:1,3", "2:7:1,3,2"}},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    ExecutarNoOutro("update CADDEPTOIMPRESSAO set DPI_CODIGO_CONTROLE = null");
    for (const auto& [depto, controle] : caso.controles) Controle(depto, controle);
    md->cdsImpressao.EmptyDataSet();
    Itens({{1, 3}, {2, 7}, {3, 3}});
    tickets.clear();
    Distribuir();
    EXPECT_EQ(tickets, caso.tickets);
  }
}

// A department that waits answers the distribution waiting, naming it and its items; the control
// department prints its copies of the departments that printed, and none of the one that waits.
TEST_F(Distribuicao, AWaitingDepartmentsCopiesWaitWithIt) {
  Controle(3, 9);
  Controle(7, 9);
  Itens({{1, 3}, {2, 7}, {3, 3}, {4, 0}});
  aguardam << "7";
  const ResultadoProducao r = Distribuir();
  EXPECT_EQ(tickets, (QStringList{"1:3:1,3", "2:7:2", "3:9:1,3"}));
  ASSERT_EQ(r.Desfecho, DesfechoProducao::Aguardando);
  ASSERT_EQ(r.Aguardando.size(), 1u);
  EXPECT_EQ(r.Aguardando[0].Departamento, "7");
  EXPECT_EQ(r.ItensAguardando, QList<int>{2});
  EXPECT_EQ(Marcados(), "1,3,4");
  EXPECT_FALSE(MainLog().contains(QString::fromUtf8("Produção não impressa")));
}

// A control department whose printer fails while the originals printed owes no copy: with nothing
// left to print the distribution fails naming it, rather than wait for a try that prints nothing.
TEST_F(Distribuicao, AControlDepartmentThatWaitsWithOnlyCopiesLeftFails) {
  Controle(3, 9);
  Itens({{1, 3}, {2, 3}});
  aguardam << "9";
  try {
    Distribuir();
    ADD_FAILURE() << "the distribution did not fail";
  } catch (const Excecao& e) {
    EXPECT_EQ(MensagemDoErro(e), QString::fromUtf8("Produção não impressa nos departamentos 9"));
  }
  EXPECT_EQ(tickets, (QStringList{"1:3:1,2", "2:9:1,2"}));
  EXPECT_EQ(Marcados(), "1,2");
}

TEST_F(Distribuicao, FailedTicketLeavesItsItemsUnmarkedAndTheDistributionFails) {
  Itens({{1, 3}, {2, 7}, {3, 0}});
  falham << "7";
  EXPECT_THROW(Distribuir(), Excecao);
  EXPECT_EQ(tickets, (QStringList{"1:3:1", "2:7:2"}));
  EXPECT_EQ(Marcados(), "1,3");
  // The item table gets its filter back: none here.
  EXPECT_FALSE(md->cdsImpressao.Filtered());
}

// A slot that raises is a failed department: the slots after it print, what printed is marked, and
// the distribution fails naming the departments (once, with no second full stop on screen).
TEST_F(Distribuicao, ASlotThatRaisesIsAFailedDepartmentAndTheOthersGoOn) {
  Itens({{1, 3}, {2, 7}, {3, 9}, {4, 0}});
  lancam << "7";
  falham << "9";
  try {
    Distribuir();
    ADD_FAILURE() << "the distribution did not fail";
  } catch (const Excecao& e) {
    EXPECT_EQ(MensagemDoErro(e), QString::fromUtf8("Produção não impressa nos departamentos 7, 9"));
  }
  EXPECT_EQ(tickets, (QStringList{"1:3:1", "2:7:2", "3:9:3"}));
  EXPECT_EQ(Marcados(), "1,4");
  EXPECT_EQ(janela.Memo(), QStringList{QString::fromUtf8("Problema na impressão da produção. [EP008]  Erro: ',69' is "
                                                         "not a valid integer value.")});
  EXPECT_TRUE(MainLog().contains("EP008 ImprimirDepto - Erro: ',69' is not a valid integer value\r\n"));
  EXPECT_FALSE(md->cdsImpressao.Filtered());
}

// A closing pass that meets a row another transaction holds does not wait for it: nothing of the
// pass is marked and the distribution waits, as department "0", for the items without a department.
// Its EP008 lines are written at the first try only; once the holder let go, the next try marks the
// items and says that the wait ended.
TEST_F(Distribuicao, AClosingPassThatMeetsAHeldRowWaitsAndSaysItOnce) {
  FbTransacao segurando(outro);
  TConsulta(outro, segurando, "update VENDAITEM set VIT_QTDE = VIT_QTDE where VEN_CONTROLE = 30 and VIT_NUMLANCTO = 4")
      .ExecSQL();
  for (int tentativa = 1; tentativa <= 2; ++tentativa) {
    SCOPED_TRACE(tentativa);
    md->cdsImpressao.EmptyDataSet();
    Itens({{1, 3}, {2, 0}, {4, 0}});
    const ResultadoProducao r = Distribuir();
    ASSERT_EQ(r.Desfecho, DesfechoProducao::Aguardando);
    ASSERT_EQ(r.Aguardando.size(), 1u);
    EXPECT_EQ(r.Aguardando[0].Departamento, "0");
    EXPECT_EQ(r.ItensAguardando, (QList<int>{2, 4}));
  }
  segurando.Confirmar();
  EXPECT_EQ(Marcados(), "");
  EXPECT_EQ(MainLog().count(QString::fromUtf8("EP008 ImprimirDepto - Erro: Itens não marcados como impressos: 1,2,4")), 1);
  md->cdsImpressao.EmptyDataSet();
  Itens({{1, 3}, {2, 0}, {4, 0}});
  EXPECT_TRUE(Distribuir().Impressa());
  EXPECT_EQ(Marcados(), "1,2,4");
  EXPECT_TRUE(MainLog().contains("Itens marcados como impressos: 1,2,4"));
}

// A closing pass the server refuses is no silent skip: nothing of the pass is marked and the
// distribution fails, so that the request is kept for another try.
TEST_F(Distribuicao, AClosingPassTheServerRefusesMarksNothingAndFails) {
  RecusarMarcacao("new.VIT_NUMLANCTO = 4");
  Itens({{1, 3}, {2, 0}, {4, 0}});
  try {
    Distribuir();
    ADD_FAILURE() << "the distribution did not fail";
  } catch (const ErroMarcacaoImpressos& e) {
    EXPECT_EQ(MensagemDoErro(e), QString::fromUtf8("Itens não marcados como impressos: 1,2,4"));
  }
  EXPECT_EQ(tickets, QStringList{"1:3:1"});
  EXPECT_EQ(Marcados(), "");
  EXPECT_FALSE(md->cdsImpressao.Filtered());
}

TEST_F(Distribuicao, MoreThanTwelveSlotsRaiseBeforeAnyTicket) {
  std::vector<Item> itens;
  for (int d = 1; d <= 13; ++d) itens.push_back({d, d});
  Itens(itens);
  EXPECT_THROW(Distribuir(), Excecao);
  EXPECT_TRUE(tickets.isEmpty());
  EXPECT_EQ(Marcados(), "");
}

TEST_F(Distribuicao, HeldItemsStayUnmarkedAndPreSaleItemsAreMarkedWhateverTheirMark) {
  Itens({{1, 3, {{"VIT_ESPERAPROD", QString("S")}}}, {2, 3, {{"VIT_ESPERAPROD", QString("N")}}}, {3, 0}});
  Distribuir();
  EXPECT_EQ(Marcados(), "2,3");

  md->cdsImpressao.EmptyDataSet();
  Itens({{1, 3, {{"VIT_ESPERAPROD", QString("S")}}}, {2, 0}}, 1);
  Distribuir();
  EXPECT_EQ(Marcados("select list(PVI_NUMLANCTO, ',') from (select PVI_NUMLANCTO from PREVENDAITEM "
                     "where PVI_IMPR = 'S' order by PVI_NUMLANCTO)"),
            "1,2");
}

TEST_F(Distribuicao, CounterRequestsCarryTheirPrintControlWhenConfigured) {
  md->bCFG_CTRLIMPRUNICOBALCAODELIVERY = true;
  Itens({{2, 3, {{"OIM_CONTROLE", Decimal{12, 0}}}}}, 1);
  controleEsperado = 12;
  Distribuir(true, "BALCAO");
  EXPECT_EQ(tickets, QStringList{"1:3:2"});
}

TEST_F(Distribuicao, ItemTableGetsBackItsFilterAndIndex) {
  Itens({{1, 3}, {2, 7}});
  md->cdsImpressao.DefinirFiltro("TRP_CODIGO > 0 AND VIT_IMPR = 'N' ");
  md->cdsImpressao.SetFiltered(true);
  md->cdsImpressao.SetIndexFieldNames("VIT_NUMLANCTO");
  Distribuir();
  EXPECT_EQ(md->cdsImpressao.Filter(), "TRP_CODIGO > 0 AND VIT_IMPR = 'N' ");
  EXPECT_TRUE(md->cdsImpressao.Filtered());
  EXPECT_EQ(md->cdsImpressao.IndexFieldNames(), "VIT_NUMLANCTO");
}

// ---- Ticket groups ------------------------------------------------------------------------------

class Agrupamento : public Distribuicao {
 protected:
  // Each group row as "first item:quantity:item list".
  QStringList Grupos() {
    QStringList grupos;
    TTabelaMemoria& g = md->cdsVendaItemAgrupado;
    g.SetIndexFieldNames("VIT_NUMLANCTO");
    for (g.First(); !g.Eof(); g.Next()) {
      grupos << QString("%1:%2:%3")
                    .arg(g.FieldByName("VIT_NUMLANCTO").AsInteger())
                    .arg(g.FieldByName("VIT_QTDE").AsFloat())
                    .arg(g.FieldByName("VIT_NUMLANCTOIMPRESSAO").AsString());
    }
    return grupos;
  }
};

TEST_F(Agrupamento, EqualPlainItemsMergeWhenConfigured) {
  Itens({{4, 3, {{"VIT_QTDE", 1.0}}},
         {6, 3, {{"VIT_QTDE", 2.0}}},
         {9, 3, {{"VIT_QTDE", 0.5}}},
         {11, 3, {{"VIT_Observacao", QString("SEM SAL")}}},
         {12, 3, {{"PNI_NIVEL", Decimal{2, 0}}}}});
  AgruparItensImpressao(true);
  EXPECT_EQ(Grupos(), (QStringList{"4:3.5:4,6,9", "11:1:11", "12:1:12"}));
  md->cdsVendaItemAgrupado.Close();
  AgruparItensImpressao(false);
  EXPECT_EQ(Grupos(), (QStringList{"4:1:4", "6:2:6", "9:0.5:9", "11:1:11", "12:1:12"}));
}

TEST_F(Agrupamento, CancelledOrObservedItemsAreNoMergeTarget) {
  Itens({{1, 3, {{"VIT_CANCELADO", QString("s")}}}, {2, 3}, {3, 3}, {4, 3}, {5, 3, {{"VIT_COMBINADO", Decimal{12, 0}}}}});
  md->cdsImpressaoObs.Append();
  md->cdsImpressaoObs.SetAsInteger("VIT_NumLancto", 3);
  md->cdsImpressaoObs.SetAsInteger("OBS_CODIGO", 1);
  md->cdsImpressaoObs.Post();
  AgruparItensImpressao(true);
  EXPECT_EQ(Grupos(), (QStringList{"1:1:1", "2:2:2,4", "3:1:3", "5:1:5"}));
  md->cdsVendaItemAgrupado.SetIndexFieldNames("VIT_NUMLANCTO");
  ASSERT_TRUE(md->cdsVendaItemAgrupado.FindKey({Decimal{5, 0}}));
  EXPECT_EQ(md->cdsVendaItemAgrupado.FieldByName("VIT_COMBINADO").AsString(), "12");  // whole
  ASSERT_TRUE(md->cdsVendaItemAgrupado.FindKey({Decimal{3, 0}}));
  EXPECT_TRUE(md->cdsVendaItemAgrupado.FieldByName("ObsPersonalizada").AsBoolean());
  EXPECT_TRUE(md->cdsVendaItemAgrupado.FieldByName("PRV_CONTROLE").IsNull());
  EXPECT_FALSE(md->cdsImpressaoObs.Filtered());
}

TEST_F(Agrupamento, AListThatWouldPassItsWidthStartsANewRow) {
  std::vector<Item> itens;
  for (int n = 1001; n <= 1005; ++n) itens.push_back({n, 3});
  Itens(itens);
  AgruparItensImpressao(true);
  // "1001,1002,1003,1004" is 19 characters; a fifth number would make 24.
  EXPECT_EQ(Grupos(), (QStringList{"1001:4:1001,1002,1003,1004", "1005:1:1005"}));
}

}  // namespace
