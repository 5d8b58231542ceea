// Print requests dropped into the request folder of the running print thread, through the
// program's own print road to the printers' ports and back to the folder.
#include "service/impressao/estrada_impressao.h"

#include <QDir>
#include <QElapsedTimer>
#include <QThread>

#include <condition_variable>
#include <mutex>

#include "data/modulo/md.h"
#include "platform/arquivo_porta.h"
#include "platform/caminhos.h"
#include "service/impressao/thread_impressao.h"
#include "service/travamento/thread_travamento.h"
#include "service/travamento_teste.h"
#include "support/conferencia_teste.h"
#include "support/instalacao_demo_teste.h"
#include "support/md_global_teste.h"
#include "support/porta_cheia_teste.h"

namespace {

using conferencia_teste::ConferenciaTeste;

const QString kPasta = QStringLiteral("C:\\quorinwin\\Arquivos\\");

// The request folder with the print thread running on the program's print road; the test's thread
// lets go of the data module's lock meanwhile, which the print thread takes.
class RoteiroEmExecucao {
 public:
  RoteiroEmExecucao(TMD& md, const JanelaGravada& janela)
      : janela_(janela), requisicoes_(CaminhoLocal(kPasta)) {
    QDir().mkpath(requisicoes_);
    thread_ = std::make_unique<TThreadImpressao>(kPasta, md, estrada_);
    thread_->Start();
  }

  // Drops a request and waits (up to 30 s) until its trace list was saved, the last step of its handling.
  void Soltar(const QString& nome, const QByteArray& conteudo) {
    GravarArquivo(requisicoes_ + nome, conteudo);
    EsperarRastro(nome);
  }
  // Waits (up to 30 s) until the trace list of the request was saved.
  void EsperarRastro(const QString& nome) const {
    QElapsedTimer relogio;
    relogio.start();
    while (!Rastreado(nome) && relogio.elapsed() < 30000) QThread::msleep(20);
  }
  bool Rastreado(const QString& nome) const {
    for (const auto& rastro : janela_.Rastros())
      if (rastro.first == nome) return true;
    return false;
  }
  QStringList Arquivos() const { return QDir(requisicoes_).entryList(QDir::Files, QDir::Name); }

 private:
  ForaDaTrava fora_;  // made first, ended last: after the thread
  const JanelaGravada& janela_;
  EstradaImpressao estrada_;
  QString requisicoes_;
  std::unique_ptr<TThreadImpressao> thread_;
};


class PedidosDaPasta : public ConferenciaTeste {
 protected:
  QStringList ScriptsDaVenda() const override {
    return {conferencia_teste::kVendaMesa, conferencia_teste::kVendaCartao};
  }

  void SetUp() override {
    ConferenciaTeste::SetUp();
    roteiro = std::make_unique<RoteiroEmExecucao>(*md, janela);
  }
  void TearDown() override {
    roteiro.reset();
    ConferenciaTeste::TearDown();
  }
  void Soltar(const QString& nome, const QByteArray& conteudo) { roteiro->Soltar(nome, conteudo); }
  bool Rastreado(const QString& nome) const { return roteiro->Rastreado(nome); }
  QStringList Arquivos() const { return roteiro->Arquivos(); }

  std::unique_ptr<RoteiroEmExecucao> roteiro;
};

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

TEST_F(PedidosDaPasta, ACardPreBillRequestPrintsAndRecordsItsEmission) {
  Soltar("CARTAO101.PRN", "4|2024/03/05|101|1|0|");
  EXPECT_TRUE(Arquivos().isEmpty());
  const QString impresso = DeAnsi(Impresso(1));
  EXPECT_TRUE(impresso.contains("CONFERENCIA")) << impresso.toStdString();
  EXPECT_TRUE(impresso.contains("SEM VALOR FISCAL"));
  EXPECT_EQ(ContarNoOutro("select count(*) from VENDARELEMISSAO"), 1);
}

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
    tentativas += 4;
    EXPECT_EQ(janela.Memo(), QStringList(QList<QString>(tentativas, tela)));
    EXPECT_EQ(MainLog().count(log), tentativas);
  }
  EXPECT_EQ(Arquivos(), (QStringList{"CARTAO101.err", "MESA10.err"}));
  EXPECT_FALSE(MainLog().contains("EP010"));
  EXPECT_FALSE(MainLog().contains("EP011"));
  EXPECT_EQ(Impresso(1), QByteArray());
  EXPECT_EQ(ContarNoOutro("select count(*) from VENDARELEMISSAO"), 0);
}

