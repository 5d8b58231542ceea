// The program's message boxes on screen (the offscreen platform).
#include "service/programa/dialogos_qt.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <atomic>
#include <functional>
#include <thread>

#include "data/funcoes/funcoes_log.h"
#include "platform/win1252.h"
#include "support/aplicacao_qt.h"
#include "support/arquivos_teste.h"
#include "support/disco_teste.h"

namespace {

// The message box on screen, if one is.
QMessageBox* CaixaAberta() {
  for (QWidget* janela : QApplication::topLevelWidgets()) {
    if (auto* caixa = qobject_cast<QMessageBox*>(janela); caixa && caixa->isVisible()) return caixa;
  }
  return nullptr;
}

// What a box showed.
struct Vista {
  QString titulo;
  QString texto;
  QMessageBox::Icon icone = QMessageBox::NoIcon;
  QStringList botoes;  // their texts, in the order of the box's own list
};

Vista Ver(QMessageBox& caixa) {
  Vista vista{caixa.windowTitle(), caixa.text(), caixa.icon(), {}};
  for (QAbstractButton* botao : caixa.buttons()) vista.botoes << botao->text();
  vista.botoes.sort();
  return vista;
}

class DialogosNaTela : public ::testing::Test {
 protected:
  void SetUp() override { AplicacaoQt(); }
  void TearDown() override {
    if (QMessageBox* caixa = CaixaAberta()) caixa->reject();
    ProcessarEventosAte([] { return CaixaAberta() == nullptr; });
  }

  // Once a box is up (inside the loop of the box itself), reads it and does `acao` with it.
  void AoAbrir(Vista& vista, std::function<void(QMessageBox&)> acao) {
    observador.setInterval(0);
    QObject::connect(&observador, &QTimer::timeout, [this, &vista, acao] {
      QMessageBox* caixa = CaixaAberta();
      if (!caixa) return;
      observador.stop();
      vista = Ver(*caixa);
      acao(*caixa);
    });
    observador.start();
  }

