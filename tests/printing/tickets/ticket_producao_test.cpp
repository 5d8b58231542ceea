#include "printing/tickets/ticket_producao.h"

#include <QDir>
#include <QElapsedTimer>
#include <QMap>
#include <QThread>
#include <mutex>
#include <thread>
#include <QRegularExpression>

#include "data/tabelas/tabelas_impressao.h"
#include "printing/descricao_composicao_producao.h"
#include "printing/tickets/imprime_itens_por_depto.h"
#include "printing/tickets/pdv_por_tipo_venda.h"
#include "printing/impressoras/saida_impressora.h"
#include "printing/tickets/selecao_ticket_producao.h"
#include "platform/espera_sem_trava.h"
#include "printing/impressoras/portas_sem_resposta.h"
#include "support/arquivos_teste.h"
#include "support/configuracao_teste.h"
#include "support/cups_teste.h"
#include "support/janela_gravada.h"
#include "support/limite_teste.h"
#include "support/porta_cheia_teste.h"
#include "support/md_global_teste.h"
#include "support/servidor_tcp_teste.h"

namespace {

const QString kTracosTicket(24, u'-');

// The marking statements sent while a test records them.
QStringList marcacoes;
void GuardarMarcacao(const QString& sql) {
  if (sql.startsWith(QStringLiteral("UPDATE"))) marcacoes << sql;
}

// A printed text with its control characters shown, so that a failure reads as text.
std::string Visivel(const QString& texto) {
  std::string s;
  for (QChar c : texto) {
    if (c == u'\n') s += "\\n\n";
    else if (c.unicode() < 32) s += "<" + std::to_string(c.unicode()) + ">";
    else s += QString(c).toStdString();
  }
  return s;
}
#define EXPECT_IMPRESSO(impresso, esperado) EXPECT_EQ(Visivel(impresso), Visivel(esperado))
const QString kExpOn = QStringLiteral("\x1bW1");
const QString kExpOff = QStringLiteral("\x1bW0");

// Department 3 (COZINHA) prints on printer 1 on terminal 1; department 5 (BAR) has no printer.
const char kDepartamentosTicket[] = R"(
insert into CADDEPTOIMPRESSAO (LOJ_CODIGO, DPI_CODIGO, DPI_DESCRICAO, DPI_QTDEBEEP, DPI_IMPPRODINDIVIDUAL)
  values (1, 3, 'COZINHA', 0, 'N');
insert into CADDEPTOIMPRESSAO (LOJ_CODIGO, DPI_CODIGO, DPI_DESCRICAO) values (1, 5, 'BAR');
insert into CADIMPRESSORA (LOJ_CODIGO, IMP_CODIGO, IMP_DESCRICAO, IMP_TERMICA, IMP_AEXPANDIDO, IMP_DEXPANDIDO,
  IMP_EXPANDLINHA, IMP_ANEGRITO, IMP_DNEGRITO, IMP_AJUSTBOB, IMP_VERIFICACAO, IMP_BEEP, IMP_CMDGUILHOTINA)
  values (1, 1, 'COZINHA', 'N', '27,87,49', '27,87,48', 'N', '27,69', '27,70', 2, 0, '7', '29,86,1');
insert into CADIMPRESSORA (LOJ_CODIGO, IMP_CODIGO, IMP_DESCRICAO, IMP_TERMICA, IMP_AEXPANDIDO, IMP_DEXPANDIDO)
  values (1, 9, 'MESTRA', 'S', '27,33,48', '27,33,0');
insert into RELIMPRPDV (LOJ_CODIGO, IMP_CODIGO, PDV_CODIGO, IMP_PORTA) values (1, 1, 1, 'x');
insert into RELIMPRPDV (LOJ_CODIGO, IMP_CODIGO, PDV_CODIGO, IMP_PORTA) values (1, 9, 1, 'mestra');
insert into RELIMPRDEPTO (LOJ_CODIGO, DPI_CODIGO, PDV_CODIGO, IMP_CODIGO) values (1, 3, 1, 1);
insert into VENDA (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, PDV_CODIGO) values (1, '2026-12-16', 40, 1);
insert into VENDA (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, PDV_CODIGO) values (1, '2026-12-16', 41, 7);
insert into VENDAITEM (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, PRO_CODIGO) values (1, '2026-12-16', 40, 1, 1);
insert into VENDAITEM (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, PRO_CODIGO) values (1, '2026-12-16', 40, 2, 1);
insert into VENDAITEM (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, PRO_CODIGO) values (1, '2026-12-16', 40, 3, 1);
insert into VENDAITEM (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, PRO_CODIGO) values (1, '2026-12-16', 40, 4, 1);
insert into VENDAITEM (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, PRO_CODIGO) values (1, '2026-12-16', 40, 5, 1);
insert into VENDAITEM (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, PRO_CODIGO) values (1, '2026-12-16', 40, 6, 1);
insert into VENDAITEM (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, PRO_CODIGO) values (1, '2026-12-16', 40, 9, 1);
insert into VENDAITEM (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, PRO_CODIGO) values (1, '2026-12-16', 41, 4, 1);
insert into PREVENDAITEM (LOJ_CODIGO, PRV_CONTROLE, PVI_NUMLANCTO, PRO_CODIGO) values (1, 77, 4, 1);
insert into PREVENDAITEM (LOJ_CODIGO, PRV_CONTROLE, PVI_NUMLANCTO, PRO_CODIGO) values (1, 77, 6, 1);
insert into PREVENDAITEM (LOJ_CODIGO, PRV_CONTROLE, PVI_NUMLANCTO, PRO_CODIGO) values (1, 78, 4, 1);
insert into VENDAITEM (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, PRO_CODIGO) values (1, '2026-12-16', 40, 8, 1);
insert into CADFUNCIONARIO (LOJ_CODIGO, FUN_CODIGO, FUN_NOME) values (1, 3, 'JOSE');
insert into CADCOMPOSICAOOPERACAO (LOJ_CODIGO, COP_CODIGO, COP_DESCCUPOMPRODUCAO, COP_ATIVO, COP_PRIORIDADE)
  values (1, 7, 'ADIC', 'S', 1);
)";

class TicketProducao : public MDGlobalTeste {
 protected:
  QStringList ScriptsExtras() const override { return {kDepartamentosTicket}; }

