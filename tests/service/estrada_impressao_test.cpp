// Print requests dropped into the request folder of the running print thread, through the
// program's own print road to the printers' ports and back to the folder.
#include "service/estrada_impressao.h"

#include <QDir>
#include <QElapsedTimer>
#include <QThread>

#include "data/md.h"
#include "platform/caminhos.h"
#include "service/thread_impressao.h"
#include "support/conferencia_teste.h"
#include "support/md_global_teste.h"

namespace {

using conferencia_teste::ConferenciaTeste;

const QString kPasta = QStringLiteral("C:\\quorinwin\\Arquivos\\");

// The request folder with the print thread running on the program's print road.
class RoteiroEmExecucao {
 public:
  // Members are built in declaration order (janela_, estrada_, requisicoes_, thread_) and
  // destroyed in reverse, so thread_ goes first, before the estrada_ and folder path it was given.
  RoteiroEmExecucao(TMD& md, const JanelaGravada& janela)
      : janela_(janela), requisicoes_(CaminhoLocal(kPasta)) {
    // The folder is created before the thread starts, so it already exists when the thread first
    // looks into it.
    QDir().mkpath(requisicoes_);
    // The thread is given kPasta as written, while the test writes and lists files through
    // CaminhoLocal's form of the same path.
    thread_ = std::make_unique<TThreadImpressao>(kPasta, md, estrada_);
    thread_->Start();
  }

  // Drops a request and waits (up to 30 s) until its trace list was saved, the last step of its handling.
  void Soltar(const QString& nome, const QByteArray& conteudo) {
    // The request appears in the folder whole, in one write, before the wait begins.
    GravarArquivo(requisicoes_ + nome, conteudo);
    QElapsedTimer relogio;
    relogio.start();
    while (!Rastreado(nome) && relogio.elapsed() < 30000) QThread::msleep(20);
  }
  // True once any saved trace pair has the request's file name as its first member; several traces
  // with the same name still give true.
  bool Rastreado(const QString& nome) const {
    for (const auto& rastro : janela_.Rastros())
      if (rastro.first == nome) return true;
    return false;
  }
  // Lists only files, sorted by name, so expected lists must be in that order: "CARTAO101.err"
  // before "MESA10.err".
  QStringList Arquivos() const { return QDir(requisicoes_).entryList(QDir::Files, QDir::Name); }

 private:
  // A reference: the JanelaGravada must outlive this object, which the fixtures ensure by
  // resetting roteiro in TearDown first.
  const JanelaGravada& janela_;
  EstradaImpressao estrada_;
  QString requisicoes_;
  std::unique_ptr<TThreadImpressao> thread_;
};


// Loads the table and card sale scripts, then runs the print thread over the folder for each test.
class PedidosDaPasta : public ConferenciaTeste {
 protected:
  QStringList ScriptsDaVenda() const override {
    return {conferencia_teste::kVendaMesa, conferencia_teste::kVendaCartao};
  }

  void SetUp() override {
    ConferenciaTeste::SetUp();
    // Built after the base SetUp, because it needs md to exist.
    roteiro = std::make_unique<RoteiroEmExecucao>(*md, janela);
  }
  void TearDown() override {
    // The thread is stopped before the base TearDown releases md and the window it uses.
    roteiro.reset();
    ConferenciaTeste::TearDown();
  }
  void Soltar(const QString& nome, const QByteArray& conteudo) { roteiro->Soltar(nome, conteudo); }
  bool Rastreado(const QString& nome) const { return roteiro->Rastreado(nome); }
  QStringList Arquivos() const { return roteiro->Arquivos(); }

