// A peer of the single-copy channel that is not the program's guard, for the tests: a process of
// another user, or one of this user that says whatever it is told.
//   quorin_par <name> escutar [line]   listens on the name and prints "escutando" ("ocupado" when it
//                                      cannot); each line a link brings is answered with `line`
//                                      ("2 %p" when not given)
//   quorin_par <name> conectar [line]  connects to the name and prints "conectado" ("sem conexao"
//                                      when it cannot), sends `line` ("1 %p" when not given), then
//                                      prints "resposta <line>" for each line it gets and "fechada"
//                                      when the other side closes the link
//   quorin_par <name> ocupar           listens on the name and takes no link: its queue of links
//                                      waiting to be taken is full from the start, so that no one
//                                      can connect; prints "ocupando" ("ocupado" when it cannot)
// "%p" in a line stands for this process's id; each line goes out with a line end. It ends when its
// standard input closes.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSocketNotifier>

#include <cstddef>
#include <cstdio>
#include <cstring>

namespace {

void Dizer(const QByteArray& texto) {
  std::printf("%s\n", texto.constData());
  std::fflush(stdout);
}

QByteArray Linha(int argc, char* argv[], const char* padrao) {
  QByteArray linha = argc > 3 ? QByteArray(argv[3]) : QByteArray(padrao);
  return linha.replace("%p", QByteArray::number(QCoreApplication::applicationPid())) + '\n';
}

// Listens on the abstract name with room for one waiting link and fills it with a link of its own;
// the listening socket is kept open, never read, until the process ends.
bool Ocupar(const QByteArray& nome) {
  sockaddr_un endereco{};
  endereco.sun_family = AF_UNIX;
  if (nome.size() + 1 > static_cast<qsizetype>(sizeof endereco.sun_path)) return false;
  std::memcpy(endereco.sun_path + 1, nome.constData(), static_cast<size_t>(nome.size()));
  const auto tamanho = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + static_cast<size_t>(nome.size()));
  const int escuta = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (escuta < 0 || ::bind(escuta, reinterpret_cast<const sockaddr*>(&endereco), tamanho) != 0 || ::listen(escuta, 0) != 0)
    return false;
  const int proprio = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  return proprio >= 0 && ::connect(proprio, reinterpret_cast<const sockaddr*>(&endereco), tamanho) == 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  if (argc < 3) return 2;
  const QString nome = QString::fromLocal8Bit(argv[1]);
  QLocalServer servidor;
  QLocalSocket cliente;

  if (std::strcmp(argv[2], "escutar") == 0) {
    const QByteArray resposta = Linha(argc, argv, "2 %p");
    servidor.setSocketOptions(QLocalServer::AbstractNamespaceOption);
    if (!servidor.listen(nome)) {
      Dizer("ocupado");
      return 1;
    }
    QObject::connect(&servidor, &QLocalServer::newConnection, [&servidor, resposta] {
      while (QLocalSocket* socket = servidor.nextPendingConnection()) {
        QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, resposta] {
          while (socket->canReadLine()) {
            socket->readLine();
            socket->write(resposta);
            socket->flush();
          }
        });
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      }
    });
    Dizer("escutando");
  } else if (std::strcmp(argv[2], "ocupar") == 0) {
    if (!Ocupar(QFile::encodeName(nome))) {
      Dizer("ocupado");
      return 1;
    }
    Dizer("ocupando");
  } else if (std::strcmp(argv[2], "conectar") == 0) {
    cliente.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    cliente.connectToServer(nome);
    if (!cliente.waitForConnected(10000)) {
      Dizer("sem conexao");
      return 1;
    }
    QObject::connect(&cliente, &QLocalSocket::readyRead, [&] {
      while (cliente.canReadLine()) Dizer("resposta " + cliente.readLine().trimmed());
    });
    QObject::connect(&cliente, &QLocalSocket::disconnected, [] { Dizer("fechada"); });
    Dizer("conectado");
    cliente.write(Linha(argc, argv, "1 %p"));
    cliente.flush();
  } else {
    return 2;
  }

  QSocketNotifier entrada(STDIN_FILENO, QSocketNotifier::Read);
  QObject::connect(&entrada, &QSocketNotifier::activated, [&] {
    char bytes[64];
    if (::read(STDIN_FILENO, bytes, sizeof bytes) <= 0) QCoreApplication::exit(0);
  });
  return app.exec();
}