// The demo installation's sales from the request folder: production-screen rows, tickets on the
// department printers' ports (files of the installation's C:\QuorinWin\Impressoras\), items marked
// printed, the request deleted and its trace list saved.
class RoteiroDemo : public InstalacaoDemoTeste {
 protected:
  void SetUp() override {
    InstalacaoDemoTeste::SetUp();
    roteiro = std::make_unique<RoteiroEmExecucao>(*md, janela);
  }
  void TearDown() override {
    roteiro.reset();
    InstalacaoDemoTeste::TearDown();
  }
  void Soltar(const QString& nome, const QByteArray& conteudo) { roteiro->Soltar(nome, conteudo); }
  bool Rastreado(const QString& nome) const { return roteiro->Rastreado(nome); }
  QStringList Arquivos() const { return roteiro->Arquivos(); }
  QByteArray Porta(const QString& impressora) const {
    return LerArquivo(CaminhoLocal("C:\\QuorinWin\\Impressoras\\" + impressora + ".txt"));
  }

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
    const int filaAntes = ContarNoOutro("select count(*) from TRP");
    for (const char* impressora : {"cozinha", "bar", "expedicao"})
      QFile::remove(CaminhoLocal("C:\\QuorinWin\\Impressoras\\" + QString(impressora) + ".txt"));
    Soltar(c.nome, c.conteudo);
    EXPECT_TRUE(Rastreado(c.nome)) << c.nome;
    EXPECT_EQ(Arquivos(), QStringList()) << c.nome << " " << janela.Memo().join("\n").toStdString();
    EXPECT_GT(ContarNoOutro("select count(*) from TRP"), filaAntes) << c.nome;
    EXPECT_FALSE(Porta("cozinha").isEmpty() && Porta("bar").isEmpty()) << c.nome;
    EXPECT_EQ(ContarNoOutro(c.naoImpressos), 0) << c.nome;
  }
  EXPECT_TRUE(janela.Memo().isEmpty()) << janela.Memo().join("\n").toStdString();

  // The table pre-bill and the card pre-bill print on the cashier's report printer.
  Soltar("CONF_MESA.PRN", "3|2024/03/05|1001|7|3|2|");
  EXPECT_TRUE(DeAnsi(Porta("caixa")).contains("TOTAL A PAGAR")) << Porta("caixa").constData();
  Soltar("CONF_CARTAO.PRN", "4|2024/03/05|101|1|0|");
  EXPECT_TRUE(DeAnsi(Porta("caixa")).contains("CONFERENCIA"));
  EXPECT_EQ(Arquivos(), QStringList());
}

// A handheld's request (its first line) dropped into the folder as `nome`; its reply as the lock
// thread wrote it once it came (empty when none came within 15 s).
QByteArray PedidoDoPocket(const QString& pasta, const QString& nome, const QByteArray& linha) {
  const QString retorno = pasta + nome.section(u'.', 0, 0).toUpper() + ".RET";
  GravarArquivo(pasta + nome, linha + "\r\n");
  QElapsedTimer relogio;
  relogio.start();
  while (!QFile::exists(retorno) && relogio.elapsed() < 15000) QThread::msleep(20);
  QThread::msleep(50);  // moved into place whole, but give the writer its close
  const QByteArray resposta = LerArquivo(retorno);
  QFile::remove(retorno);
  return resposta;
}
// A handheld's lock of the table (its number in ten digits) for pocket 5, and its release.
QByteArray Travar(const QString& pasta, const char* mesa) {
  return PedidoDoPocket(pasta, "t.LCK", QByteArray("1 05 ") + mesa + " 1 003");
}
QByteArray Destravar(const QString& pasta, const char* mesa) {
  return PedidoDoPocket(pasta, "t.LCK", QByteArray("2 05 ") + mesa + " 1 003");
}
QByteArray TravamentoAceito(const char* mesa) { return "\xEF\xBB\xBF" + QByteArray("1|05|") + mesa + "|1|003|\r\n"; }
// Pocket 5's remote statement on the table it holds, left uncommitted in the lock's transaction;
// its reply.
QByteArray SQLRemoto(const QString& pasta, const char* mesa, const QString& sql) {
  return PedidoDoPocket(pasta, "r.SQL", (QString("05 ") + mesa + " 0 003 " + Criptografar(sql, kChaveTeste) + "#").toUtf8());
}
QByteArray RespostaSQL(const char* mesa, int resultado) {
  return "\xEF\xBB\xBF" + QByteArray("05|") + mesa + "|" + QByteArray::number(resultado) + "|003|\r\n";
}

