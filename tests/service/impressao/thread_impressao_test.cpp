#include "service/impressao/thread_impressao.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "data/funcoes/funcoes_log.h"
#include "data/modulo/md.h"
#include "platform/caminhos.h"
#include "platform/win1252.h"
#include "service/impressao/operacoes_impressao.h"
#include "service/requisicoes_vazias.h"
#include "support/arquivos_teste.h"
#include "support/cano_teste.h"
#include "support/dialogos_gravados.h"
#include "support/janela_gravada.h"
#include "support/limite_teste.h"
#include "support/sem_acesso_teste.h"

namespace {

const QString kPastaArquivos = QStringLiteral("C:\\quorinwin\\Arquivos\\");

// The print road as the intake sees it: every call written down as one text, the answer given by
// the test, and whether the data-module lock was held during the call.
class OperacoesGravadas final : public OperacoesImpressao {
 public:
  explicit OperacoesGravadas(TMD& md) : md_(md) {}

  ResultadoProducao ImprLancto(const QString& Tipo, const QString& Data, const QString& Controle,
                               const QString& Itens, bool Reimpressao, bool Venda) override {
    const bool impresso = Registrar(QStringLiteral("ImprLancto %1|%2|%3|%4|%5|%6")
                                        .arg(Tipo, Data, Controle, Itens, Reimpressao ? "S" : "N", Venda ? "S" : "N"),
                                    Controle);
    std::lock_guard trava(mutex_);
    if (!Respostas.empty()) {
      const ResultadoProducao resposta = Respostas.front();
      if (Respostas.size() > 1) Respostas.pop_front();  // the last one stays
      return resposta;
    }
    return impresso ? ResultadoProducao{} : ResultadoProducao::Recusada();
  }
  bool ImprimirConferenciaMesa(const QString& Data, int VEN_CONTROLE, qint16 Pocket, qint16 Garcom,
                               qint16 Pessoas) override {
    return Registrar(
        QStringLiteral("Mesa %1|%2|%3|%4|%5").arg(Data).arg(VEN_CONTROLE).arg(Pocket).arg(Garcom).arg(Pessoas),
        QString::number(VEN_CONTROLE));
  }
  bool ImprimirConferenciaCartao(const QString& Data, const QString& Cartao, qint16 PDV, qint16 NaoUsado) override {
    return Registrar(QStringLiteral("Cartao %1|%2|%3|%4").arg(Data, Cartao).arg(PDV).arg(NaoUsado), Cartao);
  }

  QStringList Chamadas() const {
    std::lock_guard trava(mutex_);
    return chamadas_;
  }

  bool Retorno = true;
  // The answers of the production requests in turn, the last one for every later call (when
  // empty: printed, or refused when Retorno is false).
  std::deque<ResultadoProducao> Respostas;
  bool TravaSempreTomada = true;
  QString Excecao;  // when given, every call ends with an exception of this text after it is written down

 private:
  bool Registrar(const QString& chamada, const QString& controle) {
    // The lock is taken on this thread: another thread cannot take it now.
    const bool livre = std::async(std::launch::async, [this] {
                         if (!md_.Trava().try_lock()) return false;
                         md_.Trava().unlock();
                         return true;
                       }).get();
    if (livre) TravaSempreTomada = false;
    GravaLogAux("linha do pedido " + controle);
    std::lock_guard trava(mutex_);
    chamadas_ << chamada;
    if (!Excecao.isEmpty()) throw std::runtime_error(Excecao.toStdString());
    return Retorno;
  }

  TMD& md_;
  mutable std::mutex mutex_;
  QStringList chamadas_;
};

// Clocks of the intake's waits, with the number of times they were read.
std::atomic<int> leiturasRelogio{0};
// Moves on one second at every reading, from noon: the 15-second waits pass in a few pauses.
QDateTime RelogioRapido() { return QDateTime(QDate(2024, 3, 5), QTime(12, 0)).addSecs(leiturasRelogio++); }
// The system clock, counted: a test can tell that the intake has begun to wait.
QDateTime RelogioContado() {
  ++leiturasRelogio;
  return QDateTime::currentDateTime();
}

class ThreadImpressao : public ::testing::Test {
 protected:
  void SetUp() override {
    DefinirPastaLog(pasta.Caminho("Log/"));
    requisicoes = CaminhoLocal(kPastaArquivos);
    QDir().mkpath(requisicoes);
  }
  void TearDown() override {
    thread.reset();
    DefinirRelogioEspera(nullptr);
    DefinirPastaLog(QString());
  }
  void Relogio(RelogioEspera relogio) {
    leiturasRelogio = 0;
    DefinirRelogioEspera(relogio);
  }
  // Waits until the intake, on the counted clock, has read the start of its wait and looked once.
  static void EsperarOlhada() {
    QElapsedTimer relogio;
    relogio.start();
    while (leiturasRelogio < 2 && relogio.elapsed() < kLimiteTravamentoMs) QThread::msleep(10);
    EXPECT_GE(leiturasRelogio, 2);
  }