  void SetUp() override {
    MDGlobalTeste::SetUp();
    DefinirEsperaImpressao([](int) {});
    PortasSemResposta().Limpar();
    PortasSemResposta().DefinirRelogio([this] { return agora; });
    md->iLOJ_CODIGO = 1;
    md->iPDV_CODIGO = 1;
    Configurar({});
    porta = pasta.Caminho(QStringLiteral("cozinha.txt"));
    portaMestra = pasta.Caminho(QStringLiteral("mestra.txt"));
    Executar("update RELIMPRPDV set IMP_PORTA = '" + porta + "' where IMP_CODIGO = 1");
    Executar("update RELIMPRPDV set IMP_PORTA = '" + portaMestra + "' where IMP_CODIGO = 9");
    etapas.Cabecalho = [this](const QString& titulo, ArquivoPorta& F, int& linha, const tImpressora& imp,
                              QString& fechamento, int garcom, bool secao, int controle, bool, bool totem,
                              const TAjustesCabecalhoProducao&) {
      ImprimirLinha(linha, 0, linha, F, imp.AExpandido);
      const QString prefixo = imp.ExpandLinha == u"S" ? imp.AExpandido : QString();
      ImprimirLinha(linha + 1, 0, linha, F,
                    prefixo + (secao ? "GAR " : titulo + (totem ? " TOTEM" : "") + " GAR ") + QString::number(garcom));
      if (controle > 0) fechamento = "SENHA " + QString::number(controle);
      ++cabecalhos;
    };
    etapas.PdvPorTipoVenda = &PdvPorTipoVenda;
    etapas.DescricaoComposicao = &DescricaoComposicaoProducao;
    etapas.Observacoes = [this](int item) { return observacoes.value(item); };
  }

  void TearDown() override {
    PortasSemResposta().DefinirRelogio(nullptr);
    PortasSemResposta().Limpar();
    DefinirEsperaImpressao(nullptr);
    MDGlobalTeste::TearDown();
  }

  void Configurar(const std::vector<std::pair<QString, QString>>& extras) {
    std::vector<std::pair<QString, QString>> chaves = {
        {"CFG_ENVIITEMESPEPROD", "N"}, {"CFG_COMPIMPRLINHAPRODUCAO", "N"}, {"CFG_TRABIMPRMESTRA", "N"},
        {"CFG_IMPRMESTPORTA", portaMestra}, {"CFG_IMPRMESTMODELO", "9"}, {"CFG_CABIMPRIMIRDADOSLOJA", "N"},
        {"CFG_BALVIAGEM", "N"}};
    for (const auto& [chave, valor] : extras) {
      for (auto& c : chaves)
        if (c.first == chave) c.second = valor;
    }
    configuracao_teste::Definir(*md, chaves);
  }

  void Executar(const QString& sql) { ExecutarNoOutro(sql); }

  static TLinhaGrupoProducao Item(int numero, const char* produto, int tipo = 3) {
    TLinhaGrupoProducao r;
    r.Tipo = tipo;
    r.VIT_NUMLANCTO = numero;
    r.PRO_DESCRICAO = QString::fromLatin1(produto);
    r.PNI_DESCRICAO = QStringLiteral(" ");
    r.VIT_QTDE = 1;
    r.GAR_CODIGO = 3;
    r.VIT_NUMLANCTOIMPRESSAO = QString::number(numero);
    r.CAI_DATA = QDate(2026, 12, 16);
    r.VEN_CONTROLE = 40;
    return r;
  }

  // Rows without a department are the ticket department's own.
  ResultadoTicketProducao Imprimir(std::vector<TLinhaGrupoProducao> linhas, bool venda = false,
                                   const QString& departamento = QStringLiteral("3"), int controle = 0,
                                   const QString& nomeTipoVenda = QString()) {
    for (TLinhaGrupoProducao& r : linhas)
      if (r.DPI_CODIGO == 0) r.DPI_CODIGO = departamento.toInt();
    return ImprimirTicketDepartamento(departamento, linhas, controle, nomeTipoVenda, venda, QDate(2026, 12, 16), 40,
                                      LerAjustesCupomProducao(), etapas);
  }

  QString Impresso(const QString& caminho) const { return DeAnsi(LerArquivo(caminho)); }

  // The item numbers a statement of the other connection answers, joined by ",".
  QString NumerosNoOutro(const QString& sql) {
    outroTransacao = std::make_unique<FbTransacao>(outro);
    TConsulta q(outro, *outroTransacao, sql);
    q.Open();
    QStringList numeros;
    for (q.First(); !q.Eof(); q.Next()) numeros << q.FieldByName(q.NomesCampos().front()).AsString();
    outroTransacao->Confirmar();
    return numeros.join(u',');
  }
  QString VendaImpressos(int venda = 40) {
    return NumerosNoOutro("select VIT_NUMLANCTO from VENDAITEM where VEN_CONTROLE = " + QString::number(venda) +
                          " and VIT_IMPR = 'S' order by 1");
  }
  // A transaction of another connection has changed both rows of the sale 40 ticket's claim (items 4
  // and 6), as the server's monitoring tables show them.
  bool ClaimFeito() {
    return NumerosNoOutro("select count(*) from MON$TRANSACTIONS T join MON$RECORD_STATS S on S.MON$STAT_ID = "
                          "T.MON$STAT_ID where T.MON$ATTACHMENT_ID <> CURRENT_CONNECTION and "
                          "S.MON$RECORD_UPDATES >= 2") != u"0";
  }
  QString PreVendaImpressos() {
    return NumerosNoOutro("select PRV_CONTROLE || '.' || PVI_NUMLANCTO from PREVENDAITEM where PVI_IMPR = 'S' order by 1");
  }
  QStringList LinhasDoLog() const {
    QStringList linhas;
    for (const QString& linha : MainLog().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) linhas << linha.mid(20);
    return linhas;
  }

  static QString Linhas(const QStringList& linhas) { return linhas.join(QStringLiteral("\r\n")); }

  PastaDeTeste pasta;
  JanelaGravada janela;
  QString porta;
  QString portaMestra;
  TEtapasTicketProducao etapas;
  QMap<int, QStringList> observacoes;
  int cabecalhos = 0;
  TPortasSemResposta::Relogio::time_point agora{};  // the clock of the ports known not to answer
};

TEST(TicketSelection, FilterTextOfTheSlotList) {
  EXPECT_EQ(FiltroTicketProducao(NumerosDaLista("5,8")),
            "VIT_IMPR = 'N' AND ( VIT_NUMLANCTO = 5 OR  VIT_NUMLANCTO = 8)");
  EXPECT_EQ(FiltroTicketProducao(NumerosDaLista("12")), "VIT_IMPR = 'N' AND ( VIT_NUMLANCTO = 12)");
  EXPECT_EQ(FiltroTicketProducao(NumerosDaLista("")), "VIT_IMPR = 'N' AND VIT_NUMLANCTO = 0");
  EXPECT_EQ(NumerosDaLista(" 4, 6,,9"), (QList<int>{4, 6, 9}));
}

