/*
 * Builds the main window's fixed layout, readies the request folder and logs the start as it is
 * made, then starts the worker threads and shows the terminal number on its first showing only. A
 * close must be confirmed; once it is, the window logs the end and emits Fechada. Log lines and
 * the terminal label can come from any thread: calls from other threads are queued onto the
 * window's own thread, and the caller does not wait. The title label drags the window through an
 * event filter. Destruction stops and waits for the threads before the window unregisters itself.
 */
#include "service/programa/principal.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QFrame>
#include <QMetaObject>
#include <QMouseEvent>
#include <QScreen>
#include <QThread>

#include "data/excecao.h"
#include "data/funcoes/funcoes_log.h"
#include "data/modulo/md.h"
#include "platform/dialogos.h"
#include "platform/regional.h"
#include "service/programa/fonte_pixels.h"
#include "service/programa/imagem_jpeg.h"
#include "service/programa/pasta_requisicoes.h"

// Set at the end of the constructor and cleared by the destructor only while it still points at
// that window.
TfrmPrincipal* frmPrincipal = nullptr;

namespace {

constexpr int kLargura = 882;
constexpr int kAltura = 487;
constexpr int kAlturaTopo = 61;
constexpr int kAlturaRodape = 126;

// White bold Verdana, centred across the full width, with a transparent background so the banner
// image shows through.
QLabel* RotuloDoTopo(QWidget* pai, const QString& texto, int y, int altura, int pixels) {
  auto* rotulo = new QLabel(texto, pai);
  rotulo->setGeometry(0, y, kLargura, altura);
  rotulo->setAlignment(Qt::AlignCenter);
  rotulo->setFont(FonteEmPixels(QStringLiteral("Verdana"), pixels, true));
  rotulo->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
  return rotulo;
}

// Sunken horizontal line with an 8 px margin on each side: 882 - 16 = 866 px wide.
QFrame* Separador(QWidget* pai, int y) {
  auto* linha = new QFrame(pai);
  linha->setFrameShape(QFrame::HLine);
  linha->setFrameShadow(QFrame::Sunken);
  linha->setGeometry(8, y, kLargura - 16, 2);
  return linha;
}

}  // namespace

TfrmPrincipal::TfrmPrincipal(std::unique_ptr<ThreadsServico> threads)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint),
      threads_(threads ? std::move(threads) : std::make_unique<ThreadsServico>()) {
  // The widgets must exist first: FormCreate clears mmLogErro.
  MontarTela();
  FormCreate();
  frmPrincipal = this;
  RegistrarJanelaPrincipal(this);
}

TfrmPrincipal::~TfrmPrincipal() {
  // FormDestroy: the threads stop first; a pass still running ends with the window's logs there.
  // No other part writes to this window from then on.
  threads_->PararEAguardar();
  RegistrarJanelaPrincipal(nullptr);
  // A window that is no longer the global one leaves the global pointer as it is.
  if (frmPrincipal == this) frmPrincipal = nullptr;
}

