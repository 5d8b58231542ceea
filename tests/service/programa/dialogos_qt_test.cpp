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

#include "support/aplicacao_qt.h"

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

}  // namespace