// The tail of printer 1: expanded off, an empty line, the paper feed of 2 lines and a blank, the cut.
const QString kCorte = QString::fromLatin1("\x1dV\x01");
const QString kRodapeCozinha = kExpOff + "\r\n" + "\r\n\r\n " + "\r\n" + kCorte + "\r\n.";

TEST_F(TicketProducao, SingleTicketPrintsAndMarksEachGroupsItemsButNotAHeldOne) {
  TLinhaGrupoProducao grupo = Item(4, "X-BURGER");
  grupo.VIT_QTDE = 3;
  grupo.VIT_NUMLANCTOIMPRESSAO = QStringLiteral("4,6,9");
  TLinhaGrupoProducao espera = Item(5, "COCA");
  espera.VIT_ESPERAPROD = QStringLiteral("S");
  espera.VIT_HORA = QStringLiteral("14:35:00");
  observacoes[4] = QStringList{"SEM CEBOLA"};
  marcacoes.clear();
  DefinirObservadorComandos(&GuardarMarcacao);
  const ResultadoTicketProducao r = Imprimir({grupo, espera});
  DefinirObservadorComandos(nullptr);
  EXPECT_EQ(marcacoes, QStringList{"UPDATE VENDAITEM    SET VIT_IMPR = 'S'  WHERE LOJ_CODIGO = 1   AND CAI_DATA = "
                                   "'2026/12/16'   AND VEN_CONTROLE = 40   AND VIT_NUMLANCTO IN ( 4,6,9)"});
  EXPECT_FALSE(r.Falhou);
  EXPECT_EQ(r.ItensImpressos, (QList<int>{4, 6, 9, 5}));
  EXPECT_IMPRESSO(Impresso(porta), kExpOn + "\r\nCOZINHA GAR 3\r\n  3 X-BURGER\r\n    * SEM CEBOLA\r\n\r\n  1 14:35 COCA" +
                                 kRodapeCozinha);
  EXPECT_EQ(VendaImpressos(), "4,6,9");
  EXPECT_TRUE(janela.Memo().isEmpty());
}

// Department 3 as the control department of department 8: the copies of 8's items print on 3's
// ticket, but only 8's own ticket may mark them, so a failed ticket of 8 leaves them for the retry.
TEST_F(TicketProducao, AControlDepartmentsCopiesArePrintedButNotMarked) {
  TLinhaGrupoProducao proprio = Item(1, "ARROZ");
  TLinhaGrupoProducao copia = Item(2, "PICANHA");
  copia.DPI_CODIGO = 8;
  marcacoes.clear();
  DefinirObservadorComandos(&GuardarMarcacao);
  const ResultadoTicketProducao r = Imprimir({proprio, copia});
  DefinirObservadorComandos(nullptr);
  EXPECT_FALSE(r.Falhou);
  EXPECT_TRUE(Impresso(porta).contains("PICANHA"));
  EXPECT_EQ(marcacoes, QStringList{"UPDATE VENDAITEM    SET VIT_IMPR = 'S'  WHERE LOJ_CODIGO = 1   AND CAI_DATA = "
                                   "'2026/12/16'   AND VEN_CONTROLE = 40   AND VIT_NUMLANCTO IN ( 1)"});
  EXPECT_EQ(VendaImpressos(), "1");
}

TEST_F(TicketProducao, NoRowPrintsNothing) {
  const ResultadoTicketProducao r = Imprimir({});
  EXPECT_FALSE(r.Falhou);
  EXPECT_TRUE(r.ItensImpressos.isEmpty());
  EXPECT_FALSE(QFile::exists(porta));
}

TEST_F(TicketProducao, ExpandedEveryLineThermalTailWaitingBlocksAndCombinationDashes) {
  Executar("update CADIMPRESSORA set IMP_TERMICA = 'S', IMP_EXPANDLINHA = 'S', IMP_AJUSTBOB = 3 where IMP_CODIGO = 1");
  Executar("update CADDEPTOIMPRESSAO set DPI_QTDEBEEP = 2 where DPI_CODIGO = 3");
  Configurar({{"CFG_ENVIITEMESPEPROD", "S"}});
  md->bCFG_COMBIMPLINHADPI = true;
  TLinhaGrupoProducao suco = Item(1, "SUCO");
  TLinhaGrupoProducao metade1 = Item(2, "PIZZA A");
  TLinhaGrupoProducao metade2 = Item(3, "PIZZA B");
  for (TLinhaGrupoProducao* m : {&metade1, &metade2}) {
    m->VIT_COMBINADO = 1;
    m->VIT_QTDCOMBINACAO = 2;
    m->VIT_QTDE = 0.5;
  }
  TLinhaGrupoProducao bolo = Item(4, "BOLO");
  bolo.VIT_ESPERAPROD = QStringLiteral("S");
  bolo.VIT_HORA = QStringLiteral("14:35:00");
  const ResultadoTicketProducao r = Imprimir({suco, metade1, metade2, bolo}, false, "3", 12);
  EXPECT_FALSE(r.Falhou);
  const QString p = kExpOn;
  const QString t = p + kTracosTicket;
  EXPECT_IMPRESSO(Impresso(porta), 
            kExpOn + "\r\n" + Linhas({p + "COZINHA GAR 3", p + "        PRODUCAO        ", t, p + "  1 SUCO", t, p,
                                      p + "1/2 PIZZA A", p, p + "1/2 PIZZA B", t, p, t, p + "        ESPERA         ", t,
                                      p + "  1 14:35 BOLO"}) +
                kExpOff + "\r\nSENHA 12" + "\x07 \x07 " + "\r\n" + "\r\n \r\n \r\n." + "\r\n" + kCorte + "\r\n.");
  EXPECT_EQ(VendaImpressos(), "1,2,3");
}

TEST_F(TicketProducao, WaiterChangeKioskMarkAndCompositionDashes) {
  Configurar({{"CFG_COMPIMPRLINHAPRODUCAO", "S"}});
  TLinhaGrupoProducao lanche = Item(1, "X-TUDO");
  lanche.VIT_COMPOSTO = 1;
  lanche.VIT_COMPOSTOPRINCIPAL = QStringLiteral("S");
  TLinhaGrupoProducao extra = Item(2, "BACON");
  extra.VIT_COMPOSTO = 1;
  extra.VIT_NUMLANCTOPRINCIPAL = 1;
  extra.COP_CODIGO = 7;
  TLinhaGrupoProducao suco = Item(3, "SUCO");
  suco.GAR_CODIGO = 8;
  const ResultadoTicketProducao r = Imprimir({lanche, extra, suco}, false, "3", 0, "AA Olvo");
  EXPECT_FALSE(r.Falhou);
  EXPECT_IMPRESSO(Impresso(porta), kExpOn + "\r\n" +
                                 Linhas({"COZINHA TOTEM GAR 3", "  1 X-TUDO", "      * ADIC  BACON",
                                         kTracosTicket + kExpOn, "GAR 8", "", "  1 SUCO", kTracosTicket}) +
                                 kRodapeCozinha);
  EXPECT_EQ(cabecalhos, 2);
}

