// The print road from a request's values to the production tickets: the demo's table sale loaded,
// queued for the production screens, distributed to the kitchen, the bar and the dispatch copy,
// printed on file ports and marked printed; a dead printer or a held row keeps its department's
// items waiting for another try.
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "data/tabelas/tabelas_impressao.h"
#include "printing/impr_lancto.h"
#include "printing/impressoras/portas_sem_resposta.h"
#include "printing/impressoras/saida_impressora.h"
#include "support/arquivos_teste.h"
#include "support/janela_gravada.h"
#include "support/md_global_teste.h"

namespace {

QStringList comandos;
void GuardarComando(const QString& sql) { comandos << sql; }

class RodaProducao : public MDGlobalTeste {
 protected:
  QStringList ScriptsExtras() const override { return {banco_teste::DadosDemo()}; }

  void SetUp() override {
    MDGlobalTeste::SetUp();
    md->iLOJ_CODIGO = loja;
    md->iPDV_CODIGO = 1;
    md->CarregarConfiguracoes();
    md->CriarTabelasMemoria();
    DefinirEsperaImpressao([](int) {});
    PortasSemResposta().Limpar();
    PortasSemResposta().DefinirRelogio([this] { return agora; });
    for (const auto& [impressora, nome] : {std::pair{1, "cozinha"}, {2, "bar"}, {4, "expedicao"}}) {
      Porta(impressora, pasta.Caminho(QString(nome) + ".txt"));
    }
  }
  void TearDown() override {
    PortasSemResposta().DefinirRelogio(nullptr);
    PortasSemResposta().Limpar();
    DefinirEsperaImpressao(nullptr);
    MDGlobalTeste::TearDown();
  }

