/*
 * Each box is a QMessageBox built by NovaCaixa from the request's type, buttons, text and title,
 * and Resposta maps the button that closed it back to a RespostaDialogo. Perguntar and Avisar
 * choose one of three paths: log and answer at once when semTela_ is set, run the box modally on
 * the main thread, or post it to qApp's thread from a worker. FecharCaixasAbertas rejects the
 * visible boxes so that a waiting exec returns. The constructor and destructor install and remove
 * this object through DefinirDialogos.
 */
#include "service/programa/dialogos_qt.h"

#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QThread>

#include "data/funcoes/funcoes_log.h"

namespace {

QMessageBox::Icon Icone(TipoDialogo tipo) {
  switch (tipo) {
    case TipoDialogo::Aviso: return QMessageBox::Warning;
    case TipoDialogo::Erro: return QMessageBox::Critical;
    case TipoDialogo::Informacao: return QMessageBox::Information;
    case TipoDialogo::Confirmacao: return QMessageBox::Question;
  }
  // A value outside the four cases gets no icon, just as TituloPadrao gives an empty title.
  return QMessageBox::NoIcon;
}

QString TituloPadrao(TipoDialogo tipo) {
  switch (tipo) {
    case TipoDialogo::Aviso: return QStringLiteral("Aviso");
    case TipoDialogo::Erro: return QStringLiteral("Erro");
    case TipoDialogo::Informacao: return QStringLiteral("Informação");
    case TipoDialogo::Confirmacao: return QStringLiteral("Confirmação");
  }
  return {};
}

QString Titulo(TipoDialogo tipo, const QString& titulo) { return titulo.isEmpty() ? TituloPadrao(tipo) : titulo; }

QMessageBox* NovaCaixa(TipoDialogo tipo, BotoesDialogo botoes, const QString& texto, const QString& titulo) {
  auto* caixa = new QMessageBox(Icone(tipo), Titulo(tipo, titulo), texto);
  switch (botoes) {
    case BotoesDialogo::Ok:
      caixa->setStandardButtons(QMessageBox::Ok);
      break;
    case BotoesDialogo::SimNao:
      caixa->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      // button() is asked only after setStandardButtons has created the buttons, so it finds them;
      // Yes as default matches what RespostaPadrao answers without a screen.
      caixa->button(QMessageBox::Yes)->setText(QStringLiteral("&Sim"));
      caixa->button(QMessageBox::No)->setText(QStringLiteral("&Não"));
      caixa->setDefaultButton(QMessageBox::Yes);
      break;
    case BotoesDialogo::OkCancelar:
      caixa->setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
      caixa->button(QMessageBox::Cancel)->setText(QStringLiteral("Cancelar"));
      break;
  }
  return caixa;
}

// A box closed without one of its buttons (the program asked to end while it was open) answers
// Cancelar, which is neither yes nor no; a box with only OK answers OK.
RespostaDialogo Resposta(QMessageBox::StandardButton botao, BotoesDialogo botoes) {
  switch (botao) {
    case QMessageBox::Ok: return RespostaDialogo::Ok;
    case QMessageBox::Yes: return RespostaDialogo::Sim;
    case QMessageBox::No: return RespostaDialogo::Nao;
    case QMessageBox::Cancel: return RespostaDialogo::Cancelar;
    default: break;
  }
  // A closing button outside the four: with SimNao or OkCancelar it gives Cancelar, with Ok alone
  // it gives Ok.
  return botoes == BotoesDialogo::Ok ? RespostaDialogo::Ok : RespostaDialogo::Cancelar;
}

RespostaDialogo MostrarModal(TipoDialogo tipo, BotoesDialogo botoes, const QString& texto, const QString& titulo) {
  QMessageBox* caixa = NovaCaixa(tipo, botoes, texto, titulo);
  caixa->exec();
  // A box closed by reject() has no clicked button, so standardButton gives NoButton and Resposta
  // falls back by the button set.
  const RespostaDialogo resposta = Resposta(caixa->standardButton(caixa->clickedButton()), botoes);
  // The box has no parent, so it is freed here by hand, after its answer has been read.
  delete caixa;
  return resposta;
}

// False without an application object, so no box is then run on an unknown thread.
bool NaThreadPrincipal() { return qApp && QThread::currentThread() == qApp->thread(); }

// The answer of a box's default button, as NovaCaixa sets it (Qt's own for OK/Cancelar: OK).
RespostaDialogo RespostaPadrao(BotoesDialogo botoes) {
  return botoes == BotoesDialogo::SimNao ? RespostaDialogo::Sim : RespostaDialogo::Ok;
}

}  // namespace

