#include "service/programa/instancia_unica.h"

#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>

#include "data/funcoes/funcoes_log.h"
#include "platform/caminhos.h"
#include "platform/nome_abstrato.h"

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

// The process id of a message line "<tipo> <pid>" (its end taken off); 0 when the line is not one.
qint64 PidDaMensagem(const QByteArray& linha, char tipo) {
  if (linha.size() < 3 || linha[0] != tipo || linha[1] != ' ') return 0;
  const QByteArray numero = linha.mid(2);
  for (char c : numero) {
    if (c < '0' || c > '9') return 0;
  }
  bool valido = false;
  const qint64 pid = numero.toLongLong(&valido);
  return valido ? pid : 0;
}

enum class Leitura { Incompleta, Linha, Invalida };

// The next line a peer sent, without its end. Invalida once kLinhaInstanciaMaxima bytes came
// without a line end.
Leitura LerLinha(QLocalSocket* socket, QByteArray& linha) {
  const QByteArray inicio = socket->peek(kLinhaInstanciaMaxima);
  const qsizetype fim = inicio.indexOf('\n');
  if (fim < 0) return inicio.size() >= kLinhaInstanciaMaxima ? Leitura::Invalida : Leitura::Incompleta;
  linha = socket->read(fim + 1).chopped(1);
  return Leitura::Linha;
}

// The user and the process at the other end of a connected local socket, as the system knows them
// (for the connecting side, the process that listens); false when it does not say.
bool ParDoSocket(QLocalSocket* socket, ucred& par) {
  const qintptr descritor = socket->socketDescriptor();
  socklen_t tamanho = sizeof par;
  return descritor >= 0 &&
         ::getsockopt(static_cast<int>(descritor), SOL_SOCKET, SO_PEERCRED, &par, &tamanho) == 0 &&
         tamanho == sizeof par;
}

bool ParDoMesmoUsuario(QLocalSocket* socket) {
  ucred par{};
  return ParDoSocket(socket, par) && par.uid == ::getuid();
}

// The one line a start writes when the name is held by a process of another user.
void RegistrarNomeDeOutroUsuario(const QString& nome, uid_t usuario) {
  GravarLog(QStringLiteral("MutexControl - o canal de cópia única %1 está ocupado por um programa de outro usuário "
                           "(uid %2); o programa segue sem essa proteção.")
                .arg(nome)
                .arg(usuario));
}

}  // namespace

QString NomeInstanciaUnica() {
  // The Windows root stands for the machine the copies share; copies on different roots (the test
  // runs, each on a root of its own) never meet.
  const QByteArray raiz = QCryptographicHash::hash(RaizWindows().toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
  return QStringLiteral("/GerenciadorQuorinImpressao.%1.%2").arg(::getuid()).arg(QString::fromLatin1(raiz));
}

ControleInstancia::ControleInstancia(const QString& nome, QObject* pai, std::chrono::milliseconds prazo)
    : QObject(pai), nome_(nome), prazo_(prazo) {
  prazoResposta_.setSingleShot(true);
  connect(&prazoResposta_, &QTimer::timeout, this, &ControleInstancia::DesistirDaResposta);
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
  for (int tentativa = 0; tentativa < kTentativasInstancia; ++tentativa) {
    if (CriarMutexInstancia() || AvisarInstanciaAnterior()) return;
  }
  // Neither taken nor reached: the program goes on without this guard. A holder that takes no link
  // (its queue of waiting links full) costs the two tries, at every start: the log says whose it is
  // when another user's.
  const std::optional<uid_t> usuario = UsuarioQueEscuta(nome_);
  if (usuario && *usuario != ::getuid()) RegistrarNomeDeOutroUsuario(nome_, *usuario);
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
  anterior_ = nullptr;
  auto* socket = new QLocalSocket(this);
  socket->setSocketOptions(QLocalSocket::AbstractNamespaceOption);
  socket->connectToServer(nome_);
  if (!socket->waitForConnected(static_cast<int>(kPrazoConexaoInstancia.count()))) {
    socket->deleteLater();
    return false;
  }
  aguardandoResposta_ = true;
  ucred par{};
  const bool conhecido = ParDoSocket(socket, par);
  if (!conhecido || par.uid != ::getuid()) {
    // The name is held by a process of another user: nothing is said to it, nothing it says
    // counts, and this copy goes on as the only one.
    if (conhecido) RegistrarNomeDeOutroUsuario(nome_, par.uid);
    socket->abort();
    socket->deleteLater();
    DesistirDaResposta();
    return true;
  }
  pidAnterior_ = par.pid;
  anterior_ = socket;
  socket->setReadBufferSize(kLinhaInstanciaMaxima);
  connect(socket, &QLocalSocket::readyRead, this, [this, socket] { ReceberResposta(socket); });
  // When the running copy ends (or is ended by this one), this copy takes the name for the copies
  // that start after it.
  connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
    if (anterior_ == socket) {
      anterior_ = nullptr;
      DesistirDaResposta();
    }
    socket->deleteLater();
    CriarMutexInstancia();
  });
  socket->write(Mensagem(kAnuncio));
  socket->flush();
  prazoResposta_.start(prazo_);
  return true;
}