  TThreadImpressao& Thread() {
    if (!thread) thread = std::make_unique<TThreadImpressao>(kPastaArquivos, md, operacoes);
    return *thread;
  }
  void Soltar(const QString& nome, const QByteArray& conteudo) { GravarArquivo(requisicoes + nome, conteudo); }
  QStringList Arquivos() const { return QDir(requisicoes).entryList(QDir::Files, QDir::Name); }
  QStringList MainLog() const {
    QStringList linhas;
    for (const QString& linha : DeAnsi(LerArquivo(pasta.Caminho("Log/GerenciadorQuorinMobile.LOG"))).split("\r\n"))
      if (!linha.isEmpty()) linhas << linha.mid(20);  // "dd/mm/yyyy hh:nn:ss "
    return linhas;
  }
  // The trace lines saved for a request, without their time stamps.
  QStringList Rastro(const QString& nome) const {
    for (const auto& [arquivo, linhas] : janela.Rastros())
      if (arquivo == nome) return linhas;
    return {"(none saved)"};
  }

  PastaDeTeste pasta;
  QString requisicoes;
  TMD md;
  JanelaGravada janela;
  DialogosGravados dialogos;
  OperacoesGravadas operacoes{md};
  std::unique_ptr<TThreadImpressao> thread;
};

struct CasoPedido {
  const char* nome;
  QByteArray conteudo;
  bool retorno;
  QString chamada;  // empty: none
  bool apagado;     // else kept as .err
};

void PrintTo(const CasoPedido& caso, std::ostream* os) { *os << caso.nome; }

class Pedidos : public ThreadImpressao, public ::testing::WithParamInterface<CasoPedido> {};

TEST_P(Pedidos, AreDispatchedByTypeAndLeaveTheFolderByTheirOutcome) {
  const CasoPedido& c = GetParam();
  Soltar("A.PRN", c.conteudo);
  operacoes.Retorno = c.retorno;
  Thread().Passada();
  EXPECT_EQ(operacoes.Chamadas(), c.chamada.isEmpty() ? QStringList() : QStringList{c.chamada});
  EXPECT_TRUE(operacoes.TravaSempreTomada);
  EXPECT_EQ(Arquivos(), c.apagado ? QStringList() : QStringList{"A.err"});
  if (!c.apagado) {
    EXPECT_EQ(LerArquivo(requisicoes + "A.err"), c.conteudo);
  }
  EXPECT_TRUE(MainLog().contains("Arquivo = A.PRN"));
}

INSTANTIATE_TEST_SUITE_P(
    Intake, Pedidos,
    ::testing::Values(
        CasoPedido{"mesa_com_barra_final", "3|2024/03/05|12|7|3|4|", true, "Mesa 2024/03/05|12|7|3|4", true},
        CasoPedido{"mesa_sem_barra_final", "3|2024/03/05|12|7|3|4\r\n", true, "Mesa 2024/03/05|12|7|3|4", true},
        CasoPedido{"mesa_que_falhou", "3|2024/03/05|12|7|3|4|", false, "Mesa 2024/03/05|12|7|3|4", false},
        CasoPedido{"mesa_fora_de_16_bits", "3|2024/03/05|12|70000|-5|x|", true, "Mesa 2024/03/05|12|0|-5|0", true},
        CasoPedido{"cartao", "4|2024/03/05|30|5|9|", true, "Cartao 2024/03/05|30|5|9", true},
        CasoPedido{"cartao_que_falhou", "4|2024/03/05|30|5|9|", false, "Cartao 2024/03/05|30|5|9", false},
        CasoPedido{"controle_invalido", "1|2024/03/05|abc|5,6,|N|S|", false, "ImprLancto 1|2024/03/05|0|5,6|N|S", false},
        CasoPedido{"sem_lista_de_itens", "1|2024/03/05|12", true, "ImprLancto 1|2024/03/05|12||N|N", true},
        CasoPedido{"mesa_reimpressao", "2|2024/03/05|12|5|Sim|N|", true, "ImprLancto 2|2024/03/05|12|5|S|N", true},
        CasoPedido{"cartao_producao_so_uma_virgula", "6|2024/03/05| 30|5,6,,|n|S", true,
                   "ImprLancto 6|2024/03/05|30|5,6,|N|S", true},
        CasoPedido{"marca_de_ordem_utf8", "\xEF\xBB\xBF" "1|2024/03/05|12|5|N|S|", true,
                   "ImprLancto 1|2024/03/05|12|5|N|S", true},
        CasoPedido{"tipo_5", "5|2024/03/05|12|5|N|S|", true, "", true},
        CasoPedido{"tipo_com_branco", " 3|2024/03/05|12|7|3|4|", true, "", true},
        CasoPedido{"tipo_com_zero", "03|2024/03/05|12|7|3|4|", true, "", true}),
    [](const ::testing::TestParamInfo<CasoPedido>& info) { return std::string(info.param.nome); });

TEST_F(ThreadImpressao, ARequestOfAnotherTypeShowsTheWarningAndIsDeleted) {
  Soltar("A.PRN", "5|2024/03/05|12|5|N|S|");
  Thread().Passada();
  const auto mostrados = dialogos.Mostrados();
  ASSERT_EQ(mostrados.size(), 1u);
  EXPECT_EQ(mostrados[0].Texto, QString::fromUtf8("Tipo inválido no arquivo de impressão."));
  EXPECT_EQ(mostrados[0].Tipo, TipoDialogo::Aviso);
  EXPECT_TRUE(Arquivos().isEmpty());
}

TEST_F(ThreadImpressao, TheWarningOfAnotherTypeWaitsForItsUserWithoutTheDataModuleLock) {
  dialogos.Segurar();
  Soltar("A.PRN", "5|2024/03/05|12|5|N|S|");
  std::thread passada([this] { Thread().Passada(); });
  ASSERT_TRUE(dialogos.AguardarMostrados(1));
  const bool livre = md.Trava().try_lock();
  if (livre) md.Trava().unlock();
  dialogos.Soltar();
  passada.join();
  EXPECT_TRUE(livre);
  EXPECT_TRUE(Arquivos().isEmpty());
}

TEST_F(ThreadImpressao, AFailedProductionRequestGivesEP010) {
  operacoes.Retorno = false;
  Soltar("B.PRN", "1|2024/03/05|abc|5,6,|N|S|");
  Thread().Passada();
  EXPECT_TRUE(MainLog().contains("EP010 ImprLancto - Arquivo referente ao erro acima: B.PRN"));
  EXPECT_EQ(janela.Memo(), QStringList{QString::fromUtf8(
                               "Problema na impressão da produção. [EP010]  Arquivo referente ao erro acima: B.PRN.")});
}

TEST_F(ThreadImpressao, AnExceptionOfThePrintRoadGivesEP011AndTheRequestCountsAsHandled) {
  operacoes.Excecao = "impressora desligada";
  Soltar("A.PRN", "1|2024/03/05|12|5|N|S|");
  Soltar("B.PRN", "3|2024/03/05|12|7|3|4|");
  Thread().Passada();
  EXPECT_EQ(operacoes.Chamadas().size(), 2);
  EXPECT_TRUE(MainLog().contains("EP011 Impressao - Arquivo: A.PRN Erro: impressora desligada"));
  EXPECT_TRUE(MainLog().contains("EP011 Impressao - Arquivo: B.PRN Erro: impressora desligada"));
  const QString tela =
      QString::fromUtf8("Problema na impressão da produção. [EP011] Arquivo: %1 Erro: impressora desligada.");
  EXPECT_EQ(janela.Memo(), (QStringList{tela.arg("A.PRN"), tela.arg("B.PRN")}));
  EXPECT_TRUE(Arquivos().isEmpty());
  EXPECT_TRUE(operacoes.TravaSempreTomada);
}

TEST_F(ThreadImpressao, EachRequestLeavesItsOwnTraceFileAndThePassItsCategoryLines) {
  Soltar("A.PRN", "1|2024/03/05|11|5|N|S|");
  Soltar("B.PRN", "3|2024/03/05|22|7|3|4|");
  Thread().Passada();
  EXPECT_EQ(janela.Rastros().size(), 2);
  EXPECT_EQ(Rastro("A.PRN"), QStringList{"linha do pedido 11"});
  EXPECT_EQ(Rastro("B.PRN"), QStringList{"linha do pedido 22"});
  const QStringList log = MainLog();
  EXPECT_LT(log.indexOf("Arquivo = A.PRN"), log.indexOf("Arquivo = B.PRN"));
  EXPECT_EQ(LinhasCategoria("ThreadExecArquivo"), QStringList({"TThreadImpressao", "TThreadImpressao - fim"}));
  Thread().Passada();  // nothing found: no lines
  EXPECT_EQ(LinhasCategoria("ThreadExecArquivo").size(), 2);
}

TEST_F(ThreadImpressao, AFailedRequestReplacesAnOlderErrOfItsName) {
  Soltar("A.err", "velho");
  Soltar("A.PRN", "3|2024/03/05|12|7|3|4|");
  operacoes.Retorno = false;
  Thread().Passada();
  EXPECT_EQ(Arquivos(), QStringList{"A.err"});
  EXPECT_EQ(LerArquivo(requisicoes + "A.err"), "3|2024/03/05|12|7|3|4|");
}

TEST_F(ThreadImpressao, ARequestThatCannotLeaveIsHandledOnceUntilItChanges) {
  Thread().Apagar = [](const QString&) { return false; };
  Thread().Renomear = [](const QString&, const QString&) { return false; };
  struct Caso {
    const char* nome;
    bool imprime;
    const char* erro;
  };
  const Caso casos[] = {{"A.PRN", true, "não foi possível apagar o arquivo"},
                        {"B.PRN", false, "não foi possível renomeá-lo para B.err"}};
  for (const Caso& c : casos) {
    operacoes.Retorno = c.imprime;
    const qsizetype antes = operacoes.Chamadas().size();
    Soltar(c.nome, "3|2024/03/05|12|7|3|4|");
    for (int i = 0; i < 3; ++i) Thread().Passada();
    EXPECT_EQ(operacoes.Chamadas().size(), antes + 1) << c.nome;
    const QString retido = "TThreadImpressao - Arquivo: " + QString(c.nome) + " Erro: " + QString::fromUtf8(c.erro) +
                           QString::fromUtf8("; ele fica na pasta e será ignorado até ser removido ou regravado.");
    EXPECT_EQ(MainLog().count(retido), 1) << MainLog().join("\n").toStdString();
    EXPECT_EQ(MainLog().count("Arquivo = " + QString(c.nome)), 1);

    // Written again under the same name, it is a new request.
    QFile pedido(requisicoes + c.nome);
    ASSERT_TRUE(pedido.open(QIODevice::ReadWrite));
    ASSERT_TRUE(pedido.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
    pedido.close();
    Thread().Passada();
    EXPECT_EQ(operacoes.Chamadas().size(), antes + 2);
    EXPECT_EQ(MainLog().count(retido), 2);
    QFile::remove(requisicoes + c.nome);
  }
}

TEST_F(ThreadImpressao, AFailureWhileHandlingOneRequestGivesEP001AndTheBatchGoesOn) {
  Thread().Apagar = [](const QString& caminho) {
    if (caminho.endsWith("A.PRN")) throw std::runtime_error("disco cheio");
    return QFile::remove(caminho);
  };
  Soltar("A.PRN", "3|2024/03/05|1|7|3|4|");
  Soltar("B.PRN", "3|2024/03/05|2|7|3|4|");
  Thread().Passada();
  EXPECT_EQ(operacoes.Chamadas().size(), 2);
  EXPECT_TRUE(MainLog().contains("EP001 Timer - Arquivo: A.PRN Erro: disco cheio"));
  EXPECT_TRUE(janela.Memo().contains(
      QString::fromUtf8("Problema na impressão da produção. [EP001] Arquivo: A.PRN Erro: disco cheio.")));
  EXPECT_EQ(Arquivos(), QStringList{"A.PRN"});
}

// A request its writer holds (a point of sale hung half-way through writing it) is passed over:
// the requests behind it are handled each within its own pass, and it is taken at the first pass
// after its writer lets it go.
TEST_F(ThreadImpressao, ARequestHeldByItsWriterIsPassedOverUntilItIsLetGo) {
  QFile escritor(requisicoes + "A.PRN");
  ASSERT_TRUE(escritor.open(QIODevice::WriteOnly));
  escritor.write("1|2024/03/05|12|5");
  escritor.flush();
  QStringList esperadas;
  for (int i = 1; i <= 3; ++i) {
    const QString nome = QString("%1.PRN").arg(QChar('A' + i));
    Soltar(nome, QString("3|2024/03/05|%1|7|3|4|").arg(20 + i).toUtf8());
    esperadas << QString("Mesa 2024/03/05|%1|7|3|4").arg(20 + i);
    // A pass that waits on the held request does not end while it is held.
    auto passada = std::async(std::launch::async, [this] { Thread().Passada(); });
    const bool acabou = passada.wait_for(std::chrono::milliseconds(kLimiteTravamentoMs)) == std::future_status::ready;
    if (!acabou) escritor.close();
    passada.get();
    ASSERT_TRUE(acabou) << "the pass waited on the held request";
    EXPECT_EQ(operacoes.Chamadas(), esperadas);
    EXPECT_EQ(Arquivos(), QStringList{"A.PRN"});
  }
  EXPECT_EQ(janela.Rastros().size(), 3);
  EXPECT_EQ(MainLog().count("Arquivo = A.PRN"), 0);

  escritor.write(",6|N|S|");
  escritor.close();
  Thread().Passada();
  EXPECT_EQ(operacoes.Chamadas().size(), 4);
  EXPECT_EQ(operacoes.Chamadas().value(3), "ImprLancto 1|2024/03/05|12|5,6|N|S");
  EXPECT_TRUE(Arquivos().isEmpty());
  EXPECT_EQ(MainLog().count("Arquivo = A.PRN"), 1);
}

TEST_F(ThreadImpressao, ARequestHeldForMoreThanFifteenSecondsGetsOneMainLogLineUntilItChanges) {
  auto agora = std::chrono::steady_clock::now();
  Thread().EmEscrita.Agora = [&agora] { return agora; };
  const QString linha = QString::fromUtf8(
      "TThreadImpressao - Arquivo: A.PRN Erro: em uso por outro programa há mais de 15 segundos; será lido "
      "quando o programa o liberar.");
  QFile escritor(requisicoes + "A.PRN");
  ASSERT_TRUE(escritor.open(QIODevice::WriteOnly));
  escritor.write("1|2024/03/05|12|5");
  escritor.flush();
  struct Passo {
    int segundos;   // the clock moved on before the pass
    int linhas;     // main-log lines naming the held request after it
  };
  auto passar = [&](const std::vector<Passo>& passos) {
    for (const Passo& p : passos) {
      agora += std::chrono::seconds(p.segundos);
      Thread().Passada();
      EXPECT_EQ(MainLog().count(linha), p.linhas) << "after " << p.segundos << " s more";
    }
  };
  passar({{0, 0}, {10, 0}, {5, 0}, {1, 1}, {60, 1}, {1, 1}});
  // Written on, it is counted anew.
  escritor.write(",6");
  escritor.flush();
  passar({{1, 1}, {15, 1}, {1, 2}, {30, 2}});
  EXPECT_TRUE(operacoes.Chamadas().isEmpty());
  EXPECT_TRUE(LinhasCategoria("ThreadExecArquivo").isEmpty());
  escritor.write("|N|S|");
  escritor.close();
  Thread().Passada();
  EXPECT_EQ(operacoes.Chamadas(), QStringList{"ImprLancto 1|2024/03/05|12|5,6|N|S"});
  EXPECT_EQ(MainLog().count(linha), 2);
}

TEST_F(ThreadImpressao, AnEmptyRequestRemovedWhileReadAgainLeavesOnlyTheMainLogLine) {
  Soltar("A.PRN", "");
  Relogio(&RelogioContado);
  std::thread passada([this] { Thread().Passada(); });
  EsperarOlhada();
  QFile::remove(requisicoes + "A.PRN");
  passada.join();
  EXPECT_TRUE(MainLog().contains(
      QString::fromUtf8("EP003 Impressao - Arquivo: A.PRN Erro: arquivo não encontrado após aguardar processamento.")));
  EXPECT_TRUE(janela.Memo().isEmpty());
  EXPECT_TRUE(Arquivos().isEmpty());
  EXPECT_TRUE(operacoes.Chamadas().isEmpty());
}

TEST_F(ThreadImpressao, AnEmptyRequestIsReadAgainForSixteenSecondsThenGivesEP004) {
  Soltar("A.PRN", "");
  Relogio(&RelogioRapido);
  Thread().Passada();
  // The start, then one reading a look until more than 15 s had passed.
  EXPECT_EQ(leiturasRelogio, 17);
  EXPECT_EQ(Arquivos(), QStringList{"A.err"});
  EXPECT_TRUE(MainLog().contains("EP004 Impressao - Arquivo: A.PRN Erro: Arquivo sem linhas "));
  EXPECT_EQ(janela.Memo(), QStringList{QString::fromUtf8(
                               "Problema na impressão da produção. [EP004] Arquivo: A.PRN Erro: Arquivo sem linhas.")});
}

TEST_F(ThreadImpressao, AnEmptyRequestThatReceivesItsLineInTimeIsHandled) {
  Soltar("A.PRN", "");
  Relogio(&RelogioContado);
  std::thread passada([this] { Thread().Passada(); });
  EsperarOlhada();
  Soltar("A.PRN", "3|2024/03/05|12|7|3|4|");
  passada.join();
  EXPECT_EQ(operacoes.Chamadas(), QStringList{"Mesa 2024/03/05|12|7|3|4"});
  EXPECT_TRUE(Arquivos().isEmpty());
  EXPECT_FALSE(MainLog().join("\n").contains("EP004"));
}

// The intake waits for the line of an empty request, and meanwhile its modification time moves on:
// the request that cannot leave is known by the time it had when it was read.
TEST_F(ThreadImpressao, AnEmptyRequestThatReceivesItsLineAndCannotLeaveIsHandledOnce) {
  Thread().Apagar = [](const QString&) { return false; };
  Soltar("A.PRN", "");
  {
    QFile pedido(requisicoes + "A.PRN");
    ASSERT_TRUE(pedido.open(QIODevice::ReadWrite));
    ASSERT_TRUE(pedido.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
  }
  Relogio(&RelogioContado);
  std::thread passada([this] { Thread().Passada(); });
  EsperarOlhada();
  Soltar("A.PRN", "3|2024/03/05|12|7|3|4|");
  passada.join();
  for (int i = 0; i < 2; ++i) Thread().Passada();
  EXPECT_EQ(operacoes.Chamadas(), QStringList{"Mesa 2024/03/05|12|7|3|4"});
  EXPECT_EQ(MainLog().count("Arquivo = A.PRN"), 1) << MainLog().join("\n").toStdString();
  EXPECT_EQ(Arquivos(), QStringList{"A.PRN"});
}

// Another user's request of mode 0600 cannot be opened by the service: it is not "in use" (waited
// for), it is a failed reading, kept as .err.
TEST_F(ThreadImpressao, ARequestThatCannotBeReadGivesEP003AtItsSixthAndSeventhTry) {
  Soltar("D.PRN", "3|2024/03/05|12|7|3|4|");
  const QString motivo = TornarIlegivel(requisicoes + "D.PRN");
  if (!motivo.isEmpty()) GTEST_SKIP() << motivo.toStdString();
  SemPassarPorModos([this] { Thread().Passada(); });
  QStringList ep003;
  for (const QString& linha : MainLog())
    if (linha.startsWith("EP003 Impressao - Arquivo: D.PRN Erro: ")) ep003 << linha;
  EXPECT_EQ(ep003, QStringList(2, "EP003 Impressao - Arquivo: D.PRN Erro: " + qt_error_string(EACCES)));
  EXPECT_EQ(janela.Memo().size(), 2);
  EXPECT_TRUE(operacoes.Chamadas().isEmpty());
  EXPECT_EQ(Arquivos(), QStringList{"D.err"});
}

TEST_F(ThreadImpressao, PegarCampoAnswersEmptyBeyondTheLastField) {
  Soltar("A.PRN", "3|2024/03/05|12\r\n");
  EntradaImpressao entrada(md, operacoes);
  entrada.ProcessarArquivoImpressao(kPastaArquivos, "A.PRN");
  EXPECT_EQ(entrada.PegarCampo(0), "3");
  EXPECT_EQ(entrada.PegarCampo(2), "12");
  EXPECT_EQ(entrada.PegarCampo(3), "");
  EXPECT_EQ(entrada.PegarCampo(-1), "");
}

TEST_F(ThreadImpressao, TheRunningThreadTakesRequestsAndStopsWhenTold) {
  Thread().Start();
  Soltar("A.PRN", "4|2024/03/05|30|5|9|");
  QElapsedTimer relogio;
  relogio.start();
  while (!Arquivos().isEmpty() && relogio.elapsed() < kLimiteTravamentoMs) QThread::msleep(10);
  EXPECT_EQ(operacoes.Chamadas(), QStringList{"Cartao 2024/03/05|30|5|9"});
  relogio.restart();
  thread.reset();
  EXPECT_LT(relogio.elapsed(), kLimiteTravamentoMs);
}

// Entries of the request folder that are no ordinary files of it, planted by whoever may write
// there. `Passar` runs a pass and answers false when a named pipe held it.
class EntradasHostis : public ThreadImpressao {
 protected:
  bool Passar(const std::function<void()>& passada) { return AcabouSemSerSegurado(passada, canos_); }
  void Cano(const QString& caminho) {
    ASSERT_TRUE(CriarCano(caminho));
    canos_ << caminho;
  }
  void Ligacao(const QString& nome, const QString& alvo) { ASSERT_TRUE(QFile::link(alvo, requisicoes + nome)); }
  QStringList Entradas() const {
    return QDir(requisicoes).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  }

  QStringList canos_;
};

TEST_F(EntradasHostis, OnlyTheOrdinaryFilesOfTheFolderAreRequests) {
  const QString fora = pasta.Caminho("fora.PRN");
  GravarArquivo(fora, "3|2024/03/05|99|7|3|4|");
  Ligacao("L.PRN", fora);
  Cano(requisicoes + "P.PRN");
  // Read as the Windows path its name spells, this one would be the pipe beside the folder.
  QDir().mkpath(requisicoes + "x");
  Cano(CaminhoLocal("C:\\quorinwin\\") + "outside.PRN");
  Soltar("x\\..\\..\\outside.PRN", "3|2024/03/05|31|7|3|4|");
  ASSERT_TRUE(Passar([this] { Thread().Passada(); })) << "the pass was held by a named pipe";
  EXPECT_EQ(operacoes.Chamadas(), QStringList{"Mesa 2024/03/05|31|7|3|4"});
  EXPECT_EQ(Entradas(), (QStringList{"L.PRN", "P.PRN", "x"}));
  EXPECT_EQ(LerArquivo(fora), "3|2024/03/05|99|7|3|4|");
  EXPECT_TRUE(QFileInfo(CaminhoLocal("C:\\quorinwin\\") + "outside.PRN").exists());
}

// An entry can change between the folder's listing and its reading: the intake opens it without
// following a link and without waiting, and takes only an ordinary file.
TEST_F(EntradasHostis, TheIntakeLeavesALinkOrAPipeWhereItIs) {
  const QString fora = pasta.Caminho("fora.PRN");
  GravarArquivo(fora, "3|2024/03/05|99|7|3|4|");
  Ligacao("L.PRN", fora);
  Cano(requisicoes + "P.PRN");
  EntradaImpressao entrada(md, operacoes);
  for (const char* nome : {"L.PRN", "P.PRN"}) {
    DesfechoImpressao desfecho = DesfechoImpressao::Tratado;
    ASSERT_TRUE(Passar([&] { desfecho = entrada.ProcessarArquivoImpressao(kPastaArquivos, nome); })) << nome;
    EXPECT_EQ(desfecho, DesfechoImpressao::Adiado) << nome;
  }
  EXPECT_TRUE(operacoes.Chamadas().isEmpty());
  EXPECT_EQ(Entradas(), (QStringList{"L.PRN", "P.PRN"}));
}

// A print request is at most 64 KiB (one of 1500 items is under 10 KiB): a longer one is a failed
// request whose size the main log names, and it is never read into memory.
TEST_F(ThreadImpressao, APrintRequestLongerThan64KiBFailsNamingItsSize) {
  const QByteArray pedido = "3|2024/03/05|12|7|3|4|";
  struct Caso {
    const char* nome;
    qint64 tamanho;
    bool tratado;
  };
  const Caso casos[] = {{"A.PRN", 64 * 1024, true}, {"B.PRN", 64 * 1024 + 1, false}, {"C.PRN", qint64(2) << 30, false}};
  for (const Caso& c : casos) {
    Soltar(c.nome, pedido + QByteArray(c.tamanho <= 64 * 1024 ? c.tamanho - pedido.size() : 0, ' '));
    QFile arquivo(requisicoes + c.nome);
    ASSERT_TRUE(arquivo.resize(c.tamanho)) << c.nome;
  }
  Thread().Passada();
  EXPECT_EQ(operacoes.Chamadas(), QStringList{"Mesa 2024/03/05|12|7|3|4"});
  EXPECT_EQ(Arquivos(), (QStringList{"B.err", "C.err"}));
  for (const Caso& c : casos) {
    if (c.tratado) continue;
    const QString texto = QString::fromUtf8("Arquivo: %1 Erro: arquivo de %2 bytes; uma requisição de impressão tem no "
                                            "máximo 65536 bytes")
                              .arg(c.nome)
                              .arg(c.tamanho);
    EXPECT_EQ(MainLog().count("EP003 Impressao - " + texto), 1) << MainLog().join("\n").toStdString();
    EXPECT_TRUE(janela.Memo().contains(QString::fromUtf8("Problema na impressão da produção. [EP003] ") + texto + "."));
  }
}

// A request's name cannot forge a line of the logs: its line breaks are shown escaped.
TEST_F(ThreadImpressao, ANameWithLineBreaksCannotForgeALogLine) {
  const QString nome = "a\r\nEP001 Timer - Arquivo: falso.PRN Erro: x\r\n.PRN";
  Soltar(nome, "1|2024/03/05|12|5|N|S|");
  operacoes.Retorno = false;
  Thread().Passada();
  const QString mostrado = "a\\r\\nEP001 Timer - Arquivo: falso.PRN Erro: x\\r\\n.PRN";
  EXPECT_TRUE(MainLog().contains("Arquivo = " + mostrado)) << MainLog().join("\n").toStdString();
  EXPECT_TRUE(MainLog().contains("EP010 ImprLancto - Arquivo referente ao erro acima: " + mostrado));
  for (const QString& linha : MainLog()) EXPECT_FALSE(linha.startsWith("EP001")) << linha.toStdString();
  EXPECT_EQ(janela.Memo(), QStringList{QString::fromUtf8("Problema na impressão da produção. [EP010]  Arquivo "
                                                         "referente ao erro acima: ") +
                                       mostrado + "."});
}

// On a watched folder an idle print thread sleeps until a request comes, and takes it then: with an
// idle pause of an hour, a request dropped while it sleeps is handled long before.
TEST_F(ThreadImpressao, AnIdleThreadTakesARequestAsItArrives) {
  Thread().Pasta().PausaOciosaMs = 3600000;
  Soltar("A.PRN", "4|2024/03/05|30|5|9|");
  Thread().Start();
  QElapsedTimer relogio;
  relogio.start();
  while (Arquivos().contains("A.PRN") && relogio.elapsed() < kLimiteTravamentoMs) QThread::msleep(5);
  ASSERT_FALSE(Arquivos().contains("A.PRN"));  // the first pass took it; the thread sleeps now
  Soltar("B.PRN", "3|2024/03/05|12|7|3|4|");
  relogio.restart();
  while (Arquivos().contains("B.PRN") && relogio.elapsed() < kLimiteTravamentoMs) QThread::msleep(5);
  EXPECT_FALSE(Arquivos().contains("B.PRN")) << "the sleeping thread did not wake for the request";
  EXPECT_EQ(operacoes.Chamadas(), (QStringList{"Cartao 2024/03/05|30|5|9", "Mesa 2024/03/05|12|7|3|4"}));
}

// Production requests whose department waits for a fault that can pass, on the print road's
// answers and a clock of the test's own.
class Aguardando : public ThreadImpressao {
 protected:
  void SetUp() override {
    ThreadImpressao::SetUp();
    Thread().Aguardando.Agora = [this] { return agora; };
    Thread().EnviarEstado = [this](const QString& estado) {
      if (!EstadoAceito) return false;
      estados << estado;
      return true;
    };
  }
  static ResultadoProducao Espera(QList<int> itens) {
    return {DesfechoProducao::Aguardando,
            {{"1", "COZINHA", "C:\\QuorinWin\\Impressoras\\cozinha.txt"}},
            std::move(itens)};
  }
  static ResultadoProducao Impressa() { return {}; }
  // Passes until the clock has moved on `segundos`, a pass a second.
  void PassarSegundos(int segundos) {
    for (int i = 0; i < segundos; ++i) {
      agora += std::chrono::seconds(1);
      Thread().Passada();
    }
  }
  int NoLog(const QString& trecho) const {
    int n = 0;
    for (const QString& linha : MainLog()) n += linha.contains(trecho) ? 1 : 0;
    return n;
  }

  std::chrono::steady_clock::time_point agora = std::chrono::steady_clock::now();
  QStringList estados;
  bool EstadoAceito = true;
  inline static const QString kImprLancto = "ImprLancto 2|2024/03/05|1001|%1|N|S";
  inline static const QString kCozinha = "COZINHA (C:\\QuorinWin\\Impressoras\\cozinha.txt)";
};

// It stays in the folder under its own name while the requests behind it go on, is tried again
// at its time for the items still unprinted, and leaves the folder once they printed; its failure
// is logged at its first try and once more when it ends.
TEST_F(Aguardando, ARequestWaitsInTheFolderAndIsTriedAgainForWhatIsUnprinted) {
  operacoes.Respostas = {Espera({1, 2}), Espera({2}), Impressa()};
  Soltar("A.PRN", "2|2024/03/05|1001|1,2,3,4,|N|S|");
  EXPECT_TRUE(Thread().Passada()) << "a waiting request needs another look";
  EXPECT_EQ(Arquivos(), QStringList{"A.PRN"});
  Soltar("B.PRN", "3|2024/03/05|12|7|3|4|");
  PassarSegundos(4);
  EXPECT_EQ(operacoes.Chamadas(), (QStringList{kImprLancto.arg("1,2,3,4"), "Mesa 2024/03/05|12|7|3|4"}));
  EXPECT_EQ(Arquivos(), QStringList{"A.PRN"});
  PassarSegundos(1);  // 5 s after the first try
  EXPECT_EQ(operacoes.Chamadas().value(2), kImprLancto.arg("1,2"));
  PassarSegundos(9);
  EXPECT_EQ(operacoes.Chamadas().size(), 3);
  PassarSegundos(1);  // 10 s after the second
  EXPECT_EQ(operacoes.Chamadas().value(3), kImprLancto.arg("2"));
  EXPECT_EQ(Arquivos(), QStringList());
  EXPECT_FALSE(Thread().Passada());
  EXPECT_EQ(LerArquivo(requisicoes + "A.PRN"), QByteArray());

  EXPECT_EQ(NoLog("Arquivo = A.PRN"), 1);
  EXPECT_EQ(NoLog("EP010 ImprLancto - Arquivo referente ao erro acima: A.PRN"), 1);
  const QString aguarda = "TThreadImpressao - Arquivo: A.PRN aguarda " + kCozinha +
                          QString::fromUtf8(
                              "; será tentado de novo sozinho, a cada 5 a 60 segundos, por até 6 "
                              "horas, e só imprimirá o que falta.");
  EXPECT_EQ(MainLog().count(aguarda), 1) << MainLog().join("\n").toStdString();
  EXPECT_EQ(NoLog(QString::fromUtf8("TThreadImpressao - Arquivo: A.PRN impresso na tentativa 3, após aguardar ") +
                  kCozinha + " desde "),
            1);
  EXPECT_EQ(janela.Memo().size(), 3) << janela.Memo().join("\n").toStdString();
  EXPECT_EQ(estados.size(), 2) << estados.join("\n").toStdString();
  EXPECT_TRUE(estados.value(0).startsWith(QString::fromUtf8("Impressão aguardando: ") + kCozinha + " desde "));
  EXPECT_EQ(estados.value(1), QString::fromUtf8("Nenhuma impressão aguardando"));
}

// Refused at a later try, it is kept as .err at once with its EP010 lines: the end of its failure.
TEST_F(Aguardando, ARequestRefusedAtALaterTryIsKeptAsErrAtOnce) {
  operacoes.Respostas = {Espera({1, 2}), ResultadoProducao::Recusada()};
  Soltar("A.PRN", "2|2024/03/05|1001|1,2,3,4,|N|S|");
  Thread().Passada();
  PassarSegundos(5);
  EXPECT_EQ(Arquivos(), QStringList{"A.err"});
  EXPECT_EQ(LerArquivo(requisicoes + "A.err"), "2|2024/03/05|1001|1,2,3,4,|N|S|");
  EXPECT_EQ(NoLog("EP010 ImprLancto - Arquivo referente ao erro acima: A.PRN"), 2);
  EXPECT_EQ(estados.value(estados.size() - 1), QString::fromUtf8("Nenhuma impressão aguardando"));
  EXPECT_FALSE(Thread().Passada());
}

TEST_F(Aguardando, ARequestStillWaitingAfterSixHoursIsGivenUpAsErr) {
  operacoes.Respostas = {Espera({1, 2})};
  Soltar("A.PRN", "2|2024/03/05|1001|1,2,3,4,|N|S|");
  Thread().Passada();
  // A pass a minute: every pass after the first few is a try.
  for (int minuto = 0; minuto < 6 * 60 && Arquivos() == QStringList{"A.PRN"}; ++minuto) {
    agora += std::chrono::minutes(1);
    Thread().Passada();
  }
  EXPECT_EQ(Arquivos(), QStringList{"A.err"});
  EXPECT_EQ(LerArquivo(requisicoes + "A.err"), "2|2024/03/05|1001|1,2,3,4,|N|S|");
  EXPECT_GT(operacoes.Chamadas().size(), 300);
  EXPECT_EQ(NoLog("EP010"), 1);
  EXPECT_EQ(NoLog("Arquivo = A.PRN"), 1);
  EXPECT_EQ(NoLog("TThreadImpressao - Arquivo: A.PRN Erro: aguardou " + kCozinha + " desde "), 1);
  EXPECT_EQ(NoLog(QString::fromUtf8(" sem imprimir; desistiu após %1 tentativas e o renomeia para A.err.")
                      .arg(operacoes.Chamadas().size())),
            1)
      << MainLog().join("\n").toStdString();
  EXPECT_EQ(estados.value(estados.size() - 1), QString::fromUtf8("Nenhuma impressão aguardando"));
}

// Written anew while it waits, it is a new request: tried at once for its own list, its failure
// logged again.
TEST_F(Aguardando, ARequestWrittenAnewWhileItWaitsIsANewRequest) {
  operacoes.Respostas = {Espera({2}), Espera({5}), Impressa()};
  Soltar("A.PRN", "2|2024/03/05|1001|1,2,|N|S|");
  Thread().Passada();
  Soltar("A.PRN", "2|2024/03/05|1001|5,6,|N|S|");
  {
    QFile pedido(requisicoes + "A.PRN");
    ASSERT_TRUE(pedido.open(QIODevice::ReadWrite));
    ASSERT_TRUE(pedido.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
  }
  PassarSegundos(1);
  EXPECT_EQ(operacoes.Chamadas(), (QStringList{kImprLancto.arg("1,2"), kImprLancto.arg("5,6")}));
  EXPECT_EQ(NoLog("EP010"), 2);
  PassarSegundos(5);
  EXPECT_EQ(operacoes.Chamadas().value(2), kImprLancto.arg("5"));
  EXPECT_EQ(Arquivos(), QStringList());
}

// A pre-bill is never tried again, and a production request the road refused is kept as .err at
// once, as before.
TEST_F(Aguardando, PreBillsAndRefusedRequestsAreNotTriedAgain) {
  operacoes.Retorno = false;
  Soltar("A.PRN", "3|2024/03/05|12|7|3|4|");
  Soltar("B.PRN", "1|2024/03/05|abc|5,6,|N|S|");
  Thread().Passada();
  EXPECT_EQ(Arquivos(), (QStringList{"A.err", "B.err"}));
  EXPECT_FALSE(Thread().Passada());
  EXPECT_EQ(estados, QStringList{QString::fromUtf8("Nenhuma impressão aguardando")});
}

// The status line goes only when it changed, and again at a later pass when the manager could
// not take it.
TEST_F(Aguardando, TheStatusLineIsSentOnAChangeAndAgainWhenItCouldNotBe) {
  operacoes.Respostas = {Espera({1}), Espera({1}), Impressa()};
  EstadoAceito = false;
  Soltar("A.PRN", "2|2024/03/05|1001|1,|N|S|");
  EXPECT_TRUE(Thread().Passada());
  EXPECT_TRUE(estados.isEmpty());
  EstadoAceito = true;
  PassarSegundos(1);
  ASSERT_EQ(estados.size(), 1);
  PassarSegundos(14);  // two more tries, the second prints
  EXPECT_EQ(operacoes.Chamadas().size(), 3);
  EXPECT_EQ(estados.size(), 2) << estados.join("\n").toStdString();
  Thread().Passada();
  EXPECT_EQ(estados.size(), 2);
}

}  // namespace
