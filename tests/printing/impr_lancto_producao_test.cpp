// The print road from a request's values to the production tickets: the demo's table sale loaded,
// queued for the production screens, distributed to the kitchen, the bar and the dispatch copy,
// printed on file ports and marked printed; a dead printer keeps its items for another try.
#include <QFile>
#include <QRegularExpression>

#include "data/tabelas_impressao.h"
#include "printing/impr_lancto.h"
#include "printing/saida_impressora.h"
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
    md->iLOJ_CODIGO = 1;
    md->iPDV_CODIGO = 1;
    md->CarregarConfiguracoes();
    md->CriarTabelasMemoria();
    DefinirEsperaImpressao([](int) {});
    for (const auto& [impressora, nome] : {std::pair{1, "cozinha"}, {2, "bar"}, {4, "expedicao"}}) {
      Porta(impressora, pasta.Caminho(QString(nome) + ".txt"));
    }
  }
  void TearDown() override {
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
  QString Marcados() {
    outroTransacao = std::make_unique<FbTransacao>(outro);
    TConsulta q(outro, *outroTransacao,
                "select list(VIT_NUMLANCTO, ',') from (select VIT_NUMLANCTO from VENDAITEM where VEN_CONTROLE = 1001 "
                "and VIT_IMPR = 'S' order by VIT_NUMLANCTO)");
    q.Open();
    const QString lista = q.FieldByName(q.NomesCampos().front()).AsString();
    outroTransacao->Confirmar();
    return lista;
  }
  bool Imprimir() {
    return TImprLancto({}).Executar("2", "2024/03/05", "1001", "1,2,3,4,5,6,7,8,9,10", false, false);
  }

  PastaDeTeste pasta;
  JanelaGravada janela;
};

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

TEST_F(RodaProducao, DeadPrinterKeepsItsItemsUnprintedWhileTheOthersPrint) {
  Porta(2, "/nonexistent/quorin/bar.txt");
  EXPECT_FALSE(Imprimir());
  EXPECT_TRUE(Impresso("cozinha").contains("PICANHA NA CHAPA"));
  // The bar's items (3 and the cancelled 5) stay unprinted; the others are marked.
  EXPECT_EQ(Marcados(), "1,2,4,6,7,8,9,10");
  EXPECT_TRUE(MainLog().contains("EP008 ImprimirDepto - Erro: ")) << MainLog().toStdString();
  // Another try prints only what is left.
  Porta(2, pasta.Caminho("bar.txt"));
  QFile::remove(pasta.Caminho("cozinha.txt"));
  ASSERT_TRUE(Imprimir());
  EXPECT_TRUE(Impresso("bar").contains("CAIPIRINHA"));
  EXPECT_EQ(Impresso("cozinha"), "");
  EXPECT_EQ(Marcados(), "1,2,3,4,5,6,7,8,9,10");
}

// The dispatch prints its copy of the kitchen's items, but the kitchen never printed them: they stay
// unprinted, and the next try gives them to the kitchen.
TEST_F(RodaProducao, DeadKitchenPrinterKeepsItsItemsThoughTheDispatchCopyPrinted) {
  Porta(1, "/nonexistent/quorin/cozinha.txt");
  EXPECT_FALSE(Imprimir());
  EXPECT_TRUE(Impresso("expedicao").contains("PICANHA NA CHAPA"));
  EXPECT_TRUE(Impresso("bar").contains("CAIPIRINHA"));
  EXPECT_EQ(Marcados(), "3,4,5");  // the bar's items and the one without a department
  Porta(1, pasta.Caminho("cozinha.txt"));
  ASSERT_TRUE(Imprimir());
  EXPECT_TRUE(Impresso("cozinha").contains("PICANHA NA CHAPA"));
  EXPECT_FALSE(Impresso("cozinha").contains("CAIPIRINHA"));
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
                                             caso.venda);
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

}  // namespace