void ControleInstancia::AceitarNovaCopia() {
  while (QLocalSocket* socket = servidor_->nextPendingConnection()) {
    // A process of another user, or a link over the bound, is closed at once, unread.
    if (!ParDoMesmoUsuario(socket) || novasCopias_.size() >= kConexoesInstanciaMaximas) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    novasCopias_.insert(socket);
    socket->setReadBufferSize(kLinhaInstanciaMaxima);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { ReceberAnuncio(socket); });
    connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
      novasCopias_.remove(socket);
      socket->deleteLater();
    });
  }
}

void ControleInstancia::ReceberAnuncio(QLocalSocket* socket) {
  QByteArray linha;
  const Leitura leitura = LerLinha(socket, linha);
  if (leitura == Leitura::Incompleta) return;
  // One line a link: whatever comes after it ends the link.
  disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
  connect(socket, &QLocalSocket::readyRead, socket, &QLocalSocket::abort);
  if (leitura == Leitura::Invalida || PidDaMensagem(linha, kAnuncio) == 0 || socket->bytesAvailable() > 0) {
    socket->abort();
    return;
  }
  // A copy still starting has no main window and does not answer; the marker stops the new copy.
  if (!janela_) return;
  RestaurarJanela();
  socket->write(Mensagem(kResposta));
  socket->flush();
  emit NovaCopiaAtendida();
}

void ControleInstancia::ReceberResposta(QLocalSocket* socket) {
  if (!aguardandoResposta_ || socket != anterior_) {
    // Past its time or answered: nothing counts any more, and the link is kept only to learn when
    // the running copy ends.
    socket->readAll();
    return;
  }
  QByteArray linha;
  const Leitura leitura = LerLinha(socket, linha);
  if (leitura == Leitura::Incompleta) return;
  const qint64 remetente = leitura == Leitura::Linha ? PidDaMensagem(linha, kResposta) : 0;
  if (remetente == 0 || remetente != pidAnterior_) {
    // Not the answer of the process that listens on the name: the link ends.
    DesistirDaResposta();
    socket->abort();
    return;
  }
  // An answer whose sender is gone (this copy ended it after getting past the marker) is ignored:
  // this copy is then the one that keeps running.
  if (!ProcessoVivo(remetente)) {
    DesistirDaResposta();
    return;
  }
  aguardandoResposta_ = false;
  prazoResposta_.stop();
  respondeu_ = remetente;
  emit EncerramentoPedido();
}

void ControleInstancia::DesistirDaResposta() {
  if (!aguardandoResposta_) return;
  aguardandoResposta_ = false;
  prazoResposta_.stop();
  // Said once the event loop runs: this may come during the load step, before anyone listens.
  QTimer::singleShot(0, this, &ControleInstancia::SemResposta);
}

void ControleInstancia::RestaurarJanela() {
  if (janela_->isMinimized()) janela_->showNormal();
  janela_->raise();
  janela_->activateWindow();
}
