/*
 * Watches on a timer for close requests the updater leaves on the server's share, and counts down
 * before ending the program. The instance in the Verificador role registers itself as the global
 * one and runs the check; when a matching request's stamp cannot be written, it opens a separate
 * modal instance in the Contagem role. That instance's per-tick timer lowers a shown countdown and
 * calls the end-of-program callback on the twentieth tick. Both roles share one layout and both
 * timers; the role decides which timer starts and whether the instance registers. The free helpers
 * write each stamp as days since 30 Dec 1899 in scientific notation.
 */
#include "service/programa/quor_upda_fech.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

#include <cmath>
#include <cstdio>
#include <utility>

#include "data/funcoes/funcoes_arquivo.h"
#include "platform/caminhos.h"
#include "platform/compartilhamento.h"
#include "platform/win1252.h"
#include "service/programa/fonte_pixels.h"

TfrmQuorUpdaFech* frmQuorUpdaFech = nullptr;

namespace {

constexpr int kLarguraQuorUpdaFech = 479;
constexpr int kAlturaQuorUpdaFech = 180;
// Countdown ticks shown before the end-of-program callback runs.
constexpr int kTicks = 20;

QLabel* Rotulo(QWidget* pai, const QString& nome, const QString& texto, const QRect& onde, const QFont& fonte,
               bool azul) {
  auto* rotulo = new QLabel(texto, pai);
  rotulo->setObjectName(nome);
  rotulo->setGeometry(onde);
  rotulo->setFont(fonte);
  // Blue labels get navy text; the others keep the palette's colour.
  if (azul) rotulo->setStyleSheet(QStringLiteral("color: #000080;"));
  return rotulo;
}

}  // namespace

// Formats the magnitude, then rebuilds the sign and widens the exponent to four digits:
// 46296.123456789 gives " 4.62961234567890E+0004", and 0 gives " 0.00000000000000E+0000".
QString TextoDiasCientifico(double dias) {
  char texto[64];
  std::snprintf(texto, sizeof texto, "%.14E", std::fabs(dias));  // "4.62961234567890E+04"
  const QString numero = QString::fromLatin1(texto);
  const qsizetype e = numero.indexOf(u'E');
  const int expoente = numero.mid(e + 1).toInt();
  return QString(dias < 0 ? u'-' : u' ') + numero.left(e) + QStringLiteral("E") + (expoente < 0 ? u'-' : u'+') +
         QStringLiteral("%1").arg(std::abs(expoente), 4, 10, QChar(u'0'));
}

// Whole days from 30 Dec 1899 plus the day's fraction: 31 Dec 1899 at 12:00 is 1 + 43200000 /
// 86400000 = 1.5, and 29 Dec 1899 at 06:00 is -1 + 0.25 = -0.75.
double DiasDesde1899(const QDateTime& momento) {
  return static_cast<double>(QDate(1899, 12, 30).daysTo(momento.date())) +
         static_cast<double>(momento.time().msecsSinceStartOfDay()) / 86400000.0;
}

TfrmQuorUpdaFech::TfrmQuorUpdaFech(std::function<void()> EncerrarPrograma, const TemposFechamento& tempos)
    : TfrmQuorUpdaFech(Papel::Verificador, std::move(EncerrarPrograma), tempos) {}

TfrmQuorUpdaFech::TfrmQuorUpdaFech(Papel papel, std::function<void()> EncerrarPrograma, const TemposFechamento& tempos)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      papel_(papel),
      encerrarPrograma_(std::move(EncerrarPrograma)),
      tempos_(tempos) {
  MontarTela();
  FormCreate();
  // Only the checker becomes the global instance; countdown instances stay unregistered and their
  // destructor returns at once.
  if (papel_ == Papel::Verificador) {
    frmQuorUpdaFech = this;
    RegistrarJanelaFechamento(this);
  }
}