void TfrmPrincipal::MontarTela() {
  setObjectName(QStringLiteral("frmPrincipal"));
  setWindowTitle(QStringLiteral("Gerenciador QuorinMobile"));
  setFixedSize(kLargura, kAltura);
  setAutoFillBackground(true);
  QPalette fundo = palette();
  fundo.setColor(QPalette::Window, Qt::white);
  setPalette(fundo);

  imgTopo = new QLabel(this);
  imgTopo->setGeometry(0, 0, kLargura, kAlturaTopo);
  imgTopo->setScaledContents(true);
  // Scaled to fill the whole 882 x 61 top strip.
  imgTopo->setPixmap(QPixmap::fromImage(CarregarJpeg(QStringLiteral(":/imagens/banner_principal.jpg"))));

  lblTitulo = RotuloDoTopo(this, QStringLiteral("Gerenciador QuorinMobile"), 3, 24, 19);
  lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
  // Lets eventFilter turn presses and moves on the title into window drags.
  lblTitulo->installEventFilter(this);
  lblVersao = RotuloDoTopo(this, QStringLiteral("Versão ") + QStringLiteral(QUORIN_VERSION), 27, 15, 11);
  lblVersao->setObjectName(QStringLiteral("lblVersao"));
  // Starts empty; ExibirPdvEspelhado fills it on the first showing.
  lblPdvEspelhado = RotuloDoTopo(this, QString(), 42, 16, 11);
  lblPdvEspelhado->setObjectName(QStringLiteral("lblPdvEspelhado"));

  lblLogErros = new QLabel(QStringLiteral("Log de Erros"), this);
  lblLogErros->setObjectName(QStringLiteral("lblLogErros"));
  lblLogErros->setFont(FonteEmPixels(QStringLiteral("Verdana"), 13, true));
  lblLogErros->setGeometry(8, kAlturaTopo + 6, 300, 18);

  mmLogErro = new QPlainTextEdit(this);
  mmLogErro->setObjectName(QStringLiteral("mmLogErro"));
  mmLogErro->setReadOnly(true);
  mmLogErro->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  mmLogErro->setLineWrapMode(QPlainTextEdit::NoWrap);
  mmLogErro->setFont(FonteEmPixels(QStringLiteral("Courier New"), 12, false));
  // The log takes the space between header and footer: top 61 + 26 = 87, height 487 - 126 - 61 -
  // 30 = 270, so it ends at 357, 4 px above the footer at 361.
  mmLogErro->setGeometry(8, kAlturaTopo + 26, kLargura - 16, kAltura - kAlturaRodape - kAlturaTopo - 30);
  // FormCreate clears the memo after logging the start, so this text does not stay on screen.
  mmLogErro->setPlainText(QStringLiteral("TESTE"));

  const int rodape = kAltura - kAlturaRodape;
  Separador(this, rodape + 8);
  btSair = new QPushButton(QStringLiteral("  &Sair do Gerenciador"), this);
  btSair->setObjectName(QStringLiteral("btSair"));
  btSair->setFont(FonteEmPixels(QStringLiteral("Verdana"), 13, true));
  btSair->setStyleSheet(QStringLiteral("QPushButton { color: white; background-color: #c0392b; border: 1px solid #922b21;"
                                       " border-radius: 4px; } QPushButton:pressed { background-color: #922b21; }"));
  // Right-aligned with the 8 px margin: x = 882 - 8 - 240 = 634.
  btSair->setGeometry(kLargura - 8 - 240, rodape + 30, 240, 60);
  btnConfigComandas = new QPushButton(QStringLiteral("&Atualizar Configurações"), this);
  btnConfigComandas->setObjectName(QStringLiteral("btnConfigComandas"));
  btnConfigComandas->setFont(FonteEmPixels(QStringLiteral("Verdana"), 12, false));
  btnConfigComandas->setGeometry(8, rodape + 30, 240, 60);
  Separador(this, kAltura - 14);
  btnStopThread = new QPushButton(QStringLiteral("Stop Thread Test"), this);
  btnStopThread->setObjectName(QStringLiteral("btnStopThread"));
  // Hidden; centred would be x = 441 - 60 = 381.
  btnStopThread->setGeometry(kLargura / 2 - 60, rodape + 45, 120, 30);
  btnStopThread->setVisible(false);

  connect(btSair, &QPushButton::clicked, this, &TfrmPrincipal::btSairClick);
  connect(btnConfigComandas, &QPushButton::clicked, this, &TfrmPrincipal::btnConfigComandasClick);
  connect(btnStopThread, &QPushButton::clicked, this, &TfrmPrincipal::btnStopThreadClick);

  // Without a primary screen the window keeps its default position.
  if (QScreen* tela = QGuiApplication::primaryScreen())
    move(tela->availableGeometry().center() - QPoint(kLargura / 2, kAltura / 2));
}

void TfrmPrincipal::FormCreate() {
  sPathArquivos = PastaRequisicoes();
  try {
    // A folder that cannot be made is reported in an error box and the start goes on;
    // sPathArquivos keeps the folder path either way.
    PrepararPastaRequisicoes(sPathArquivos);
  } catch (const Excecao& erro) {
    DialogosAtuais().Avisar(TipoDialogo::Erro, erro.Mensagem(), QStringLiteral("Erro"));
  }
  GravarLog(QStringLiteral(">>> Iniciou o sistema"));
  mmLogErro->clear();
}

void TfrmPrincipal::showEvent(QShowEvent* evento) {
  QWidget::showEvent(evento);
  // Guards against starting the threads again when the window is hidden and shown once more.
  if (mostrada_) return;
  mostrada_ = true;
  FormShow();
}

void TfrmPrincipal::FormShow() {
  threads_->Iniciar(sPathArquivos);
  // With no data module the label shows terminal 0.
  ExibirPdvEspelhado(MD ? MD->iPDV_CODIGO : 0);
}

void TfrmPrincipal::closeEvent(QCloseEvent* evento) {
  if (!FormCloseQuery()) {
    // An ignored event keeps the window open and the program running.
    evento->ignore();
    return;
  }
  FormClose();
  evento->accept();
}