TEST_F(TicketProducao, CombinationBetweenPlainItemsIsSetOffByBlankLines) {
  TLinhaGrupoProducao metade1 = Item(2, "PIZZA A");
  TLinhaGrupoProducao metade2 = Item(3, "PIZZA B");
  for (TLinhaGrupoProducao* m : {&metade1, &metade2}) {
    m->VIT_COMBINADO = 4;
    m->VIT_QTDCOMBINACAO = 2;
    m->VIT_QTDE = 0.5;
  }
  Imprimir({Item(1, "SUCO"), metade1, metade2, Item(4, "PAO")});
  EXPECT_IMPRESSO(Impresso(porta), kExpOn + "\r\n" +
                                       Linhas({"COZINHA GAR 3", "  1 SUCO", " ", "", "1/2 PIZZA A", "", "1/2 PIZZA B",
                                               " ", "", "  1 PAO"}) +
                                       kRodapeCozinha);
}

TEST_F(TicketProducao, NonThermalPrinterWithTheStoreFooterWritesNoCut) {
  md->sCFG_RODAPEPRODUCAO = QStringLiteral("S");
  Imprimir({Item(1, "SUCO")});
  // The store header block: expanded off again and the paper feed.
  EXPECT_IMPRESSO(Impresso(porta), kExpOn + "\r\nCOZINHA GAR 3\r\n  1 SUCO" + kExpOff + "\r\n" + kExpOff + "\r\n\r\n");
}

// The store header of that tail reads its setting before the port opens: without the setting the
// slot fails with nothing printed, not in the middle of its ticket.
TEST_F(TicketProducao, AMissingStoreDataSettingOfTheTailRaisesBeforeThePortOpens) {
  md->sCFG_RODAPEPRODUCAO = QStringLiteral("S");
  configuracao_teste::Definir(*md, {{"CFG_ENVIITEMESPEPROD", "N"}, {"CFG_COMPIMPRLINHAPRODUCAO", "N"},
                                    {"CFG_TRABIMPRMESTRA", "N"}, {"CFG_IMPRMESTPORTA", portaMestra},
                                    {"CFG_IMPRMESTMODELO", "9"}, {"CFG_BALVIAGEM", "N"}});
  EXPECT_ANY_THROW(Imprimir({Item(1, "SUCO")}));
  EXPECT_FALSE(QFile::exists(porta));
  EXPECT_EQ(VendaImpressos(), "");
}

TEST_F(TicketProducao, PreSaleRowsAreMarkedInTheirPreSaleAndSaleRowsOnTheRequestsSale) {
  TLinhaGrupoProducao pre = Item(4, "SUCO", 1);
  pre.PRV_CONTROLE = QStringLiteral("77");
  pre.VIT_NUMLANCTOIMPRESSAO = QStringLiteral("4,6");
  pre.VIT_ESPERAPROD = QStringLiteral("S");  // no part for pre-sales
  TLinhaGrupoProducao semPre = Item(9, "BOLO", 1);
  semPre.VIT_ESPERAPROD = QStringLiteral("S");
  TLinhaGrupoProducao outra = Item(5, "PAO", 1);
  outra.PRV_CONTROLE = QStringLiteral("77");
  marcacoes.clear();
  DefinirObservadorComandos(&GuardarMarcacao);
  EXPECT_FALSE(Imprimir({pre, semPre, outra}).Falhou);
  DefinirObservadorComandos(nullptr);
  // One statement for the pre-sale's rows, one for the sale's.
  EXPECT_EQ(marcacoes, (QStringList{"UPDATE PREVENDAITEM SET PVI_IMPR = 'S' WHERE    LOJ_CODIGO    = 1 AND    "
                                    "PRV_CONTROLE  = 77 AND    PVI_NUMLANCTO IN ( 4,6,5)",
                                    "UPDATE VENDAITEM    SET VIT_IMPR = 'S'  WHERE LOJ_CODIGO = 1   AND CAI_DATA = "
                                    "'2026/12/16'   AND VEN_CONTROLE = 40   AND VIT_NUMLANCTO IN ( 9)"}));
  EXPECT_EQ(PreVendaImpressos(), "77.4,77.6");
  EXPECT_EQ(VendaImpressos(), "9");
  EXPECT_EQ(VendaImpressos(41), "");
}

TEST_F(TicketProducao, CounterSalePrintsOnTheSalesTerminal) {
  TLinhaGrupoProducao item = Item(4, "SUCO", 1);
  EXPECT_FALSE(Imprimir({item}, true).Falhou);
  EXPECT_EQ(VendaImpressos(), "4");
  // Sale 41 was made on terminal 7, which has no printer for the department.
  item.VEN_CONTROLE = 41;
  const ResultadoTicketProducao r = Imprimir({item}, true);
  EXPECT_TRUE(r.Falhou);
  EXPECT_EQ(janela.Memo().value(0),
            QString::fromUtf8("Problema na impressão da produção. [EP999] Nenhuma impressora definida para o "
                              "departamento 3 no PDV 7."));
}

TEST_F(TicketProducao, DepartmentWithoutPrinterAndNoMasterFailsWithItsLines) {
  const ResultadoTicketProducao r = Imprimir({Item(4, "SUCO")}, false, "5");
  EXPECT_TRUE(r.Falhou);
  EXPECT_TRUE(r.ItensImpressos.isEmpty());
  EXPECT_EQ(janela.Memo(), QStringList{QString::fromUtf8("Problema na impressão da produção. [EP999] Nenhuma "
                                                         "impressora definida para o departamento 5 no PDV 1.")});
  EXPECT_TRUE(LinhasDoLog().contains(
      "[EP999] ImprimeItensPorDepto - Nenhuma impressora definida para o departamento 5 no PDV 1"));
  EXPECT_EQ(VendaImpressos(), "");
  EXPECT_FALSE(QFile::exists(porta));
}

TEST_F(TicketProducao, DepartmentWithoutPrinterGoesToTheMasterPrinter) {
  Configurar({{"CFG_TRABIMPRMESTRA", "S"}});
  EXPECT_FALSE(Imprimir({Item(4, "SUCO")}, false, "5").Falhou);
  // The master's port with the department's own settings, which are empty without its printer row.
  EXPECT_IMPRESSO(Impresso(portaMestra), "\r\n GAR 3\r\n  1 SUCO\r\n ");
  EXPECT_EQ(VendaImpressos(), "4");
}