  std::unique_ptr<RoteiroEmExecucao> roteiro;
};

// Table 12's pre-bill: the request is deleted, terminal 1's printer gets the pre-bill with its
// items and total, and the screen shows nothing.
TEST_F(PedidosDaPasta, ATablePreBillRequestPrintsOnTheTerminalsReportPrinterAndIsDeleted) {
  Soltar("MESA12.PRN", "3|2024/03/05|10|7|3|2|");
  EXPECT_TRUE(Arquivos().isEmpty());
  const QString impresso = DeAnsi(Impresso(1));
  EXPECT_TRUE(impresso.contains("PKT: 07")) << impresso.toStdString();
  EXPECT_TRUE(impresso.contains("TOTAL A PAGAR"));
  EXPECT_TRUE(impresso.contains("PICANHA NA CHAPA"));
  EXPECT_TRUE(Rastreado("MESA12.PRN"));
  EXPECT_TRUE(janela.Memo().isEmpty());
}

// Besides printing, exactly one VENDARELEMISSAO row must be recorded for the card's pre-bill.
TEST_F(PedidosDaPasta, ACardPreBillRequestPrintsAndRecordsItsEmission) {
  Soltar("CARTAO101.PRN", "4|2024/03/05|101|1|0|");
  EXPECT_TRUE(Arquivos().isEmpty());
  const QString impresso = DeAnsi(Impresso(1));
  EXPECT_TRUE(impresso.contains("CONFERENCIA")) << impresso.toStdString();
  EXPECT_TRUE(impresso.contains("SEM VALOR FISCAL"));
  EXPECT_EQ(ContarNoOutro("select count(*) from VENDARELEMISSAO"), 1);
}

// The request is not deleted but renamed to .err, nothing reaches the printer, and the screen
// shows at least one message.
TEST_F(PedidosDaPasta, APreBillThatCannotPrintIsKeptAsErr) {
  Soltar("MESA99.PRN", "3|2024/03/05|99|7|3|2|");
  EXPECT_EQ(Arquivos(), QStringList{"MESA99.err"});
  EXPECT_EQ(Impresso(1), QByteArray());
  EXPECT_FALSE(janela.Memo().isEmpty());
}

// A pre-bill whose printer port never opens: each of the four tries writes its EP999 lines, on
// screen and in the main log, nothing else is written, nothing is printed, and the request is kept
// as .err for another try.
TEST_F(PedidosDaPasta, APreBillWhosePortNeverOpensIsKeptAsErrWithItsEP999Lines) {
  const QString porta = QStringLiteral("C:\\semPasta\\t48.txt");
  // The port points into a folder that does not exist, so every open fails with "No such file or
  // directory".
  ExecutarNoOutro("update RELIMPRPDV set IMP_PORTA = '" + porta + "' where PDV_CODIGO = 1");
  const QString tela = QString::fromUtf8("Problema na impressão da produção. [EP999] Erro ao abrir impressão da porta: ") +
                       porta + ". Erro: No such file or directory.";
  const QString log = QString::fromUtf8("AbrirImpressao - Erro ao abrir a impressão da porta: ") + porta +
                      " Error = No such file or directory\r\n";
  const std::pair<const char*, QByteArray> casos[] = {{"MESA10.PRN", "3|2024/03/05|10|7|3|2|"},
                                                      {"CARTAO101.PRN", "4|2024/03/05|101|1|0|"}};
  int tentativas = 0;
  for (const auto& [nome, conteudo] : casos) {
    SCOPED_TRACE(nome);
    Soltar(nome, conteudo);
    // Each request makes four tries, so the totals add up: 4 after MESA10.PRN and 8 after
    // CARTAO101.PRN. The memo must hold exactly that many copies of tela and nothing else.
    tentativas += 4;
    EXPECT_EQ(janela.Memo(), QStringList(QList<QString>(tentativas, tela)));
    EXPECT_EQ(MainLog().count(log), tentativas);
  }
  EXPECT_EQ(Arquivos(), (QStringList{"CARTAO101.err", "MESA10.err"}));
  // Only EP999 lines are allowed; no EP010 or EP011 entries, no print output, and no emission row.
  EXPECT_FALSE(MainLog().contains("EP010"));
  EXPECT_FALSE(MainLog().contains("EP011"));
  EXPECT_EQ(Impresso(1), QByteArray());
  EXPECT_EQ(ContarNoOutro("select count(*) from VENDARELEMISSAO"), 0);
}

// The demo installation's sales from the request folder: production-screen rows, tickets on the
// department printers' ports (files of the installation's C:\QuorinWin\Impressoras\), items marked
// printed, the request deleted and its trace list saved.
class RoteiroDemo : public MDGlobalTeste {
 protected:
  QStringList ScriptsExtras() const override { return {banco_teste::DadosDemo()}; }
  void SetUp() override {
    // The printer folder receives the port files, and the INI sets the terminal number to 1.
    QDir().mkpath(raiz.Raiz() + "/c/QuorinWin/Impressoras");
    GravarArquivo(raiz.Raiz() + "/c/QuorinWin/PDVQuorin/PDVQuorin.INI", "[Configuracoes]\r\nNumPDV=1\r\n");
    MDGlobalTeste::SetUp();
    // Installed here and cleared in TearDown after roteiro is gone, so no later test keeps it.
    DefinirEsperaImpressao(&conferencia_teste::SemEspera);
    // The store code is set before the memory tables and configuration are loaded.
    md->iLOJ_CODIGO = 1;
    md->CriarTabelasMemoria();
    md->CarregarConfiguracoes();
    roteiro = std::make_unique<RoteiroEmExecucao>(*md, janela);
  }
  void TearDown() override {
    roteiro.reset();
    DefinirEsperaImpressao(nullptr);
    MDGlobalTeste::TearDown();
  }
  void Soltar(const QString& nome, const QByteArray& conteudo) { roteiro->Soltar(nome, conteudo); }
  bool Rastreado(const QString& nome) const { return roteiro->Rastreado(nome); }
  QStringList Arquivos() const { return roteiro->Arquivos(); }
  // Reads what the named printer's port file holds so far.
  QByteArray Porta(const QString& impressora) const {
    return LerArquivo(CaminhoLocal("C:\\QuorinWin\\Impressoras\\" + impressora + ".txt"));
  }

