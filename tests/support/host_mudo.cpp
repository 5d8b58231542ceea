/*
 * Loopback doubles for a database host that goes quiet. PortaMuda either fills a backlog-0
 * listener with its own connects so that later connects hang, or runs an accept thread that only
 * stores accepted descriptors under mutex_ for EsperarConexao to poll. RepetidorSilenciavel reads
 * the test server's port from banco_teste::Servidor(), accepts on a port of its own, opens a
 * matching upstream connection for each client and starts a Repetir thread that copies bytes both
 * ways until mudo_ is set. Both destructors set parar_, join every thread and then close every
 * descriptor; each wait in the threads is bounded by poll or usleep, so they notice parar_
 * quickly.
 */
#include "support/host_mudo.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "support/banco_teste.h"

namespace {

// Port 0 lets bind pick any free port, which Escutar reads back with getsockname.
sockaddr_in EnderecoLocal(int porta) {
  sockaddr_in endereco{};
  endereco.sin_family = AF_INET;
  endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  endereco.sin_port = htons(static_cast<uint16_t>(porta));
  return endereco;
}

// A listener on a free loopback port; its port in `porta`.
int Escutar(int fila, int& porta) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in endereco = EnderecoLocal(0);
  socklen_t tamanho = sizeof endereco;
  // The steps short-circuit in order: at the first failure the function returns -1 and leaves
  // porta unchanged.
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco) != 0 || ::listen(fd, fila) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&endereco), &tamanho) != 0)
    return -1;
  porta = ntohs(endereco.sin_port);
  return fd;
}

// Waits for a descriptor to be readable, a tenth of a second at most.
bool Legivel(int fd) {
  pollfd p{fd, POLLIN, 0};
  // A positive count also covers error or hang-up events; the 100 ms bound lets callers recheck
  // their stop flag.
  return ::poll(&p, 1, 100) > 0;
}

// Takes the connections of a listener until `parar`, handing each to `nova`.
template <typename F>
void AceitarAte(int escuta, const std::atomic<bool>& parar, F nova) {
  // parar is seen within about 100 ms, since Legivel bounds each wait; a failed accept is ignored
  // and the loop goes on.
  while (!parar) {
    if (!Legivel(escuta)) continue;
    const int fd = ::accept4(escuta, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd >= 0) nova(fd);
  }
}

}  // namespace

PortaMuda::PortaMuda(Modo modo) {
  if (modo == Modo::SemConexao) {
    // A queue of one waiting connection (backlog 0), filled at once and never accepted: the system
    // drops every further SYN, and the connecting side waits for an answer that never comes.
    escuta_ = Escutar(0, porta_);
    for (int i = 0; i < 2; ++i) {
      // Non-blocking, so each connect returns at once and its handshake completes in the
      // background.
      const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
      const sockaddr_in endereco = EnderecoLocal(porta_);
      ::connect(fd, reinterpret_cast<const sockaddr*>(&endereco), sizeof endereco);
      enchimento_.push_back(fd);
    }
    ::usleep(100000);  // the handshakes of the filling connections, on loopback
    return;
  }
  // SemResposta: connections are accepted and kept open in aceitas_, but nothing is ever read from
  // or written to them.
  escuta_ = Escutar(16, porta_);
  thread_ = std::thread([this] { Aceitar(); });
}

void PortaMuda::Aceitar() {
  AceitarAte(escuta_, parar_, [this](int fd) {
    std::lock_guard trava(mutex_);
    aceitas_.push_back(fd);
  });
}

bool PortaMuda::EsperarConexao(int ms) {
  // Checks every 20 ms: for ms = 50 it checks at 0, 20 and 40 and returns false after three 20 ms
  // sleeps.
  for (int passado = 0; passado < ms; passado += 20) {
    {
      std::lock_guard trava(mutex_);
      if (!aceitas_.empty()) return true;
    }
    ::usleep(20000);
  }
  return false;
}

PortaMuda::~PortaMuda() {
  // Set before the join, because the accept thread leaves its loop only after seeing parar_; after
  // the join aceitas_ is read without the mutex.
  parar_ = true;
  if (thread_.joinable()) thread_.join();
  for (int fd : aceitas_) ::close(fd);
  for (int fd : enchimento_) ::close(fd);
  if (escuta_ >= 0) ::close(escuta_);
}

RepetidorSilenciavel::RepetidorSilenciavel() {
  const QString servidor = banco_teste::Servidor();
  // The text after the first '/' is parsed as the port: "host/3100" gives 3100.
  destino_ = servidor.mid(servidor.indexOf(u'/') + 1).toInt();
  escuta_ = Escutar(16, porta_);
  thread_ = std::thread([this] { Aceitar(); });
}

QString RepetidorSilenciavel::Banco(const QString& banco) const {
  return QString("127.0.0.1/%1").arg(porta_) + banco.mid(banco.indexOf(u':'));
}

void RepetidorSilenciavel::Aceitar() {
  AceitarAte(escuta_, parar_, [this](int cliente) {
    const int servidor = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in endereco = EnderecoLocal(destino_);
    // The upstream connect blocks the accept thread; when it fails the client is closed at once,
    // so it sees its link end.
    if (::connect(servidor, reinterpret_cast<const sockaddr*>(&endereco), sizeof endereco) != 0) {
      ::close(cliente);
      ::close(servidor);
      return;
    }
    // Repetir never closes its descriptors; they are recorded here so the destructor closes both
    // ends after every relay thread has joined.
    std::lock_guard trava(mutex_);
    ligacoes_.push_back(cliente);
    ligacoes_.push_back(servidor);
    threads_.emplace_back([this, cliente, servidor] { Repetir(cliente, servidor); });
  });
}

void RepetidorSilenciavel::Repetir(int cliente, int servidor) {
  char bytes[65536];
  pollfd lados[2] = {{cliente, POLLIN, 0}, {servidor, POLLIN, 0}};
  while (!parar_) {
    // While muted, poll is skipped: incoming bytes stay unread in the kernel buffers, the
    // connections stay open, and the loop only sleeps and rechecks parar_.
    if (mudo_ || ::poll(lados, 2, 100) <= 0) {
      if (mudo_) ::usleep(100000);
      continue;
    }
    for (int i = 0; i < 2; ++i) {
      if (!lados[i].revents) continue;
      const ssize_t lidos = ::read(lados[i].fd, bytes, sizeof bytes);
      // End of stream or an error on either side ends the relay in both directions.
      if (lidos <= 0) return;
      for (ssize_t escritos = 0; escritos < lidos;) {
        // 1 - i is the other side: bytes read from the client (0) go to the server (1), and the
        // other way round.
        const ssize_t n = ::write(lados[1 - i].fd, bytes + escritos, static_cast<size_t>(lidos - escritos));
        if (n <= 0) return;
        escritos += n;
      }
    }
  }
}

RepetidorSilenciavel::~RepetidorSilenciavel() {
  parar_ = true;
  if (thread_.joinable()) thread_.join();
  // Each relay thread ends within about 100 ms of parar_, since both the poll and the muted sleep
  // are bounded.
  for (std::thread& thread : threads_) thread.join();
  for (int fd : ligacoes_) ::close(fd);
  if (escuta_ >= 0) ::close(escuta_);
}