// The statement that gives a demo printer (2 bar, 3 cashier) the port text.
QString PortaDaImpressora(int impressora, const QString& porta) {
  return "update RELIMPRPDV set IMP_PORTA = '" + porta + "' where IMP_CODIGO = " + QString::number(impressora);
}
QString PortaDemo(int impressora) {
  return QString("C:\\QuorinWin\\Impressoras\\%1.txt").arg(impressora == 2 ? "bar" : "caixa");
}

// The pauses between a port's tries, held until the test lets them go: while the first is held,
// the print road is still in its port's tries.
class PausasRetidas {
 public:
  static void Pausar(int) {
    std::unique_lock trava(mutex_);
    ++iniciadas_;
    mudou_.notify_all();
    mudou_.wait_for(trava, std::chrono::seconds(60), [] { return soltas_; });
  }
  static void Reter() {
    std::lock_guard trava(mutex_);
    iniciadas_ = 0;
    soltas_ = false;
  }
  static void Soltar() {
    std::lock_guard trava(mutex_);
    soltas_ = true;
    mudou_.notify_all();
  }
  // Waits up to 30 s for the first pause.
  static bool PrimeiraIniciada() {
    std::unique_lock trava(mutex_);
    return mudou_.wait_for(trava, std::chrono::seconds(30), [] { return iniciadas_ > 0; });
  }

 private:
  static inline std::mutex mutex_;
  static inline std::condition_variable mudou_;
  static inline int iniciadas_ = 0;
  static inline bool soltas_ = false;
};

// A pre-bill's printer whose port does not open holds neither the handhelds nor the print road's
// next steps: the lock thread answers a lock request while the port is still between its tries, and
// the road goes on to its last try once the pause ends. (A production ticket tries its port once and
// waits for its next try without pausing: ProducaoAguardando.)
TEST_F(RoteiroDemo, ALockRequestIsAnsweredWhileAPrintersPortIsBetweenItsTries) {
  struct Caso {
    const char* nome;
    QByteArray conteudo;
    int impressora;  // CADIMPRESSORA whose port does not open: 2 bar, 3 cashier
    const char* mesa;  // the table the handheld locks meanwhile
  };
  const Caso casos[] = {
      {"CONF_MESA.PRN", "3|2024/03/05|1001|7|3|2|", 3, "0000000011"},
      {"CONF_CARTAO.PRN", "4|2024/03/05|101|1|0|", 3, "0000000015"},
  };
  const QString pasta = CaminhoLocal(kPasta);
  TThreadTravamento travamentos(kPasta, *md, kChaveTeste);
  travamentos.Start();
  DefinirEsperaImpressao(&PausasRetidas::Pausar);
  for (const Caso& c : casos) {
    const QString porta = QString("C:\\QuorinWin\\SemImpressora\\%1.txt").arg(c.nome);
    ExecutarNoOutro(PortaDaImpressora(c.impressora, porta));
    PausasRetidas::Reter();
    GravarArquivo(pasta + c.nome, c.conteudo);
    ASSERT_TRUE(PausasRetidas::PrimeiraIniciada()) << c.nome << ": the port was not tried";

    const QByteArray resposta = Travar(pasta, c.mesa);
    PausasRetidas::Soltar();
    EXPECT_EQ(resposta, TravamentoAceito(c.mesa)) << c.nome << ": the lock request waited for the printer";

    roteiro->EsperarRastro(c.nome);
    EXPECT_TRUE(Rastreado(c.nome)) << c.nome;
    EXPECT_EQ(MainLog().count("AbrirImpressao - Erro ao abrir a impressão da porta: " + porta), 4) << c.nome;
    ExecutarNoOutro(PortaDaImpressora(c.impressora, PortaDemo(c.impressora)));
  }
}