TfrmQuorUpdaFech::~TfrmQuorUpdaFech() {
  if (papel_ != Papel::Verificador) return;
  RegistrarJanelaFechamento(nullptr);
  if (frmQuorUpdaFech == this) frmQuorUpdaFech = nullptr;
}

void TfrmQuorUpdaFech::MontarTela() {
  setObjectName(QStringLiteral("frmQuorUpdaFech"));
  setWindowTitle(QStringLiteral("Atualização do Software"));
  setFixedSize(kLarguraQuorUpdaFech, kAlturaQuorUpdaFech);
  setAutoFillBackground(true);
  QPalette fundo = palette();
  fundo.setColor(QPalette::Window, Qt::white);
  setPalette(fundo);

  const QString verdana = QStringLiteral("Verdana");
  lblTitulo = Rotulo(this, QStringLiteral("lblTitulo"), QStringLiteral("Atualização do Software"),
                     QRect(16, 12, kLarguraQuorUpdaFech - 32, 26), FonteEmPixels(verdana, 19, true), true);
  lblPrograma = Rotulo(this, QStringLiteral("lblPrograma"), QString(), QRect(0, 46, kLarguraQuorUpdaFech, 22),
                       FonteEmPixels(verdana, 15, true), true);
  lblPrograma->setAlignment(Qt::AlignCenter);
  lblMensagem = Rotulo(this, QStringLiteral("lblMensagem"),
                       QStringLiteral("O software será encerrado automaticamente para atualização em "),
                       QRect(16, 84, kLarguraQuorUpdaFech - 32, 18), FonteEmPixels(verdana, 13, false), false);
  lblTempo = Rotulo(this, QStringLiteral("lblTempo"), QStringLiteral("20 segundos..."), QRect(16, 104, 200, 18),
                    FonteEmPixels(verdana, 13, true), false);
  btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
  btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
  btnCancelar->setGeometry(kLarguraQuorUpdaFech - 16 - 100, kAlturaQuorUpdaFech - 16 - 30, 100, 30);
  connect(btnCancelar, &QPushButton::clicked, this, &TfrmQuorUpdaFech::btnCancelarClick);

  tmrVeriAtiv = new QTimer(this);
  tmrVeriAtiv->setInterval(tempos_.Verificacao);
  connect(tmrVeriAtiv, &QTimer::timeout, this, &TfrmQuorUpdaFech::tmrVeriAtivTimer);
  tmrContagem = new QTimer(this);
  tmrContagem->setInterval(tempos_.Contagem);
  connect(tmrContagem, &QTimer::timeout, this, &TfrmQuorUpdaFech::tmrContagemTimer);

  if (QScreen* tela = QGuiApplication::primaryScreen())
    move(tela->availableGeometry().center() - QPoint(kLarguraQuorUpdaFech / 2, kAlturaQuorUpdaFech / 2));
}

void TfrmQuorUpdaFech::FormCreate() {
  // A countdown instance never checks; ExibirForm starts its countdown timer instead.
  if (papel_ == Papel::Verificador) tmrVeriAtiv->start();
}

void TfrmQuorUpdaFech::DefinirArquivoAtivo(const QString& nome) { gs_NomeAtivApli = nome; }

void TfrmQuorUpdaFech::DefinirTempos(const TemposFechamento& tempos) {
  tempos_ = tempos;
  // Both timers take the new intervals, so later checks and ticks use them.
  tmrVeriAtiv->setInterval(tempos_.Verificacao);
  tmrContagem->setInterval(tempos_.Contagem);
}

QString TfrmQuorUpdaFech::LerIniUpdaFech(const QString& Arquivo, const QString& Secao, const QString& Chave,
                                         const QString& Padrao) {
  return LerIni(Arquivo, Secao, Chave, Padrao);
}

QString TfrmQuorUpdaFech::PastaPedidoFechamento(const QString& servidor) {
  const QString instalacao = QStringLiteral("\\\\") + servidor + QStringLiteral("\\C\\QuorinWin\\");
  if (QFileInfo(CaminhoLocal(instalacao + QStringLiteral("Quorin.exe"))).isFile()) return instalacao;
  return QStringLiteral("\\\\") + servidor + QStringLiteral("\\QuorinWin\\");
}