// A port that does not open leaves its department waiting for it, after its tries and their lines.
// While it is known not to answer it is not tried before its time, even once it could open: 5 s
// after its failure, then twice the last pause; a try on its time is one try without lines. The try
// that opens it prints the ticket and says that the printer answers again.
TEST_F(TicketProducao, APortThatDoesNotOpenWaitsAndIsNotTriedBeforeItsTime) {
  const QString ausente = pasta.Caminho(QStringLiteral("ausente"));
  const QString portaAusente = ausente + "/cozinha.txt";
  Executar("update RELIMPRPDV set IMP_PORTA = '" + portaAusente + "' where IMP_CODIGO = 1");
  const auto aguarda = [&](const char* quando) {
    SCOPED_TRACE(quando);
    const ResultadoTicketProducao r = Imprimir({Item(4, "SUCO")});
    EXPECT_TRUE(r.Falhou);
    EXPECT_TRUE(r.Aguarda);
    EXPECT_EQ(r.PortaAguardada, portaAusente);
    EXPECT_EQ(r.Titulo, "COZINHA");
    EXPECT_EQ(janela.Memo().size(), 1);  // the line of the first failure's one try, and no other
    EXPECT_EQ(VendaImpressos(), "");
  };
  aguarda("first failure");
  ASSERT_EQ(PortasSemResposta().Aguardando().size(), 1u);
  EXPECT_EQ(PortasSemResposta().Aguardando()[0].Porta, portaAusente);
  agora += std::chrono::seconds(5);
  aguarda("its one try on its time");
  ASSERT_TRUE(QDir().mkpath(ausente));
  agora += std::chrono::seconds(9);
  aguarda("before its next time, 10 s after that try");
  EXPECT_FALSE(QFile::exists(portaAusente));

  agora += std::chrono::seconds(1);
  const ResultadoTicketProducao r = Imprimir({Item(4, "SUCO")});
  EXPECT_FALSE(r.Falhou);
  EXPECT_TRUE(Impresso(portaAusente).contains("SUCO"));
  EXPECT_EQ(VendaImpressos(), "4");
  EXPECT_EQ(janela.Memo().value(1), "Impressora da porta " + portaAusente + " voltou a responder.");
  EXPECT_TRUE(PortasSemResposta().Aguardando().empty());
}

// The ticket is composed whole before its port opens: a look-up that fails there is ER008 and
// nothing of the ticket reaches the printer.
TEST_F(TicketProducao, AnErrorComposingTheTicketIsER008AndNothingReachesThePort) {
  ExecutarNoOutro("drop table CADCOMPOSICAOOPERACAO");
  TLinhaGrupoProducao parte = Item(5, "BACON");
  parte.VIT_COMPOSTO = 1;
  parte.COP_CODIGO = 7;
  parte.VIT_NUMLANCTOPRINCIPAL = 4;
  const ResultadoTicketProducao r = Imprimir({Item(4, "X-BURGER"), parte});
  EXPECT_TRUE(r.Falhou);
  EXPECT_FALSE(r.Aguarda);
  EXPECT_TRUE(r.ItensImpressos.isEmpty());
  EXPECT_FALSE(QFile::exists(porta));
  // The look-up logs its failure with its statement and leaves its result closed; reading the
  // result then raises, and that message goes into both lines.
  const QString log = LinhasDoLog().join("\n");
  EXPECT_TRUE(log.contains("Erro ao executar a função Consultar. Msg: Dynamic SQL Error")) << log.toStdString();
  EXPECT_TRUE(log.contains("FROM     CADCOMPOSICAOOPERACAO")) << log.toStdString();
  const QStringList er008 = LinhasDoLog().filter("[ER008] ImprimeItensPorDepto - Exception: ");
  ASSERT_EQ(er008.size(), 1);
  const QString mensagem = er008[0].mid(er008[0].indexOf(": ") + 2);
  EXPECT_EQ(mensagem, "Cannot perform this operation on a closed dataset");
  EXPECT_EQ(janela.Memo(), QStringList{QString::fromUtf8("Problema na impressão da produção. [ER008] ") + mensagem + "."});
  EXPECT_EQ(VendaImpressos(), "");
}

// The marks are claimed once the port is open and committed as soon as the ticket is written,
// without the data-module lock: the print runs as the print thread does (holding the lock, letting
// go of it in its waits) on a port that is a full pipe, and the test takes the lock once the port
// is open and keeps it until the end. Meanwhile another transaction sees none of the marks and
// cannot change the rows (its no-wait statement fails, as a handheld's remote statement does);
// once the printer read the ticket, its marks are committed while the lock is still held.
TEST_F(TicketProducao, TheMarksAreClaimedOnceThePortIsOpenAndCommittedWithoutTheLock) {
  DefinirLimiteSemProgressoPorta(std::chrono::milliseconds(kLimiteTravamentoMs));
  PortaCheia cheia(pasta.Caminho(QStringLiteral("cheia")));
  ASSERT_TRUE(cheia.Pronta());
  Executar("update RELIMPRPDV set IMP_PORTA = '" + pasta.Caminho(QStringLiteral("cheia")) + "' where IMP_CODIGO = 1");
  TLinhaGrupoProducao grupo = Item(4, "X-BURGER");
  grupo.VIT_NUMLANCTOIMPRESSAO = QStringLiteral("4,6");
  grupo.DPI_CODIGO = 3;
  const TAjustesCupomProducao ajustes = LerAjustesCupomProducao();
  ResultadoTicketProducao r;
  ForaDaTrava fora;  // the print's thread and then the test's take the lock
  std::thread impressao([&] {
    TravaLiberadaNasEsperas trava(md->Trava());
    r = ImprimirTicketDepartamento("3", {grupo}, 0, QString(), false, QDate(2026, 12, 16), 40, ajustes, etapas);
  });
  ASSERT_TRUE(cheia.Aberta());
  QByteArray impresso;
  QString vistosNaImpressao = QStringLiteral("(not seen)");
  QString vistosDepois;
  bool reservado = false;
  {
    TravaLiberadaNasEsperas trava(md->Trava());
    // The claim follows the open. It is watched through the server's monitoring tables, which take
    // no row: a probe that changed the row would hold it for a moment and could meet the claim.
    QElapsedTimer relogio;
    relogio.start();
    while (!ClaimFeito() && relogio.elapsed() < kLimiteTravamentoMs) QThread::msleep(10);
    {
      FbTransacao outra(outro);
      try {
        TConsulta(outro, outra, "update VENDAITEM set VIT_QTDE = VIT_QTDE where VEN_CONTROLE = 40 and VIT_NUMLANCTO = 6")
            .ExecSQL();
      } catch (const ErroBanco&) {
        reservado = true;
      }
      outra.Cancelar();
    }
    vistosNaImpressao = VendaImpressos();
    impresso = cheia.LerAteFechar();
    relogio.restart();
    while (VendaImpressos() != "4,6" && relogio.elapsed() < kLimiteTravamentoMs) QThread::msleep(10);
    vistosDepois = VendaImpressos();
  }
  impressao.join();
  DefinirLimiteSemProgressoPorta(std::chrono::milliseconds(0));
  EXPECT_TRUE(reservado) << "the claimed row was free while the ticket printed";
  EXPECT_EQ(vistosNaImpressao, "");
  EXPECT_EQ(vistosDepois, "4,6") << "the marks waited for the data-module lock";
  EXPECT_TRUE(DeAnsi(impresso).contains("X-BURGER"));
  EXPECT_FALSE(r.Falhou);
  EXPECT_EQ(r.ItensMarcados, (QSet<int>{4, 6}));
}