  // Declared first, so it is destroyed last, after the thread, window and dialogs.
  PastaDeTeste raiz;
  JanelaGravada janela;
  DialogosGravados dialogos;
  std::unique_ptr<RoteiroEmExecucao> roteiro;
};

TEST_F(RoteiroDemo, EachKindOfRequestTravelsTheWholeRoad) {
  struct Caso {
    const char* nome;
    QByteArray conteudo;
    QString naoImpressos;  // the sale's or pre-sale's items still unprinted afterwards
  };
  const Caso casos[] = {
      {"MESA.PRN", "2|2024/03/05|1001|1,2,3,4,5,6,7,8,9,10|N|N|",
       "select count(*) from VENDAITEM where VEN_CONTROLE = 1001 and VIT_IMPR = 'N' and VIT_CANCELADO = 'N' and "
       "coalesce(VIT_ESPERAPROD, 'N') in ('', 'N')"},
      {"CARTAO.PRN", "6|2024/03/05|1002|1,2,3,4,5,6,7|N|S|",
       "select count(*) from VENDAITEM where VEN_CONTROLE = 1002 and VIT_IMPR = 'N' and VIT_CANCELADO = 'N' and "
       "coalesce(VIT_ESPERAPROD, 'N') in ('', 'N')"},
      {"BALCAO.PRN", "1|2024/03/05|1003|1,2,3,4,5,6|N|S|",
       "select count(*) from VENDAITEM where VEN_CONTROLE = 1003 and VIT_IMPR = 'N' and VIT_CANCELADO = 'N' and "
       "coalesce(VIT_ESPERAPROD, 'N') in ('', 'N')"},
      {"PREVENDA.PRN", "1|2024/03/05|2001|1,2,3,4,5,6|N|N|",
       "select count(*) from PREVENDAITEM where PRV_CONTROLE = 2001 and PVI_IMPR = 'N'"},
  };
  for (const Caso& c : casos) {
    // The TRP row count before the request; each request must raise it.
    const int filaAntes = ContarNoOutro("select count(*) from TRP");
    // Clears the department ports, so Porta shows only this request's output. The cashier's port
    // is not cleared and keeps growing.
    for (const char* impressora : {"cozinha", "bar", "expedicao"})
      QFile::remove(CaminhoLocal("C:\\QuorinWin\\Impressoras\\" + QString(impressora) + ".txt"));
    Soltar(c.nome, c.conteudo);
    EXPECT_TRUE(Rastreado(c.nome)) << c.nome;
    EXPECT_EQ(Arquivos(), QStringList()) << c.nome << " " << janela.Memo().join("\n").toStdString();
    EXPECT_GT(ContarNoOutro("select count(*) from TRP"), filaAntes) << c.nome;
    // At least one of the kitchen and bar ports must have received bytes.
    EXPECT_FALSE(Porta("cozinha").isEmpty() && Porta("bar").isEmpty()) << c.nome;
    // No item of the sale or pre-sale may remain unprinted once the request is handled.
    EXPECT_EQ(ContarNoOutro(c.naoImpressos), 0) << c.nome;
  }
  // Checked once after all four requests: none of them may have put a message on screen.
  EXPECT_TRUE(janela.Memo().isEmpty()) << janela.Memo().join("\n").toStdString();

  // The table pre-bill and the card pre-bill print on the cashier's report printer.
  Soltar("CONF_MESA.PRN", "3|2024/03/05|1001|7|3|2|");
  // The cashier's port holds the table pre-bill after this request. The card pre-bill's text is
  // then looked for in the same file, which by then holds both pre-bills.
  EXPECT_TRUE(DeAnsi(Porta("caixa")).contains("TOTAL A PAGAR")) << Porta("caixa").constData();
  Soltar("CONF_CARTAO.PRN", "4|2024/03/05|101|1|0|");
  EXPECT_TRUE(DeAnsi(Porta("caixa")).contains("CONFERENCIA"));
  // Both pre-bill requests must have left the folder.
  EXPECT_EQ(Arquivos(), QStringList());
}

}  // namespace