// A printer that takes no bytes holds neither the handhelds nor the print road: the lock thread
// answers a lock request while a document waits in its write, and the document is printed whole
// once the printer reads.
TEST_F(RoteiroDemo, ALockRequestIsAnsweredWhileADocumentWaitsForItsPrinterToTakeBytes) {
  struct Caso {
    const char* nome;
    QByteArray conteudo;
    int impressora;      // CADIMPRESSORA whose port takes nothing: 2 bar, 3 cashier
    const char* mesa;    // the table the handheld locks meanwhile
    const char* texto;   // a text of the document
  };
  const Caso casos[] = {
      {"MESA.PRN", "2|2024/03/05|1001|1,2,3,4,5,6,7,8,9,10|N|N|", 2, "0000000010", "CAIPIRINHA"},
      {"CONF_MESA.PRN", "3|2024/03/05|1001|7|3|2|", 3, "0000000011", "TOTAL A PAGAR"},
  };
  // Long enough that only a hang reaches it: the document waits for the test, not for the limit.
  DefinirLimiteSemProgressoPorta(std::chrono::minutes(2));
  const QString pasta = CaminhoLocal(kPasta);
  TThreadTravamento travamentos(kPasta, *md, kChaveTeste);
  travamentos.Start();
  for (const Caso& c : casos) {
    const QString caminho = raiz.Raiz() + "/" + c.nome + ".fila";
    PortaCheia porta(caminho);
    ASSERT_TRUE(porta.Pronta());
    ExecutarNoOutro(PortaDaImpressora(c.impressora, caminho));
    GravarArquivo(pasta + c.nome, c.conteudo);
    ASSERT_TRUE(porta.Aberta()) << c.nome << ": the port was not opened";

    EXPECT_EQ(Travar(pasta, c.mesa), TravamentoAceito(c.mesa)) << c.nome << ": the lock request waited for the printer";

    const QString impresso = DeAnsi(porta.LerAteFechar());
    EXPECT_TRUE(impresso.contains(c.texto)) << c.nome << ": " << impresso.toStdString();
    roteiro->EsperarRastro(c.nome);
    EXPECT_TRUE(Rastreado(c.nome)) << c.nome;
    ExecutarNoOutro(PortaDaImpressora(c.impressora, PortaDemo(c.impressora)));
  }
  EXPECT_TRUE(janela.Memo().isEmpty()) << janela.Memo().join("\n").toStdString();
  DefinirLimiteSemProgressoPorta(std::chrono::milliseconds(0));
}

// The bar's items of table 12's sale 1001 (2 CAIPIRINHA DE LIMAO, 1 CHOPP 300ML): a request for
// them, and a handheld's statement that changes their rows.
const QByteArray kPedidoBar = "2|2024/03/05|1001|3,5|N|N|";
const QString kMudaItensBar =
    "update VENDAITEM set VIT_QTDE = VIT_QTDE where LOJ_CODIGO = 1 and VEN_CONTROLE = 1001 and VIT_NUMLANCTO in (3,5)";
const char kMesaDoze[] = "0000000012";

class ItensDoPocket : public RoteiroDemo {
 protected:
  void SetUp() override {
    RoteiroDemo::SetUp();
    pasta = CaminhoLocal(kPasta);
    travamentos = std::make_unique<TThreadTravamento>(kPasta, *md, kChaveTeste);
    travamentos->Start();
  }
  void TearDown() override {
    travamentos.reset();
    RoteiroDemo::TearDown();
  }
  // The bar items of sale 1001 marked printed, as another program sees them.
  int MarcadosDoBar() {
    return ContarNoOutro("select count(*) from VENDAITEM where VEN_CONTROLE = 1001 and VIT_NUMLANCTO in (3,5) and "
                         "VIT_IMPR = 'S'");
  }
  // What the bar's printer printed for the request dropped as `nome`.
  QString BarImprimiu(const char* nome) {
    QFile::remove(CaminhoLocal("C:\\QuorinWin\\Impressoras\\bar.txt"));
    Soltar(nome, kPedidoBar);
    return DeAnsi(Porta("bar"));
  }

  QString pasta;
  std::unique_ptr<TThreadTravamento> travamentos;
};

// A handheld's uncommitted change of the items' rows, made before the request: the claim of their
// marks meets them at once and the bar's department waits (nothing printed or marked, the request
// kept under its own name for its next try, not as .err). Once the handheld lets go of the table the
// next try prints the items once and the request leaves the folder; a later request prints nothing
// again.
TEST_F(ItensDoPocket, AnUncommittedChangeOfTheItemsDelaysTheirDepartmentUntilTheHandheldLetsGo) {
  ASSERT_EQ(Travar(pasta, kMesaDoze), TravamentoAceito(kMesaDoze));
  ASSERT_EQ(SQLRemoto(pasta, kMesaDoze, kMudaItensBar), RespostaSQL(kMesaDoze, 1));

  EXPECT_EQ(BarImprimiu("MESA.PRN"), "");
  EXPECT_EQ(Arquivos(), QStringList{"MESA.PRN"});
  EXPECT_EQ(MarcadosDoBar(), 0);
  const QString aguarda = QString::fromUtf8(
      "TThreadImpressao - Arquivo: MESA.PRN aguarda BAR (itens em uso por outra transação); será tentado de novo "
      "sozinho, a cada 5 a 60 segundos, por até 6 horas, e só imprimirá o que falta.");
  EXPECT_TRUE(MainLog().contains(aguarda)) << MainLog().toStdString();

  EXPECT_FALSE(Destravar(pasta, kMesaDoze).isEmpty());
  // Its next try comes after a pause of 5 s: a limit only a hang reaches.
  QElapsedTimer relogio;
  relogio.start();
  while (!Arquivos().isEmpty() && relogio.elapsed() < 90000) QThread::msleep(50);
  EXPECT_EQ(Arquivos(), QStringList());
  const QString impresso = DeAnsi(Porta("bar"));
  EXPECT_EQ(impresso.count("CAIPIRINHA DE LIMAO"), 1) << impresso.toStdString();
  EXPECT_EQ(impresso.count("CHOPP 300ML"), 1) << impresso.toStdString();
  EXPECT_EQ(MarcadosDoBar(), 2);

  EXPECT_EQ(BarImprimiu("MESA3.PRN"), "");
  EXPECT_EQ(Arquivos(), QStringList());
}