// A claim that meets another transaction's uncommitted change of the rows does not wait for it: the
// department waits for the next try at once (its EP008 lines once), its port closed with nothing
// written, nothing marked; once the other transaction has ended the ticket prints and marks its
// items. A marking the server refuses fails the department for good the same way.
TEST_F(TicketProducao, AClaimThatCannotBeTakenClosesItsPortWithNothingWritten) {
  const QString tela = QString::fromUtf8("Problema na impressão da produção. [EP008]  Erro: Itens não marcados como "
                                         "impressos: 4.");
  {
    SCOPED_TRACE("another transaction's uncommitted change");
    FbTransacao outroPrograma(outro);
    TConsulta(outro, outroPrograma, "update VENDAITEM set VIT_QTDE = VIT_QTDE where VEN_CONTROLE = 40 and VIT_NUMLANCTO = 4")
        .ExecSQL();
    for (int tentativa = 0; tentativa < 2; ++tentativa) {
      const ResultadoTicketProducao r = Imprimir({Item(4, "SUCO")});
      EXPECT_TRUE(r.Falhou);
      EXPECT_TRUE(r.Aguarda);
      EXPECT_EQ(r.PortaAguardada, "");
      EXPECT_TRUE(r.ItensImpressos.isEmpty());
      EXPECT_EQ(Impresso(porta), "");
    }
    // The failure's lines at its first time only.
    EXPECT_EQ(janela.Memo(), QStringList{tela});
    EXPECT_EQ(LinhasDoLog().filter(QString::fromUtf8("EP008 ImprimirDepto - Erro: Itens não marcados como "
                                                     "impressos: 4")).size(), 1);
    outroPrograma.Confirmar();
    EXPECT_EQ(VendaImpressos(), "");

    EXPECT_FALSE(Imprimir({Item(4, "SUCO")}).Falhou);
    EXPECT_TRUE(Impresso(porta).contains("SUCO"));
    EXPECT_EQ(VendaImpressos(), "4");
    EXPECT_TRUE(LinhasDoLog().contains(QString::fromUtf8("Itens marcados como impressos: 4")));
  }
  {
    SCOPED_TRACE("a marking the server refuses");
    QFile::remove(porta);
    RecusarMarcacao("new.VIT_NUMLANCTO = 9");
    TLinhaGrupoProducao grupo = Item(5, "PAO");
    grupo.VIT_NUMLANCTOIMPRESSAO = QStringLiteral("5,9");
    const ResultadoTicketProducao r = Imprimir({grupo});
    EXPECT_TRUE(r.Falhou);
    EXPECT_FALSE(r.Aguarda);
    EXPECT_EQ(Impresso(porta), "");
    EXPECT_EQ(janela.Memo(), (QStringList{tela, QString(tela).replace("impressos: 4", "impressos: 5,9")}));
    EXPECT_EQ(VendaImpressos(), "4");
  }
}

// The slot's rows as the department distribution leaves them in the ticket groups table, the
// request's items and their observations in theirs.
class ItensPorDepto : public TicketProducao {
 protected:
  void SetUp() override {
    TicketProducao::SetUp();
    md->cdsImpressao.CreateDataSet(CamposImpressao());
    md->cdsImpressaoObs.CreateDataSet(CamposImpressaoObs());
    md->cdsVendaItemAgrupado.CreateDataSet(CamposVendaItemAgrupado());
    TTabelaMemoria& itens = md->cdsImpressao;
    itens.Append();
    itens.SetAsInteger("Tipo", 3);
    itens.SetAsInteger("LOJ_CODIGO", 1);
    itens.SetAsDateTime("CAI_DATA", QDate(2026, 12, 16).startOfDay());
    itens.SetAsInteger("VEN_CONTROLE", 40);
    itens.SetAsInteger("MES_CODIGO", 15);
    itens.SetAsInteger("VME_CONTROLE", 7);
    itens.Post();
  }

  void Grupo(const TLinhaGrupoProducao& r, const QString& impresso = QStringLiteral("N")) {
    TTabelaMemoria& t = md->cdsVendaItemAgrupado;
    t.Append();
    t.SetAsInteger("Tipo", r.Tipo);
    t.SetAsInteger("VIT_NUMLANCTO", r.VIT_NUMLANCTO);
    t.SetAsInteger("DPI_CODIGO", 3);
    t.SetAsString("PRO_DESCRICAO", r.PRO_DESCRICAO);
    t.SetAsString("PNI_DESCRICAO", r.PNI_DESCRICAO);
    t.SetAsFloat("VIT_QTDE", r.VIT_QTDE);
    t.SetAsString("VIT_COMBINADO", QString::number(r.VIT_COMBINADO));
    t.SetAsString("VIT_COMPOSTO", QString::number(r.VIT_COMPOSTO));
    t.SetAsInteger("VIT_NUMLANCTOPRINCIPAL", r.VIT_NUMLANCTOPRINCIPAL);
    t.SetAsInteger("GAR_CODIGO", r.GAR_CODIGO);
    t.SetAsString("VIT_ESPERAPROD", r.VIT_ESPERAPROD);
    if (!r.VIT_HORA.isEmpty()) t.SetValor("VIT_HORA", QTime::fromString(r.VIT_HORA, "hh:mm:ss"));
    t.SetAsString("VIT_IMPR", impresso);
    t.SetAsString("VIT_NUMLANCTOIMPRESSAO", r.VIT_NUMLANCTOIMPRESSAO);
    t.SetAsInteger("VEN_CONTROLE", r.VEN_CONTROLE);
    t.SetAsDateTime("CAI_DATA", r.CAI_DATA.startOfDay());
    t.SetAsInteger("LOJ_CODIGO", 1);
    t.Post();
  }