bool ProgramaSemTela() {
  const QString plataforma = QGuiApplication::platformName();
  // A platform that would draw windows still counts as unseen when it reports no primary screen.
  return plataforma == u"offscreen" || plataforma == u"minimal" || QGuiApplication::primaryScreen() == nullptr;
}

void RegistrarCaixaSemTela(const QString& titulo, const QString& texto) {
  // Each run of CR and LF becomes one blank, so "a\r\n\r\nb" is logged as "a b" on a single line.
  static const QRegularExpression quebras(QStringLiteral("[\\r\\n]+"));
  const QString linha = titulo + QStringLiteral(": ") + QString(texto).replace(quebras, QStringLiteral(" "));
  GravarLogEErroPadrao(linha);
}

DialogosQt::DialogosQt(bool semTela) : semTela_(semTela) { DefinirDialogos(this); }

DialogosQt::~DialogosQt() { DefinirDialogos(nullptr); }

RespostaDialogo DialogosQt::Perguntar(TipoDialogo tipo, BotoesDialogo botoes, const QString& texto,
                                      const QString& titulo) {
  if (semTela_) {
    RegistrarCaixaSemTela(Titulo(tipo, titulo), texto);
    return RespostaPadrao(botoes);
  }
  // With no application object no box can be shown: Ok for an Ok box, Cancelar otherwise.
  if (!qApp) return Resposta(QMessageBox::NoButton, botoes);
  if (NaThreadPrincipal()) return MostrarModal(tipo, botoes, texto, titulo);
  // Preset to the no-button answer, which stays if the queued call never runs.
  RespostaDialogo resposta = Resposta(QMessageBox::NoButton, botoes);
  // The worker blocks until the lambda has run on the main thread, so capturing its locals by
  // reference holds; from the main thread this would deadlock, which is why the check above comes
  // first.
  QMetaObject::invokeMethod(
      qApp, [&] { resposta = MostrarModal(tipo, botoes, texto, titulo); }, Qt::BlockingQueuedConnection);
  return resposta;
}

void DialogosQt::Avisar(TipoDialogo tipo, const QString& texto, const QString& titulo) {
  if (semTela_) {
    RegistrarCaixaSemTela(Titulo(tipo, titulo), texto);
    return;
  }
  if (!qApp) return;
  if (NaThreadPrincipal()) {
    MostrarModal(tipo, BotoesDialogo::Ok, texto, titulo);
    return;
  }
  // The worker does not wait here, so the lambda copies the type, text and title.
  QMetaObject::invokeMethod(
      qApp,
      [tipo, texto, titulo] {
        QMessageBox* caixa = NovaCaixa(tipo, BotoesDialogo::Ok, texto, titulo);
        // Shown without exec so the main thread is not held; the box frees itself when closed.
        caixa->setAttribute(Qt::WA_DeleteOnClose);
        caixa->show();
      },
      Qt::QueuedConnection);
}

void FecharCaixasAbertas() {
  for (QWidget* janela : QApplication::topLevelWidgets()) {
    // reject() closes the box and makes a running exec return, which answers it through Resposta.
    if (auto* caixa = qobject_cast<QMessageBox*>(janela); caixa && caixa->isVisible()) caixa->reject();
  }
}