// The issue's case: the handheld's statement on the items comes while the bar's ticket waits for
// its printer to take bytes. The marks were claimed before the port opened, so the statement
// meets claimed rows and is refused (reply 3); the ticket prints once, its marks are committed,
// and the next request of the table prints nothing again.
TEST_F(ItensDoPocket, AStatementOnTheItemsWhileTheirTicketWaitsForThePrinterIsRefused) {
  DefinirLimiteSemProgressoPorta(std::chrono::minutes(2));  // only a hang reaches it
  {
    const QString caminho = raiz.Raiz() + "/bar.fila";
    PortaCheia porta(caminho);
    ASSERT_TRUE(porta.Pronta());
    ExecutarNoOutro(PortaDaImpressora(2, caminho));
    GravarArquivo(pasta + "MESA.PRN", kPedidoBar);
    ASSERT_TRUE(porta.Aberta()) << "the port was not opened";

    EXPECT_EQ(Travar(pasta, kMesaDoze), TravamentoAceito(kMesaDoze));
    EXPECT_EQ(SQLRemoto(pasta, kMesaDoze, kMudaItensBar), RespostaSQL(kMesaDoze, 3));

    const QString impresso = DeAnsi(porta.LerAteFechar());
    EXPECT_EQ(impresso.count("CAIPIRINHA DE LIMAO"), 1) << impresso.toStdString();
    roteiro->EsperarRastro("MESA.PRN");
    EXPECT_TRUE(Rastreado("MESA.PRN"));
    EXPECT_EQ(Arquivos(), QStringList());
    EXPECT_EQ(MarcadosDoBar(), 2);
    EXPECT_FALSE(Destravar(pasta, kMesaDoze).isEmpty());
    ExecutarNoOutro(PortaDaImpressora(2, PortaDemo(2)));
  }
  EXPECT_EQ(BarImprimiu("MESA2.PRN"), "");
  EXPECT_EQ(Arquivos(), QStringList());
  EXPECT_TRUE(janela.Memo().isEmpty()) << janela.Memo().join("\n").toStdString();
  DefinirLimiteSemProgressoPorta(std::chrono::milliseconds(0));
}

// A pre-sale whose random control is null, and a counter sale without its counter row, print the
// pre-sale's control (or nothing) in the kitchen ticket's identification, never a 0.
TEST_F(RoteiroDemo, ANullRandomControlPrintsThePreSalesControl) {
  struct Caso {
    const char* nome;
    QString mudanca;
    QByteArray pedido;
    QString esperado;
    QString nunca;
  };
  const Caso casos[] = {
      {"PREVENDA.PRN", "update PREVENDA set PRV_CTRLALEAT = null where PRV_CONTROLE = 2001",
       "1|2024/03/05|2001|1,2|N|N|", "PRE-VENDA: 2001", "PRE-VENDA: 0"},
      {"BALCAO.PRN", "delete from VENDABALCAO where VEN_CONTROLE = 1003", "1|2024/03/05|1003|1,2|N|S|", "BALCAO: ",
       "BALCAO: 0"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    ExecutarNoOutro(c.mudanca);
    for (const char* impressora : {"cozinha", "bar", "expedicao"})
      QFile::remove(CaminhoLocal("C:\\QuorinWin\\Impressoras\\" + QString(impressora) + ".txt"));
    Soltar(c.nome, c.pedido);
    EXPECT_EQ(Arquivos(), QStringList());
    const QString impresso = DeAnsi(Porta("cozinha") + Porta("bar") + Porta("expedicao"));
    EXPECT_TRUE(impresso.contains(c.esperado)) << impresso.toStdString();
    EXPECT_FALSE(impresso.contains(c.nunca)) << impresso.toStdString();
  }
}

}  // namespace