  void Observacao(int item, const char* texto) {
    TTabelaMemoria& t = md->cdsImpressaoObs;
    t.Append();
    t.SetAsInteger("VIT_NumLancto", item);
    t.SetAsString("OBS_DESCRICAO", QString::fromLatin1(texto));
    t.Post();
  }

  // The printed text with the header's date line, which holds the time of printing, as "DT".
  QString SemData(const QString& texto) const {
    return QString(texto).replace(QRegularExpression(QStringLiteral("DT: \\d\\d/\\d\\d/\\d{4} HR: \\d\\d:\\d\\d")),
                                  QStringLiteral("DT"));
  }
};

TEST_F(ItensPorDepto, PrintsTheSlotsUnprintedRowsInItemOrderWithTheRealHeader) {
  Grupo(Item(9, "BOLO"));
  Grupo(Item(5, "SUCO"));
  Grupo(Item(6, "PAO"), QStringLiteral("S"));
  Grupo(Item(4, "CAFE"));
  Observacao(9, "QUENTE");
  Observacao(5, "SEM GELO");
  Observacao(5, "COM LIMAO");
  const ResultadoTicketProducao r = ImprimeItensPorDepto("3", "9,5,6", 0, QString(), false);
  EXPECT_FALSE(r.Falhou);
  EXPECT_EQ(r.ItensImpressos, (QList<int>{5, 9}));
  EXPECT_IMPRESSO(SemData(Impresso(porta)),
                  kExpOn + "\r\n" +
                      Linhas({"        COZINHA", "\x1b" "EMESA: 15 CTRL: 7\x1b" "F", "DT", "GAR: JOSE", "QTD PRODUTO",
                              kTracosTicket, "  1 SUCO", "    * SEM GELO", "    * COM LIMAO", "", "  1 BOLO",
                              "    * QUENTE"}) +
                      kRodapeCozinha);
  EXPECT_EQ(VendaImpressos(), "5,9");
  const TTabelaMemoria& grupos = md->cdsVendaItemAgrupado;
  EXPECT_EQ(grupos.Filter(), "VIT_IMPR = 'N' AND ( VIT_NUMLANCTO = 9 OR  VIT_NUMLANCTO = 5 OR  VIT_NUMLANCTO = 6)");
  EXPECT_EQ(grupos.RecordCount(), 2);
  EXPECT_EQ(grupos.RecNo(), 1);
}

TEST_F(ItensPorDepto, WaitingModePrintsTheRowsToProduceNowFirst) {
  Configurar({{"CFG_ENVIITEMESPEPROD", "S"}});
  TLinhaGrupoProducao espera = Item(1, "BOLO");
  espera.VIT_ESPERAPROD = QStringLiteral("S");
  espera.VIT_HORA = QStringLiteral("14:35:00");
  TLinhaGrupoProducao agora = Item(3, "SUCO");
  agora.VIT_ESPERAPROD = QStringLiteral("N");
  Grupo(espera);
  Grupo(agora);
  Grupo(Item(2, "PAO"));
  const ResultadoTicketProducao r = ImprimeItensPorDepto("3", "1,2,3", 0, QString(), false);
  EXPECT_EQ(r.ItensImpressos, (QList<int>{2, 3, 1}));
  EXPECT_EQ(md->cdsVendaItemAgrupado.IndexName(), "EsperaProducao");
  const QString impresso = Impresso(porta);
  EXPECT_TRUE(impresso.contains("  1 PAO\r\n\r\n  1 SUCO\r\n\r\n" + kTracosTicket + "\r\n        ESPERA         \r\n" +
                                kTracosTicket + "\r\n  1 14:35 BOLO"))
      << Visivel(impresso);
  EXPECT_EQ(VendaImpressos(), "2,3");  // the held item stays unprinted
}

TEST_F(ItensPorDepto, AMissingSettingRaisesBeforeAnythingIsPrinted) {
  configuracao_teste::Definir(*md, {{"CFG_COMPIMPRLINHAPRODUCAO", "N"}, {"CFG_TRABIMPRMESTRA", "N"}});
  Grupo(Item(1, "PAO"));
  EXPECT_ANY_THROW(ImprimeItensPorDepto("3", "1", 0, QString(), false));
  EXPECT_FALSE(QFile::exists(porta));
  EXPECT_EQ(VendaImpressos(), "");
}

TEST_F(ItensPorDepto, NoSelectedRowPrintsNothing) {
  Grupo(Item(1, "PAO"), QStringLiteral("S"));
  const ResultadoTicketProducao r = ImprimeItensPorDepto("3", "1", 0, QString(), false);
  EXPECT_FALSE(r.Falhou);
  EXPECT_TRUE(r.ItensImpressos.isEmpty());
  EXPECT_FALSE(QFile::exists(porta));
}

// Per-item tickets go to a print queue, one job each.
class TicketProducaoPorItem : public TicketProducao {
 protected:
  void SetUp() override {
    TicketProducao::SetUp();
    ASSERT_TRUE(CupsPrivado());
    fila = std::make_unique<FilaCupsTeste>(QStringLiteral("Cozinha"),
                                           QStringLiteral("socket://127.0.0.1:%1").arg(impressora.Porta()));
    Executar("update RELIMPRPDV set IMP_PORTA = '\\\\localhost\\" + fila->Nome() + "' where IMP_CODIGO = 1");
    Executar("update CADDEPTOIMPRESSAO set DPI_IMPPRODINDIVIDUAL = 'S' where DPI_CODIGO = 3");
  }
  QStringList Trabalhos(int n) {
    QStringList textos;
    for (const QByteArray& b : impressora.Recebidos(n, 20000)) textos << DeAnsi(b);
    return textos;
  }
  ServidorTcpTeste impressora;
  std::unique_ptr<FilaCupsTeste> fila;
};

TEST_F(TicketProducaoPorItem, ThreePlainItemsGiveThreeTicketsEachMarkingItsItem) {
  const ResultadoTicketProducao r = Imprimir({Item(1, "A"), Item(2, "B"), Item(3, "C")});
  EXPECT_FALSE(r.Falhou);
  EXPECT_EQ(r.ItensImpressos, (QList<int>{1, 2, 3}));
  const QStringList trabalhos = Trabalhos(3);
  ASSERT_EQ(trabalhos.size(), 3);
  EXPECT_IMPRESSO(trabalhos[0], kExpOn + "\r\nCOZINHA GAR 3\r\n  1 A" + kRodapeCozinha);
  EXPECT_IMPRESSO(trabalhos[1], kExpOn + "\r\nCOZINHA GAR 3\r\n\r\n  1 B" + kRodapeCozinha);
  EXPECT_IMPRESSO(trabalhos[2], kExpOn + "\r\nCOZINHA GAR 3\r\n\r\n  1 C" + kRodapeCozinha);
  EXPECT_EQ(VendaImpressos(), "1,2,3");
  EXPECT_EQ(r.ItensMarcados, (QSet<int>{1, 2, 3}));
}