void TfrmQuorUpdaFech::tmrVeriAtivTimer() {
  tmrVeriAtiv->stop();
  try {
    // With no PastaDoPrograma set, Quorin.Ini is read from the executable's folder.
    const QString pasta = PastaDoPrograma.isEmpty() ? QCoreApplication::applicationDirPath() : PastaDoPrograma;
    const QString servidor =
        LerIniUpdaFech(QDir(pasta).filePath(QStringLiteral("Quorin.Ini")), QStringLiteral("Configuracoes"),
                       QStringLiteral("Servidor"), QString());
    // Without a server name there is no share to look on.
    if (!servidor.isEmpty()) {
      const QString nome = gs_NomeAtivApli + QStringLiteral("_CLOSE");
      for (const QString& arquivo : ArquivosDaMascara(PastaPedidoFechamento(servidor) + nome)) {
        // A request whose stamp was written is skipped; one that is in use, or that cannot be
        // opened, written or closed, leads to the countdown.
        if (CriarAtivo(arquivo)) continue;
        // The ExibirContagem hook, when set, replaces the modal countdown.
        if (ExibirContagem)
          ExibirContagem();
        else
          ExibirForm(encerrarPrograma_, tempos_);
        // Checks after a countdown run at the DepoisDoDialogo interval until DefinirTempos sets
        // the intervals again.
        tmrVeriAtiv->setInterval(tempos_.DepoisDoDialogo);
      }
    }
  } catch (...) {
    // the next check tries again
  }
  tmrVeriAtiv->start();
}

bool TfrmQuorUpdaFech::CriarAtivo(const QString& Arquivo) {
  try {
    // The updater holds its request open while it wants the program closed.
    if (ArquivoEmUso(Arquivo)) return false;
    ArquivoExclusivo arquivo;
    if (!arquivo.Abrir(CaminhoLocal(Arquivo), ArquivoExclusivo::Modo::Substituir)) return false;
    const bool escrito = arquivo.Escrever(
        ParaAnsi(QStringLiteral("ATIVADO EM ") + TextoDiasCientifico(DiasDesde1899(QDateTime::currentDateTime()))) +
        "\r\n");
    // Closing must also succeed, so a stamp that was written but failed to close still counts as a
    // failure.
    return arquivo.Fechar() && escrito;
  } catch (...) {
    return false;
  }
}

void TfrmQuorUpdaFech::ExibirForm(const std::function<void()>& EncerrarPrograma, const TemposFechamento& tempos) {
  // Lives on the stack: exec() blocks until the dialog closes, and the dialog and its timers are
  // destroyed on return.
  TfrmQuorUpdaFech contagem(Papel::Contagem, EncerrarPrograma, tempos);
  contagem.gi_Tempo = 0;
  contagem.tmrContagem->start();
  // Shows the running executable's file name, without its folder.
  contagem.lblPrograma->setText(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
  contagem.exec();
}

void TfrmQuorUpdaFech::tmrContagemTimer() {
  // Stopped while the tick is handled and restarted at the end, so one tick finishes before the
  // next begins.
  tmrContagem->stop();
  // gi_Tempo starts at 0, so the first tick shows 19 and the twentieth shows 0.
  lblTempo->setText(QString::number(kTicks - 1 - gi_Tempo) + QStringLiteral(" segundos..."));
  ++gi_Tempo;
  lblTempo->repaint();
  // Runs once: gi_Tempo reaches 20 only on the twentieth tick and keeps rising after it.
  if (gi_Tempo == kTicks && encerrarPrograma_) encerrarPrograma_();
  tmrContagem->start();
}

// Closing ends exec() in ExibirForm, which destroys the countdown before its twentieth tick, so
// the program is not ended.
void TfrmQuorUpdaFech::btnCancelarClick() { close(); }
