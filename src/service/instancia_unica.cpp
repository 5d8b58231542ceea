#include "service/instancia_unica.h"

#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>

#include "platform/caminhos.h"

namespace {

constexpr char kAnuncio = '1';
constexpr char kResposta = '2';

// A process that still runs: it exists and is not a zombie waiting to be collected.
bool ProcessoVivo(qint64 pid) {
  if (pid <= 0 || ::kill(static_cast<pid_t>(pid), 0) != 0) return false;
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return true;
  const QByteArray linha = stat.readAll();
  const qsizetype fimNome = linha.lastIndexOf(')');
  return fimNome < 0 || linha.size() < fimNome + 3 || (linha[fimNome + 2] != 'Z' && linha[fimNome + 2] != 'X');
}

QByteArray Mensagem(char tipo) {
  return QByteArray(1, tipo) + ' ' + QByteArray::number(QCoreApplication::applicationPid()) + '\n';
}

}  // namespace

QString NomeInstanciaUnica() {
  // The Windows root stands for the machine the copies share; copies on different roots (the test
  // runs, each on a root of its own) never meet.
  const QByteArray raiz = QCryptographicHash::hash(RaizWindows().toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
  return QStringLiteral("/GerenciadorQuorinImpressao.%1.%2").arg(::getuid()).arg(QString::fromLatin1(raiz));
}

ControleInstancia::ControleInstancia(const QString& nome, QObject* pai) : QObject(pai), nome_(nome) {
  VerificarInstanciaUnica();
}

ControleInstancia::~ControleInstancia() {
  if (servidor_) servidor_->close();
  if (anterior_) anterior_->abort();
}

bool ControleInstancia::Primeira() const { return servidor_ && servidor_->isListening(); }

void ControleInstancia::DefinirJanelaPrincipal(QWidget* janela) { janela_ = janela; }

bool ControleInstancia::RespostaValida() const { return ProcessoVivo(respondeu_); }

void ControleInstancia::VerificarInstanciaUnica() {
  // Taking the name is the test: only one listener can hold it. A holder that is gone between the
  // two steps leaves the name free for a second try.
  for (int tentativa = 0; tentativa < 2; ++tentativa) {
    if (CriarMutexInstancia() || AvisarInstanciaAnterior()) return;
  }
}

bool ControleInstancia::CriarMutexInstancia() {
  if (!servidor_) {
    servidor_ = new QLocalServer(this);
    servidor_->setSocketOptions(QLocalServer::AbstractNamespaceOption);
    connect(servidor_, &QLocalServer::newConnection, this, &ControleInstancia::AceitarNovaCopia);
  }
  return servidor_->isListening() || servidor_->listen(nome_);
}

bool ControleInstancia::AvisarInstanciaAnterior() {
  if (anterior_) anterior_->deleteLater();
  anterior_ = new QLocalSocket(this);
  anterior_->setSocketOptions(QLocalSocket::AbstractNamespaceOption);
  anterior_->connectToServer(nome_);
  if (!anterior_->waitForConnected(1000)) {
    anterior_->deleteLater();
    anterior_ = nullptr;
    return false;
  }
  QLocalSocket* socket = anterior_;
  connect(socket, &QLocalSocket::readyRead, this, [this, socket] { ProcessarMensagemInstancia(socket); });
  // When the running copy ends (or is ended by this one), this copy takes the name for the copies
  // that start after it.
  connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
    if (anterior_ == socket) anterior_ = nullptr;
    socket->deleteLater();
    CriarMutexInstancia();
  });
  socket->write(Mensagem(kAnuncio));
  socket->flush();
  return true;
}

void ControleInstancia::AceitarNovaCopia() {
  while (QLocalSocket* socket = servidor_->nextPendingConnection()) {
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { ProcessarMensagemInstancia(socket); });
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
  }
}

void ControleInstancia::ProcessarMensagemInstancia(QLocalSocket* socket) {
  while (socket->canReadLine()) {
    const QList<QByteArray> campos = socket->readLine().trimmed().split(' ');
    if (campos.size() != 2 || campos[0].size() != 1) continue;
    const qint64 remetente = campos[1].toLongLong();
    if (campos[0][0] == kAnuncio && socket != anterior_) {
      // A copy still starting has no main window and does not answer; the marker stops the new copy.
      if (!janela_) continue;
      RestaurarJanela();
      socket->write(Mensagem(kResposta));
      socket->flush();
      emit NovaCopiaAtendida();
    } else if (campos[0][0] == kResposta && socket == anterior_) {
      // An answer whose sender is gone (this copy ended it after getting past the marker) is
      // ignored: this copy is then the one that keeps running.
      if (ProcessoVivo(remetente)) {
        respondeu_ = remetente;
        emit EncerramentoPedido();
      }
    }
  }
}

void ControleInstancia::RestaurarJanela() {
  if (janela_->isMinimized()) janela_->showNormal();
  janela_->raise();
  janela_->activateWindow();
}