  void Porta(int impressora, const QString& porta) {
    ExecutarNoOutro(QString("update RELIMPRPDV set IMP_PORTA = '%1' where IMP_CODIGO = %2").arg(porta).arg(impressora));
  }
  QString Impresso(const char* nome) {
    QFile f(pasta.Caminho(QString(nome) + ".txt"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
  }
  bool Existe(const char* nome) { return QFile::exists(pasta.Caminho(QString(nome) + ".txt")); }
  void Apagar(std::initializer_list<const char*> nomes) {
    for (const char* nome : nomes) QFile::remove(pasta.Caminho(QString(nome) + ".txt"));
  }
  QString Marcados(const char* sql = "select list(VIT_NUMLANCTO, ',') from (select VIT_NUMLANCTO from VENDAITEM "
                                     "where VEN_CONTROLE = 1001 and VIT_IMPR = 'S' order by VIT_NUMLANCTO)") {
    return TextoNoOutro(sql);
  }
  bool Imprimir() {
    return TImprLancto({}).Executar("2", "2024/03/05", "1001", "1,2,3,4,5,6,7,8,9,10", false, false).Impressa();
  }
  // A try of the demo table's request for the listed items.
  ResultadoProducao Executar(const QString& itens) {
    return TImprLancto({}).Executar("2", "2024/03/05", "1001", itens, false, false);
  }

  int loja = 1;  // the installation's LojaPadrao
  TPortasSemResposta::Relogio::time_point agora{};  // the clock of the ports known not to answer
  PastaDeTeste pasta;
  JanelaGravada janela;
};

const char kPreVendaImpressos[] =
    "select list(PVI_NUMLANCTO, ',') from (select PVI_NUMLANCTO from PREVENDAITEM where PRV_CONTROLE = %1 and "
    "PVI_IMPR = 'S' order by PVI_NUMLANCTO)";

TEST_F(RodaProducao, TableRequestIsQueuedPrintedPerDepartmentAndMarked) {
  ASSERT_TRUE(Imprimir()) << janela.Memo().join('\n').toStdString();
  EXPECT_TRUE(Impresso("cozinha").contains("PICANHA NA CHAPA"));
  EXPECT_TRUE(Impresso("cozinha").contains("X-BURGUER"));
  EXPECT_FALSE(Impresso("cozinha").contains("CAIPIRINHA"));
  EXPECT_TRUE(Impresso("bar").contains("CAIPIRINHA"));
  EXPECT_TRUE(Impresso("expedicao").contains("PICANHA NA CHAPA"));  // the kitchen's control copy
  EXPECT_EQ(Marcados(), "1,2,3,4,5,6,7,8,9,10");
  EXPECT_GT(ContarNoOutro("select count(*) from TRP where VEN_CONTROLE = 1001"), 0);
}

// A dead printer delays only its own department: the bar's port does not open, the kitchen's ticket
// and the dispatch's copy print, and the request answers that the bar waits, with the bar's items
// (3 and the cancelled 5). While the bar's port is known not to answer, a try does not spend its
// tries again, not even once it could open; on its time the next try prints the bar's items, and
// nothing else again.
TEST_F(RodaProducao, ADeadPrinterDelaysOnlyItsDepartmentWhichPrintsOnceWhenItAnswers) {
  const QString ausente = pasta.Caminho("ausente");
  Porta(2, ausente + "/bar.txt");
  ResultadoProducao r = Executar("1,2,3,4,5,6,7,8,9,10");
  ASSERT_EQ(r.Desfecho, DesfechoProducao::Aguardando);
  ASSERT_EQ(r.Aguardando.size(), 1u);
  EXPECT_EQ(r.Aguardando[0].Departamento, "2");
  EXPECT_EQ(r.Aguardando[0].Titulo, "BAR");
  EXPECT_EQ(r.Aguardando[0].Porta, ausente + "/bar.txt");
  EXPECT_EQ(r.ItensAguardando, (QList<int>{3, 5}));
  EXPECT_TRUE(Impresso("cozinha").contains("PICANHA NA CHAPA"));
  EXPECT_TRUE(Impresso("expedicao").contains("PICANHA NA CHAPA"));
  EXPECT_EQ(Marcados(), "1,2,4,6,7,8,9,10");
  EXPECT_FALSE(MainLog().contains(QString::fromUtf8("Produção não impressa"))) << MainLog().toStdString();
  EXPECT_EQ(janela.Memo().size(), 1);  // the port's one try

  Apagar({"cozinha", "expedicao"});
  ASSERT_TRUE(QDir().mkpath(ausente));
  r = Executar("3,5");
  EXPECT_EQ(r.Desfecho, DesfechoProducao::Aguardando);
  EXPECT_FALSE(QFile::exists(ausente + "/bar.txt")) << "the port was tried before its time";
  EXPECT_EQ(janela.Memo().size(), 1);

  agora += std::chrono::seconds(5);
  r = Executar("3,5");
  EXPECT_TRUE(r.Impressa());
  QFile bar(ausente + "/bar.txt");
  ASSERT_TRUE(bar.open(QIODevice::ReadOnly));
  EXPECT_TRUE(bar.readAll().contains("CAIPIRINHA"));
  EXPECT_FALSE(Existe("cozinha"));
  EXPECT_FALSE(Existe("expedicao"));
  EXPECT_EQ(Marcados(), "1,2,3,4,5,6,7,8,9,10");
}

// A copy prints with its original, once. With the kitchen's printer dead the dispatch prints no
// copy of the kitchen's items, and the bar prints its own; once the kitchen answers, the next try
// prints the kitchen's ticket and the dispatch's copy together, and a later try of the whole
// request (a person sending it again) prints nothing again.
TEST_F(RodaProducao, ACopyPrintsOnlyWithItsOriginalAndOnce) {
  const QString ausente = pasta.Caminho("ausente");
  Porta(1, ausente + "/cozinha.txt");
  ResultadoProducao r = Executar("1,2,3,4,5,6,7,8,9,10");
  ASSERT_EQ(r.Desfecho, DesfechoProducao::Aguardando);
  EXPECT_EQ(r.ItensAguardando, (QList<int>{1, 2, 6, 7, 8, 9, 10}));
  EXPECT_FALSE(Existe("expedicao"));
  EXPECT_TRUE(Impresso("bar").contains("CAIPIRINHA"));
  EXPECT_EQ(Marcados(), "3,4,5");  // the bar's items and the one without a department

  Apagar({"bar"});
  ASSERT_TRUE(QDir().mkpath(ausente));
  agora += std::chrono::seconds(5);
  QStringList itens;
  for (int numero : r.ItensAguardando) itens << QString::number(numero);
  r = Executar(itens.join(','));
  ASSERT_TRUE(r.Impressa()) << janela.Memo().join('\n').toStdString();
  QFile cozinha(ausente + "/cozinha.txt");
  ASSERT_TRUE(cozinha.open(QIODevice::ReadOnly));
  EXPECT_TRUE(cozinha.readAll().contains("PICANHA NA CHAPA"));
  EXPECT_EQ(Impresso("expedicao").count("PICANHA NA CHAPA"), 1);
  EXPECT_FALSE(Existe("bar"));
  EXPECT_EQ(Marcados(), "1,2,3,4,5,6,7,8,9,10");

  Apagar({"expedicao"});
  EXPECT_TRUE(Executar("1,2,3,4,5,6,7,8,9,10").Impressa());
  EXPECT_FALSE(Existe("expedicao"));
  EXPECT_FALSE(Existe("bar"));
}

// A held row delays its department, it does not freeze the request: another transaction (a
// handheld's statement in its lock) holds a kitchen item uncommitted. The kitchen's claim does not
// wait for it: the kitchen waits for the next try with nothing of its ticket on paper (its port
// opened and closed empty), the dispatch prints no copy, the bar prints. Once the holder lets go,
// the next try prints the kitchen's ticket and its copy, once.
TEST_F(RodaProducao, AHeldRowDelaysItsDepartmentUntilTheHolderLetsGo) {
  FbTransacao segurando(outro);
  TConsulta(outro, segurando, "update VENDAITEM set VIT_QTDE = VIT_QTDE where VEN_CONTROLE = 1001 and VIT_NUMLANCTO = 2")
      .ExecSQL();
  ResultadoProducao r = Executar("1,2,3,4,5,6,7,8,9,10");
  ASSERT_EQ(r.Desfecho, DesfechoProducao::Aguardando);
  ASSERT_EQ(r.Aguardando.size(), 1u);
  EXPECT_EQ(r.Aguardando[0].Departamento, "1");
  EXPECT_EQ(r.Aguardando[0].Porta, "");
  EXPECT_EQ(r.ItensAguardando, (QList<int>{1, 2, 6, 7, 8, 9, 10}));
  EXPECT_EQ(Impresso("cozinha"), "");
  EXPECT_FALSE(Existe("expedicao"));
  EXPECT_TRUE(Impresso("bar").contains("CAIPIRINHA"));
  segurando.Confirmar();
  EXPECT_EQ(Marcados(), "3,4,5");

  Apagar({"bar"});
  QStringList itens;
  for (int numero : r.ItensAguardando) itens << QString::number(numero);
  r = Executar(itens.join(','));
  ASSERT_TRUE(r.Impressa()) << janela.Memo().join('\n').toStdString();
  EXPECT_EQ(Impresso("cozinha").count("PICANHA NA CHAPA"), 1);
  EXPECT_EQ(Impresso("expedicao").count("PICANHA NA CHAPA"), 1);
  EXPECT_FALSE(Existe("bar"));
  EXPECT_EQ(Marcados(), "1,2,3,4,5,6,7,8,9,10");
}

// What the road reads of the settings it reads once per request: the layout, the screens, the
// departments' control departments, the sale's terminal, the sale type's terminal and label, the
// waiter. Each statement text is sent once, on a first print (rows written to the queue) and on a
// reprint alike, for a table and for a counter sale, with the kitchen and the bar sharing the
// dispatch as their control department; and each item is marked printed by one statement.
TEST_F(RodaProducao, NoStatementIsSentTwiceInOneRequest) {
  ExecutarNoOutro("update CADDEPTOIMPRESSAO set DPI_CODIGO_CONTROLE = 3 where DPI_CODIGO = 2");
  struct Caso {
    const char* nome;
    const char* tipo;
    const char* controle;
    const char* itens;
    bool reimpressao;
    bool venda;
  };
  const Caso casos[] = {{"table, first print", "2", "1001", "1,2,3,4,5,6,7,8,9,10", false, false},
                        {"table, reprint", "2", "1001", "1,2,3,4,5,6,7,8,9,10", true, false},
                        {"counter sale", "1", "1003", "1,2,3,4,5,6", false, true}};
  const QRegularExpression marcacao(QStringLiteral("SET VIT_IMPR = 'S'.* IN \\( ([0-9,]+)\\)"));
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    comandos.clear();
    DefinirObservadorComandos(&GuardarComando);
    const bool ok = TImprLancto({}).Executar(caso.tipo, "2024/03/05", caso.controle, caso.itens, caso.reimpressao,
                                             caso.venda).Impressa();
    DefinirObservadorComandos(nullptr);
    ASSERT_TRUE(ok) << janela.Memo().join('\n').toStdString();
    QStringList repetidos;
    QStringList marcados;
    for (const QString& c : comandos) {
      if (comandos.count(c) > 1 && !repetidos.contains(c)) repetidos << c;
      const QRegularExpressionMatch m = marcacao.match(c);
      if (m.hasMatch()) marcados << m.captured(1).split(',');
    }
    EXPECT_EQ(repetidos, QStringList());
    for (const QString& item : marcados) EXPECT_EQ(marcados.count(item), 1) << "item " << item.toStdString();
    EXPECT_FALSE(marcados.isEmpty());
  }
  EXPECT_EQ(Marcados(), "1,2,3,4,5,6,7,8,9,10");
}

// The kitchen prints one ticket per item and the bar's printer has a beep command that does not
// decode. The bar's slot fails as a department; the kitchen's tickets and the dispatch's copy print,
// the kitchen's items are marked printed, and neither a retry of the kept request nor the next request
// of a pre-sale (loaded whole) prints them again.
TEST_F(RodaProducao, ADepartmentThatRaisesLeavesWhatTheOthersPrintedMarked) {
  ExecutarNoOutro("update CADDEPTOIMPRESSAO set DPI_IMPPRODINDIVIDUAL = 'S' where DPI_CODIGO = 1");
  ExecutarNoOutro("update CADIMPRESSORA set IMP_BEEP = '27,,69' where IMP_CODIGO = 2");
  struct Caso {
    const char* nome;
    const char* tipo;
    const char* controle;
    const char* itens;
    QString marcados;  // the statement listing the items printed
    const char* impressos;
  };
  const Caso casos[] = {
      {"table", "2", "1001", "1,2,3,4,5,6,7,8,9,10",
       "select list(VIT_NUMLANCTO, ',') from (select VIT_NUMLANCTO from VENDAITEM where VEN_CONTROLE = 1001 and "
       "VIT_IMPR = 'S' order by VIT_NUMLANCTO)",
       "1,2,4,6,7,8,9,10"},
      {"pre-sale", "1", "2001", "2", QString(kPreVendaImpressos).arg(2001), "1,3,4,5,6"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    const QByteArray marcados = caso.marcados.toLatin1();
    Apagar({"cozinha", "bar", "expedicao"});
    EXPECT_FALSE(TImprLancto({}).Executar(caso.tipo, "2024/03/05", caso.controle, caso.itens, false, false).Impressa());
    EXPECT_TRUE(Existe("cozinha"));
    EXPECT_TRUE(Impresso("expedicao").contains("PICANHA NA CHAPA"));  // the slot after the bar's
    EXPECT_FALSE(Existe("bar"));
    EXPECT_EQ(Marcados(marcados.constData()), caso.impressos);
    EXPECT_TRUE(janela.Memo().contains(QString::fromUtf8(
        "Problema na impressão da produção. [EP008]  Erro: ',69' is not a valid integer value.")))
        << janela.Memo().join('\n').toStdString();
    EXPECT_EQ(janela.Memo().last(),
              QString::fromUtf8("Problema na impressão da produção. [EP008]  Erro: Produção não impressa nos "
                                "departamentos 2."));

    Apagar({"cozinha", "bar", "expedicao"});
    EXPECT_FALSE(TImprLancto({}).Executar(caso.tipo, "2024/03/05", caso.controle, caso.itens, false, false).Impressa());
    EXPECT_FALSE(Existe("cozinha")) << "the kitchen's tickets printed again";
    EXPECT_FALSE(Existe("expedicao"));
    EXPECT_EQ(Marcados(marcados.constData()), caso.impressos);
  }
}

// Pre-sale rows keep their stored departments: a chopp of the bar and one of the kitchen merge into
// the bar's group row, which the bar's ticket prints with both. With the bar's printer dead the
// kitchen's ticket prints nothing, and marks nothing: the kitchen's chopp waits for the bar's retry.
TEST_F(RodaProducao, AMergedRowIsMarkedOnlyByTheTicketThatPrintedIt) {
  ExecutarNoOutro("insert into PREVENDA (LOJ_CODIGO, PRV_CONTROLE, CAI_DATA, PRV_CTRLALEAT) values (1, 2002, '2024-03-05', 778)");
  for (const auto& [item, departamento] : {std::pair{1, 2}, {2, 1}}) {
    ExecutarNoOutro(QString("insert into PREVENDAITEM (LOJ_CODIGO, PRV_CONTROLE, PVI_NUMLANCTO, PRO_CODIGO, PNI_NIVEL, "
                            "PVI_QTDE, PVI_VALOR, DPI_CODIGO, PVI_TRP, PVI_CANCELADO, PVI_IMPR, PVI_TIPOVENDASITE) "
                            "values (1, 2002, %1, 6, 1, 1, 12.9, %2, 0, 'N', 'N', 1)")
                        .arg(item)
                        .arg(departamento));
  }
  md->bCFG_AGRUPARPRODUTODEPTO = true;
  const QByteArray marcados = QString(kPreVendaImpressos).arg(2002).toLatin1();
  Porta(2, "/nonexistent/quorin/bar.txt");
  EXPECT_FALSE(TImprLancto({}).Executar("1", "2024/03/05", "2002", "1,2", false, false).Impressa());
  EXPECT_FALSE(Existe("cozinha"));
  EXPECT_EQ(Marcados(marcados.constData()), "");

  Porta(2, pasta.Caminho("bar.txt"));
  ASSERT_TRUE(TImprLancto({}).Executar("1", "2024/03/05", "2002", "1,2", false, false).Impressa())
      << janela.Memo().join('\n').toStdString();
  EXPECT_TRUE(Impresso("bar").contains("  2 CHOPP 300ML")) << Impresso("bar").toStdString();
  EXPECT_FALSE(Existe("cozinha"));
  EXPECT_EQ(Marcados(marcados.constData()), "1,2");
}

// An installation whose LojaPadrao is 2 on a database whose sales are those of store 1, as the item
// loading reads them; its printers and departments are set up for store 2.
class RodaProducaoLojaDois : public RodaProducao {
 protected:
  RodaProducaoLojaDois() { loja = 2; }
  QStringList ScriptsExtras() const override {
    return {banco_teste::DadosDemo(), R"(
insert into CONFIGGERAL (LOJ_CODIGO, CFG_HABILITACAO, CFG_TIPO, CFG_TAMANHO, CFG_VALOR) values (2, 'CFG_A', 'CHAR', 1, 'S');
insert into CONFIGGERAL (LOJ_CODIGO, CFG_HABILITACAO, CFG_TIPO, CFG_TAMANHO, CFG_VALOR) values (2, 'CFG_B', 'CHAR', 1, 'S');
insert into CADIMPRESSORA (LOJ_CODIGO, IMP_CODIGO, IMP_DESCRICAO, IMP_TERMICA, IMP_TIPOCOLUNA, IMP_AEXPANDIDO,
  IMP_DEXPANDIDO, IMP_EXPANDLINHA, IMP_AJUSTBOB, IMP_VERIFICACAO, IMP_BEEP, IMP_CMDGUILHOTINA)
  select 2, IMP_CODIGO, IMP_DESCRICAO, IMP_TERMICA, IMP_TIPOCOLUNA, IMP_AEXPANDIDO, IMP_DEXPANDIDO, IMP_EXPANDLINHA,
  IMP_AJUSTBOB, IMP_VERIFICACAO, IMP_BEEP, IMP_CMDGUILHOTINA from CADIMPRESSORA where LOJ_CODIGO = 1;
insert into RELIMPRPDV (LOJ_CODIGO, IMP_CODIGO, PDV_CODIGO, IMP_PORTA)
  select 2, IMP_CODIGO, PDV_CODIGO, IMP_PORTA from RELIMPRPDV where LOJ_CODIGO = 1;
insert into CADDEPTOIMPRESSAO (LOJ_CODIGO, DPI_CODIGO, DPI_DESCRICAO, DPI_QTDEBEEP, DPI_IMPPRODINDIVIDUAL, DPI_CODIGO_CONTROLE)
  select 2, DPI_CODIGO, DPI_DESCRICAO, DPI_QTDEBEEP, DPI_IMPPRODINDIVIDUAL, DPI_CODIGO_CONTROLE from CADDEPTOIMPRESSAO where LOJ_CODIGO = 1;
insert into RELIMPRDEPTO (LOJ_CODIGO, DPI_CODIGO, PDV_CODIGO, IMP_CODIGO)
  select 2, DPI_CODIGO, PDV_CODIGO, IMP_CODIGO from RELIMPRDEPTO where LOJ_CODIGO = 1;
)"};
  }
};

// The tickets print on store 2's printers and mark the rows the loading read, in store 1, so that
// the next request prints nothing again; the same for a pre-sale, loaded whole at every request.
TEST_F(RodaProducaoLojaDois, ItemsAreMarkedInTheStoreTheLoadingRead) {
  ASSERT_TRUE(Imprimir()) << janela.Memo().join('\n').toStdString();
  EXPECT_TRUE(Impresso("cozinha").contains("PICANHA NA CHAPA"));
  EXPECT_EQ(Marcados(), "1,2,3,4,5,6,7,8,9,10");
  Apagar({"cozinha", "bar", "expedicao"});
  ASSERT_TRUE(Imprimir());
  EXPECT_FALSE(Existe("cozinha"));
  EXPECT_FALSE(Existe("bar"));

  const QByteArray marcados = QString(kPreVendaImpressos).arg(2001).toLatin1();
  ASSERT_TRUE(TImprLancto({}).Executar("1", "2024/03/05", "2001", "1", false, false).Impressa());
  EXPECT_EQ(Marcados(marcados.constData()), "1,2,3,4,5,6");
  Apagar({"cozinha", "bar", "expedicao"});
  ASSERT_TRUE(TImprLancto({}).Executar("1", "2024/03/05", "2001", "2", false, false).Impressa());
  EXPECT_FALSE(Existe("cozinha"));
  EXPECT_FALSE(Existe("bar"));
}

}  // namespace