bool TfrmPrincipal::FormCloseQuery() {
  // Only an explicit No keeps the window; any other answer confirms the close.
  return DialogosAtuais().Perguntar(TipoDialogo::Confirmacao, BotoesDialogo::SimNao,
                                    QStringLiteral("Deseja finalizar o sistema?"),
                                    QStringLiteral("Confirmação")) != RespostaDialogo::Nao;
}

void TfrmPrincipal::FormClose() {
  GravarLog(QStringLiteral("<<< Finalizou o sistema"));
  // The program connects this, queued, to the application's quit, so the loop ends after this
  // event is handled.
  emit Fechada();
}

// close() goes through closeEvent, so the confirmation box is still asked.
void TfrmPrincipal::btSairClick() { close(); }

void TfrmPrincipal::btnExitClick() { close(); }

void TfrmPrincipal::QuorinGlassButton1Click() {
  // Only an explicit Yes closes here, unlike FormCloseQuery; the close then asks a second time.
  if (DialogosAtuais().Perguntar(TipoDialogo::Confirmacao, BotoesDialogo::SimNao,
                                 QStringLiteral("Deseja finalizar o sistema?"),
                                 QStringLiteral("Confirmação")) == RespostaDialogo::Sim)
    close();
}

// The refresh takes the data-module lock itself and writes the terminal label again.
void TfrmPrincipal::btnConfigComandasClick() {
  // Nothing happens while no data module exists.
  if (MD) MD->AtualizarConfigGeral();
}

// The threads stay owned by the window; the destructor still stops and waits for them.
void TfrmPrincipal::btnStopThreadClick() { threads_->Parar(); }

void TfrmPrincipal::GravaLogMemo(const QString& ps_Mensagem) {
  try {
    const QString linha =
        FormatarDataHora(QStringLiteral("dd/mm/yyyy hh:nn:ss"), QDateTime::currentDateTime()) + " - " + ps_Mensagem;
    // Widgets are touched only on the window's thread; a call from any other thread copies the
    // line into a queued call and returns at once. Any exception is swallowed so a log failure
    // never reaches the caller.
    if (QThread::currentThread() == thread())
      AcrescentarLogMemo(linha);
    else
      QMetaObject::invokeMethod(this, [this, linha] { AcrescentarLogMemo(linha); }, Qt::QueuedConnection);
  } catch (...) {
  }
}

// Runs only on the window's thread, directly or through the queued call from GravaLogMemo.
void TfrmPrincipal::AcrescentarLogMemo(const QString& linha) { mmLogErro->appendPlainText(linha); }

void TfrmPrincipal::GravaLogAux(const QString& ps_Mensagem) { ulst_LogAux.Adicionar(ps_Mensagem); }

// Salvar's result is dropped here; the list is emptied even when the file could not be written.
void TfrmPrincipal::SalvarLogAux(const QString& Arquivo) { ulst_LogAux.Salvar(Arquivo); }

void TfrmPrincipal::ExibirPdvEspelhado(int pdv) {
  // For terminal 12 the label reads "PDV Espelhado: 12".
  const QString texto = QStringLiteral("PDV Espelhado: ") + QString::number(pdv);
  // Same thread rule as GravaLogMemo: set directly on the window's thread, queued from any other.
  if (QThread::currentThread() == thread())
    lblPdvEspelhado->setText(texto);
  else
    QMetaObject::invokeMethod(this, [this, texto] { lblPdvEspelhado->setText(texto); }, Qt::QueuedConnection);
}

// The window is dragged by its title: its top left corner follows the cursor less the point where
// the title was caught.
bool TfrmPrincipal::eventFilter(QObject* objeto, QEvent* evento) {
  if (objeto == lblTitulo) {
    if (evento->type() == QEvent::MouseButtonPress) {
      auto* mouse = static_cast<QMouseEvent*>(evento);
      // A left press at (100, 10) on the title, which sits at (0, 3), stores (100, 10) + (0, 3) +
      // (0, 3) = (100, 16).
      if (mouse->button() == Qt::LeftButton) arrasto_ = mouse->position().toPoint() + lblTitulo->pos() + QPoint(0, 3);
    } else if (evento->type() == QEvent::MouseMove) {
      auto* mouse = static_cast<QMouseEvent*>(evento);
      // Only moves while the left button is held, so hovering over the title does nothing.
      if (mouse->buttons() & Qt::LeftButton) move(mouse->globalPosition().toPoint() - arrasto_);
    }
  }
  // Passes the event on with the base result, so the title label still gets its own mouse events.
  return QWidget::eventFilter(objeto, evento);
}