  QTimer observador;
  DialogosQt dialogos;
};

// Clicks the button of the box whose text is `texto`.
std::function<void(QMessageBox&)> Clicar(const QString& texto) {
  return [texto](QMessageBox& caixa) {
    for (QAbstractButton* botao : caixa.buttons())
      if (botao->text() == texto) botao->click();
  };
}

struct CasoPergunta {
  const char* nome;
  TipoDialogo tipo;
  BotoesDialogo botoes;
  QString titulo;     // asked for; empty: the type's own
  QString clicado;    // the text of the button clicked; empty: closed without one
  RespostaDialogo resposta;
  QString tituloVisto;
  QMessageBox::Icon icone;
  QStringList textosBotoes;  // sorted
};

void PrintTo(const CasoPergunta& caso, std::ostream* os) { *os << caso.nome; }

class PerguntaNaTela : public DialogosNaTela, public ::testing::WithParamInterface<CasoPergunta> {};

TEST_P(PerguntaNaTela, ShowsItsButtonsAndAnswersByTheOneClicked) {
  const CasoPergunta& caso = GetParam();
  Vista vista;
  AoAbrir(vista, caso.clicado.isEmpty() ? std::function<void(QMessageBox&)>([](QMessageBox&) { FecharCaixasAbertas(); })
                                        : Clicar(caso.clicado));
  EXPECT_EQ(dialogos.Perguntar(caso.tipo, caso.botoes, "Deseja finalizar o sistema?", caso.titulo), caso.resposta);
  EXPECT_EQ(vista.texto, "Deseja finalizar o sistema?");
  EXPECT_EQ(vista.titulo, caso.tituloVisto);
  EXPECT_EQ(vista.icone, caso.icone);
  EXPECT_EQ(vista.botoes, caso.textosBotoes);
  EXPECT_EQ(CaixaAberta(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, PerguntaNaTela,
    ::testing::Values(
        CasoPergunta{"Yes", TipoDialogo::Confirmacao, BotoesDialogo::SimNao, "", "&Sim", RespostaDialogo::Sim,
                     "Confirmação", QMessageBox::Question, {"&Não", "&Sim"}},
        CasoPergunta{"No", TipoDialogo::Confirmacao, BotoesDialogo::SimNao, "Sair", "&Não", RespostaDialogo::Nao,
                     "Sair", QMessageBox::Question, {"&Não", "&Sim"}},
        CasoPergunta{"YesNoClosed", TipoDialogo::Aviso, BotoesDialogo::SimNao, "", "", RespostaDialogo::Cancelar,
                     "Aviso", QMessageBox::Warning, {"&Não", "&Sim"}},
        CasoPergunta{"Cancel", TipoDialogo::Erro, BotoesDialogo::OkCancelar, "", "Cancelar", RespostaDialogo::Cancelar,
                     "Erro", QMessageBox::Critical, {"Cancelar", "OK"}},
        CasoPergunta{"OkOfTwo", TipoDialogo::Erro, BotoesDialogo::OkCancelar, "", "OK", RespostaDialogo::Ok, "Erro",
                     QMessageBox::Critical, {"Cancelar", "OK"}},
        CasoPergunta{"OkCancelClosed", TipoDialogo::Informacao, BotoesDialogo::OkCancelar, "", "",
                     RespostaDialogo::Cancelar, "Informação", QMessageBox::Information, {"Cancelar", "OK"}},
        CasoPergunta{"OkAlone", TipoDialogo::Informacao, BotoesDialogo::Ok, "", "OK", RespostaDialogo::Ok,
                     "Informação", QMessageBox::Information, {"OK"}},
        CasoPergunta{"OkAloneClosed", TipoDialogo::Aviso, BotoesDialogo::Ok, "", "", RespostaDialogo::Ok, "Aviso",
                     QMessageBox::Warning, {"OK"}}),
    [](const ::testing::TestParamInfo<CasoPergunta>& info) { return std::string(info.param.nome); });

// A question from a worker thread is shown on the main thread, and the worker waits for its answer.
TEST_F(DialogosNaTela, AQuestionFromAWorkerWaitsForItsAnswerOnTheMainThread) {
  std::atomic<bool> respondida{false};
  bool esperava = false;
  bool modal = false;
  Vista vista;
  AoAbrir(vista, [&](QMessageBox& caixa) {
    esperava = !respondida;
    modal = caixa.isModal();
    Clicar("&Não")(caixa);
  });
  RespostaDialogo resposta = RespostaDialogo::Ok;
  std::thread trabalhador([&] {
    resposta = dialogos.Perguntar(TipoDialogo::Confirmacao, BotoesDialogo::SimNao, "Imprimir de novo?", "");
    respondida = true;
  });
  EXPECT_TRUE(ProcessarEventosAte([&] { return respondida.load(); }));
  trabalhador.join();
  EXPECT_EQ(vista.texto, "Imprimir de novo?");
  EXPECT_TRUE(esperava) << "the worker went on before the box was answered";
  EXPECT_TRUE(modal);
  EXPECT_EQ(resposta, RespostaDialogo::Nao);
}

// A notice from a worker thread is handed to the main thread: the worker goes on at once, the box
// comes up when the main thread next runs its events and goes away once closed.
TEST_F(DialogosNaTela, ANoticeFromAWorkerIsShownOnTheMainThreadWithoutTheWorkerWaiting) {
  std::thread([this] { dialogos.Avisar(TipoDialogo::Erro, "Falha na impressora", ""); }).join();
  EXPECT_EQ(CaixaAberta(), nullptr);
  ASSERT_TRUE(ProcessarEventosAte([] { return CaixaAberta() != nullptr; }));
  QMessageBox* caixa = CaixaAberta();
  const Vista vista = Ver(*caixa);
  EXPECT_EQ(vista.texto, "Falha na impressora");
  EXPECT_EQ(vista.titulo, "Erro");
  EXPECT_EQ(vista.icone, QMessageBox::Critical);
  EXPECT_EQ(vista.botoes, QStringList{"OK"});
  QPointer<QMessageBox> vigia(caixa);
  Clicar("OK")(*caixa);
  EXPECT_TRUE(ProcessarEventosAte([&] { return vigia.isNull(); })) << "the closed notice is deleted";
}

// Where no one sees the screen, a box is never shown: its title and text go to the main log and to
// standard error, and it is answered by its default button before the call returns, from the
// main thread and from a worker alike.
struct CasoSemTela {
  const char* nome;
  TipoDialogo tipo;
  BotoesDialogo botoes;
  QString titulo;
  QString texto;
  RespostaDialogo resposta;
  QString linha;
};

void PrintTo(const CasoSemTela& caso, std::ostream* os) { *os << caso.nome; }

class DialogosSemTela : public ::testing::TestWithParam<CasoSemTela> {
 protected:
  void SetUp() override {
    AplicacaoQt();
    DefinirPastaLog(pasta.Caminho("Log/"));
  }
  void TearDown() override { DefinirPastaLog(QString()); }

  // Runs `chamada` with standard error going to a file; what it wrote there.
  QString ErrosDe(const std::function<void()>& chamada) { return ErrosPadraoDe(pasta.Caminho("erros"), chamada); }
  QString MainLog() const { return DeAnsi(LerArquivo(pasta.Caminho("Log/GerenciadorQuorinMobile.LOG"))); }

  PastaDeTeste pasta;
  DialogosQt dialogos{true};
};

TEST_P(DialogosSemTela, LogsTheBoxAndAnswersItsDefaultAtOnce) {
  const CasoSemTela& caso = GetParam();
  for (const bool daThreadPrincipal : {true, false}) {
    RespostaDialogo resposta = RespostaDialogo::Cancelar;
    const auto perguntar = [&] { resposta = dialogos.Perguntar(caso.tipo, caso.botoes, caso.texto, caso.titulo); };
    const QString erros = ErrosDe([&] {
      if (daThreadPrincipal)
        perguntar();
      else
        std::thread(perguntar).join();  // no main loop runs meanwhile: nothing is handed to it
    });
    EXPECT_EQ(resposta, caso.resposta) << daThreadPrincipal;
    EXPECT_EQ(erros, caso.linha + "\n") << daThreadPrincipal;
  }
  const QString notice = ErrosDe([&] { std::thread([&] { dialogos.Avisar(caso.tipo, caso.texto, caso.titulo); }).join(); });
  EXPECT_EQ(notice, caso.linha + "\n");
  QCoreApplication::processEvents();
  EXPECT_EQ(CaixaAberta(), nullptr);
  const QStringList linhas = MainLog().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  ASSERT_EQ(linhas.size(), 3) << MainLog().toStdString();
  for (const QString& linha : linhas) EXPECT_TRUE(linha.endsWith(" " + caso.linha)) << linha.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Casos, DialogosSemTela,
    ::testing::Values(
        CasoSemTela{"Quit", TipoDialogo::Confirmacao, BotoesDialogo::SimNao, "", "Deseja finalizar o sistema?",
                    RespostaDialogo::Sim, "Confirmação: Deseja finalizar o sistema?"},
        CasoSemTela{"Warning", TipoDialogo::Aviso, BotoesDialogo::Ok, "Atenção", "Não foi possível abrir o banco de dados.",
                    RespostaDialogo::Ok, "Atenção: Não foi possível abrir o banco de dados."},
        CasoSemTela{"LineBreaks", TipoDialogo::Aviso, BotoesDialogo::Ok, "Atenção",
                    QString("Arquivo C:\\QuorinWin\\PDVQuorin\\PDVQuorin.INI não encontrado.") + u'\r' + u'\r' +
                        "Carregue o sistema Quorin para configurá-lo.",
                    RespostaDialogo::Ok,
                    "Atenção: Arquivo C:\\QuorinWin\\PDVQuorin\\PDVQuorin.INI não encontrado. Carregue o sistema Quorin "
                    "para configurá-lo."},
        CasoSemTela{"OkOfTwo", TipoDialogo::Erro, BotoesDialogo::OkCancelar, "", "Falha", RespostaDialogo::Ok,
                    "Erro: Falha"}),
    [](const ::testing::TestParamInfo<CasoSemTela>& info) { return std::string(info.param.nome); });

}  // namespace