// Each per-item ticket claims its own items before its port opens: a claim the server refuses
// stops the slot there, and the tickets printed before it keep their marks.
TEST_F(TicketProducaoPorItem, ARefusedClaimStopsTheSlotAndTheTicketsBeforeItKeepTheirMarks) {
  RecusarMarcacao("new.VIT_NUMLANCTO = 2");
  const ResultadoTicketProducao r = Imprimir({Item(1, "A"), Item(2, "B"), Item(3, "C")});
  EXPECT_TRUE(r.Falhou);
  EXPECT_EQ(r.ItensImpressos, QList<int>{1});
  const QStringList trabalhos = Trabalhos(1);
  ASSERT_EQ(trabalhos.size(), 1);
  EXPECT_IMPRESSO(trabalhos[0], kExpOn + "\r\nCOZINHA GAR 3\r\n  1 A" + kRodapeCozinha);
  EXPECT_EQ(VendaImpressos(), "1");
  EXPECT_EQ(janela.Memo().filter("[EP008]").size(), 1);
}

TEST_F(TicketProducaoPorItem, DependentRowsStayOnTheirItemsTicketAndAFailureStopsTheRest) {
  TLinhaGrupoProducao lanche = Item(1, "X-TUDO");
  lanche.VIT_COMPOSTO = 1;
  lanche.VIT_COMPOSTOPRINCIPAL = QStringLiteral("S");
  TLinhaGrupoProducao sem = Item(2, "CEBOLA");
  sem.VIT_COMPOSTO = 1;
  sem.VIT_COMPOSTOTIPO = QStringLiteral("S");
  sem.VIT_NUMLANCTOPRINCIPAL = 1;
  TLinhaGrupoProducao extra = Item(4, "BACON");
  extra.VIT_COMPOSTO = 3;
  extra.COP_CODIGO = 7;
  extra.VIT_NUMLANCTOPRINCIPAL = 3;
  ExecutarNoOutro("drop table CADCOMPOSICAOOPERACAO");
  const ResultadoTicketProducao r = Imprimir({lanche, sem, Item(3, "X-SALADA"), extra, Item(5, "SUCO")});
  EXPECT_TRUE(r.Falhou);
  EXPECT_EQ(r.ItensImpressos, (QList<int>{1, 2}));
  // The failed ticket fails as it is composed, before its port opens: no job of it; the last item
  // is not printed.
  const QStringList trabalhos = Trabalhos(1);
  ASSERT_EQ(trabalhos.size(), 1);
  EXPECT_IMPRESSO(trabalhos[0], kExpOn + "\r\nCOZINHA GAR 3\r\n  1 X-TUDO\r\n      * SEM CEBOLA" + kRodapeCozinha);
  EXPECT_EQ(janela.Memo().filter("[ER008]").size(), 1);
  // The printed ticket's items are marked; the failed ticket's claim (3, 4) is given back.
  EXPECT_EQ(VendaImpressos(), "1,2");
}

// The printer of a department printing one ticket per item goes after its first ticket (its queue
// stops taking jobs as the second is composed): the slot waits for it, its first item printed and
// marked. Once the printer is back, the next try of the rest prints each remaining item once.
TEST_F(TicketProducaoPorItem, APrinterThatGoesAfterTheFirstTicketPrintsTheRestOnTheNextTry) {
  bool recusou = false;
  etapas.Observacoes = [&](int item) {
    if (item == 2 && !recusou) {
      recusou = true;
      fila->Recusar();
    }
    return QStringList();
  };
  ResultadoTicketProducao r = Imprimir({Item(1, "A"), Item(2, "B"), Item(3, "C")});
  EXPECT_TRUE(r.Falhou);
  EXPECT_TRUE(r.Aguarda);
  EXPECT_EQ(r.ItensImpressos, QList<int>{1});
  EXPECT_EQ(VendaImpressos(), "1");
  fila->Aceitar();
  agora += std::chrono::seconds(5);
  r = Imprimir({Item(2, "B"), Item(3, "C")});
  EXPECT_FALSE(r.Falhou);
  EXPECT_EQ(r.ItensImpressos, (QList<int>{2, 3}));
  const QStringList trabalhos = Trabalhos(3);
  ASSERT_EQ(trabalhos.size(), 3);
  EXPECT_TRUE(trabalhos[0].contains("  1 A"));
  EXPECT_TRUE(trabalhos[1].contains("  1 B"));
  EXPECT_TRUE(trabalhos[2].contains("  1 C"));
  EXPECT_FALSE(trabalhos[2].contains("  1 B"));
  EXPECT_EQ(VendaImpressos(), "1,2,3");
}

// The department's printer is a queue whose printer takes jobs but answers no status request.
TEST_F(TicketProducaoPorItem, MasterPrinterStandsInForADeadDepartmentPrinter) {
  Executar("update CADDEPTOIMPRESSAO set DPI_IMPPRODINDIVIDUAL = 'N' where DPI_CODIGO = 3");
  Configurar({{"CFG_TRABIMPRMESTRA", "S"}});
  EXPECT_FALSE(Imprimir({Item(1, "A")}).Falhou);
  // The master's port with the department printer's other settings.
  EXPECT_IMPRESSO(Impresso(portaMestra), kExpOn + "\r\nCOZINHA GAR 3\r\n  1 A" + kRodapeCozinha);
  EXPECT_EQ(VendaImpressos(), "1");

  // Without the master printer's row the department's port is used.
  Configurar({{"CFG_TRABIMPRMESTRA", "S"}, {"CFG_IMPRMESTMODELO", "77"}});
  EXPECT_FALSE(Imprimir({Item(2, "B")}).Falhou);
  const QStringList recebidos = Trabalhos(3);  // status request, status request, ticket
  ASSERT_EQ(recebidos.size(), 3);
  EXPECT_IMPRESSO(recebidos.back(), kExpOn + "\r\nCOZINHA GAR 3\r\n  1 B" + kRodapeCozinha);

  // A master printer whose configured port is blank does not take the ticket either.
  Configurar({{"CFG_TRABIMPRMESTRA", "S"}, {"CFG_IMPRMESTPORTA", "   "}});
  EXPECT_FALSE(Imprimir({Item(3, "C")}).Falhou);
  const QStringList todos = Trabalhos(5);
  ASSERT_EQ(todos.size(), 5);
  EXPECT_IMPRESSO(todos.back(), kExpOn + "\r\nCOZINHA GAR 3\r\n  1 C" + kRodapeCozinha);
}

}  // namespace
