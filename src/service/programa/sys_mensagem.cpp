/*
 * Builds the message window with fixed positions on a white 474×195 dialog.
 * MensagemSistemaQt::Exibir makes one per request on the stack, fills it and runs it modally. The
 * result comes from done() on the buttons, or from reject() when the repeated probe reports
 * success.
 */
#include "service/programa/sys_mensagem.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>

#include "service/programa/dialogos_qt.h"

TfrmSYSMensagem* frmSYSMensagem = nullptr;

namespace {

// The height of the button panels. resizeEvent keeps them at the bottom of whatever height the
// window has.
constexpr int kAlturaPainel = 48;
const QString kTituloMensagem = QStringLiteral("QuorinUpdate - Atualização Automática");

QFont Fonte(const char* familia, int pontos, bool negrito) {
  QFont fonte(QString::fromLatin1(familia), pontos);
  fonte.setBold(negrito);
  return fonte;
}

QLabel* Figura(QWidget* pai, QStyle::StandardPixmap figura) {
  auto* rotulo = new QLabel(pai);
  rotulo->setGeometry(16, 48, 48, 48);
  rotulo->setPixmap(pai->style()->standardIcon(figura).pixmap(48, 48));
  return rotulo;
}

QPushButton* Botao(QWidget* pai, const QString& texto, int x) {
  auto* botao = new QPushButton(texto, pai);
  botao->setGeometry(x, 10, 92, 29);
  botao->setAutoDefault(false);  // Enter is the window's own key (FormKeyDown)
  return botao;
}

}  // namespace

TfrmSYSMensagem::TfrmSYSMensagem(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setWindowTitle(QString());
  setFont(Fonte("Tahoma", 8, false));
  setAutoFillBackground(true);
  QPalette paleta = palette();
  paleta.setColor(QPalette::Window, Qt::white);
  setPalette(paleta);
  setFixedSize(474, 195);

  Label1 = new QLabel(kTituloMensagem, this);
  Label1->setFont(Fonte("Verdana", 13, true));
  Label1->setStyleSheet(QStringLiteral("color: #006A9F;"));  // the colour value 10447616
  Label1->setGeometry(16, 8, 450, 28);

  imgWarning = Figura(this, QStyle::SP_MessageBoxWarning);
  imgError = Figura(this, QStyle::SP_MessageBoxCritical);

  lblMensagem = new QLabel(this);
  lblMensagem->setFont(Fonte("Verdana", 10, true));
  lblMensagem->setWordWrap(true);
  lblMensagem->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  lblMensagem->setGeometry(80, 44, 376, 184);

  pnOK = new QWidget(this);
  // The OK button is centred: (474 − 92) / 2 = 191. Sim starts at 137 and ends at 229, and Não
  // starts at 245, so each sits 8 pixels from the centre at 237.
  btnOK = Botao(pnOK, QStringLiteral("OK"), (474 - 92) / 2);
  pnSimNao = new QWidget(this);
  btnSim = Botao(pnSimNao, QStringLiteral("&Sim"), 474 / 2 - 100);
  btnNao = Botao(pnSimNao, QStringLiteral("Não"), 474 / 2 + 8);
  connect(btnOK, &QPushButton::clicked, this, &TfrmSYSMensagem::btnOKClick);
  connect(btnSim, &QPushButton::clicked, this, &TfrmSYSMensagem::btnSimClick);
  connect(btnNao, &QPushButton::clicked, this, &TfrmSYSMensagem::btnNaoClick);

  Timer1 = new QTimer(this);
  Timer1->setInterval(1000);
  Timer2 = new QTimer(this);
  Timer2->setInterval(1000);
  connect(Timer1, &QTimer::timeout, this, &TfrmSYSMensagem::Timer1Timer);
  connect(Timer2, &QTimer::timeout, this, &TfrmSYSMensagem::Timer2Timer);
  Timer1->start();

  // The window is centred on the primary screen and is not moved when there is none.
  if (QScreen* tela = QGuiApplication::primaryScreen()) move(tela->geometry().center() - rect().center());
}

void TfrmSYSMensagem::resizeEvent(QResizeEvent* evento) {
  QDialog::resizeEvent(evento);
  // Both panels take the bottom 48 pixels across the full width, at 147 for the usual height and
  // at 304 once Exibir makes the window 352 tall.
  for (QWidget* painel : {pnOK, pnSimNao}) {
    painel->setGeometry(0, height() - kAlturaPainel, width(), kAlturaPainel);
    // The raise keeps the panel above the message label, whose 184-pixel height reaches past the
    // bottom of the window.
    painel->raise();
  }
}

// OK and Sim give the same result.
void TfrmSYSMensagem::btnOKClick() { done(kResultadoSim); }
void TfrmSYSMensagem::btnSimClick() { done(kResultadoSim); }
void TfrmSYSMensagem::btnNaoClick() { done(kResultadoNao); }

void TfrmSYSMensagem::FormKeyDown(int key) {
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  // Exibir hides pnSimNao, so here pnOK is the panel not hidden, and only Enter acts; Escape does
  // nothing then.
  if (!pnOK->isHidden()) {
    if (enter) btnOK->click();
  } else if (enter) {
    btnSim->click();
  } else if (key == Qt::Key_Escape) {
    btnNao->click();
  }
}

// Keys are not passed on to QDialog, so Escape does not reject the dialog by itself and every
// other key is dropped.
void TfrmSYSMensagem::keyPressEvent(QKeyEvent* evento) { FormKeyDown(evento->key()); }

void TfrmSYSMensagem::Timer1Timer() {
  // Exibir sets bLigarTimer before exec. At the first one-second tick, false stops both timers, so
  // the probe never runs. True starts Timer2, which then runs the probe every second.
  if (!bLigarTimer) {
    Timer1->stop();
    Timer2->stop();
  } else if (!Timer2->isActive()) {
    Timer2->start();
  }
}

void TfrmSYSMensagem::Timer2Timer() {
  if (AoRepetirVerificacao) AoRepetirVerificacao();
}

// Installs itself as the program's message system for its whole life; the destructor clears it.
MensagemSistemaQt::MensagemSistemaQt(bool semTela) : semTela_(semTela) { DefinirMensagemSistema(this); }

MensagemSistemaQt::~MensagemSistemaQt() { DefinirMensagemSistema(nullptr); }

int MensagemSistemaQt::Exibir(const PedidoMensagemSistema& pedido) {
  if (semTela_) {
    RegistrarCaixaSemTela(kTituloMensagem, pedido.Texto);
    return kResultadoSim;
  }
  TfrmSYSMensagem janela;
  // frmSYSMensagem points to this stack window only while exec runs and is cleared right after.
  frmSYSMensagem = &janela;
  janela.lblMensagem->setText(pedido.Texto);
  janela.bLigarTimer = pedido.LigarTimer;
  if (pedido.Tipo == u"ATENCAO") {
    janela.imgWarning->show();
    janela.imgError->hide();
  } else if (pedido.Tipo == u"ERRO") {
    janela.imgWarning->hide();
    janela.imgError->show();
  }
  // The taller window moves the button panels down through resizeEvent.
  if (pedido.Alto) janela.setFixedHeight(352);
  janela.pnSimNao->hide();
  // Capturing by reference holds only because the request and the window both outlive exec. A
  // probe that returns true closes the window with reject, so exec then returns QDialog::Rejected.
  janela.AoRepetirVerificacao = [&pedido, &janela] {
    if (pedido.RepetirVerificacao && pedido.RepetirVerificacao()) janela.reject();
  };
  const int resultado = janela.exec();
  frmSYSMensagem = nullptr;
  return resultado;
}
