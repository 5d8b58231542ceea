#include "service/programa/dialogos_qt.h"

#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QPushButton>
#include <QThread>

namespace {

QMessageBox::Icon Icone(TipoDialogo tipo) {
  switch (tipo) {
    case TipoDialogo::Aviso: return QMessageBox::Warning;
    case TipoDialogo::Erro: return QMessageBox::Critical;
    case TipoDialogo::Informacao: return QMessageBox::Information;
    case TipoDialogo::Confirmacao: return QMessageBox::Question;
  }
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

QMessageBox* NovaCaixa(TipoDialogo tipo, BotoesDialogo botoes, const QString& texto, const QString& titulo) {
  auto* caixa = new QMessageBox(Icone(tipo), titulo.isEmpty() ? TituloPadrao(tipo) : titulo, texto);
  switch (botoes) {
    case BotoesDialogo::Ok:
      caixa->setStandardButtons(QMessageBox::Ok);
      break;
    case BotoesDialogo::SimNao:
      caixa->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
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
  return botoes == BotoesDialogo::Ok ? RespostaDialogo::Ok : RespostaDialogo::Cancelar;
}

RespostaDialogo MostrarModal(TipoDialogo tipo, BotoesDialogo botoes, const QString& texto, const QString& titulo) {
  QMessageBox* caixa = NovaCaixa(tipo, botoes, texto, titulo);
  caixa->exec();
  const RespostaDialogo resposta = Resposta(caixa->standardButton(caixa->clickedButton()), botoes);
  delete caixa;
  return resposta;
}

bool NaThreadPrincipal() { return qApp && QThread::currentThread() == qApp->thread(); }

}  // namespace

DialogosQt::DialogosQt() { DefinirDialogos(this); }

DialogosQt::~DialogosQt() { DefinirDialogos(nullptr); }

RespostaDialogo DialogosQt::Perguntar(TipoDialogo tipo, BotoesDialogo botoes, const QString& texto,
                                      const QString& titulo) {
  if (!qApp) return Resposta(QMessageBox::NoButton, botoes);
  if (NaThreadPrincipal()) return MostrarModal(tipo, botoes, texto, titulo);
  RespostaDialogo resposta = Resposta(QMessageBox::NoButton, botoes);
  QMetaObject::invokeMethod(
      qApp, [&] { resposta = MostrarModal(tipo, botoes, texto, titulo); }, Qt::BlockingQueuedConnection);
  return resposta;
}

void DialogosQt::Avisar(TipoDialogo tipo, const QString& texto, const QString& titulo) {
  if (!qApp) return;
  if (NaThreadPrincipal()) {
    MostrarModal(tipo, BotoesDialogo::Ok, texto, titulo);
    return;
  }
  QMetaObject::invokeMethod(
      qApp,
      [tipo, texto, titulo] {
        QMessageBox* caixa = NovaCaixa(tipo, BotoesDialogo::Ok, texto, titulo);
        caixa->setAttribute(Qt::WA_DeleteOnClose);
        caixa->show();
      },
      Qt::QueuedConnection);
}

void FecharCaixasAbertas() {
  for (QWidget* janela : QApplication::topLevelWidgets()) {
    if (auto* caixa = qobject_cast<QMessageBox*>(janela); caixa && caixa->isVisible()) caixa->reject();
  }
}
