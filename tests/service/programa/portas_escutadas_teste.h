#pragma once
// The department printers' ports of a test installation as pipes the test reads: a file port is
// rewritten by every ticket, a pipe keeps them all, in the order they came, across copies of the
// program. Each port "<name>.txt" is a link to the pipe "<name>.cano" that the test reads; the
// test can turn a printer off (the link leads to a pipe nobody reads, whose opening fails, as a
// printer that does not answer), on again, and hold a ticket in the middle of its writing (the pipe
// full and no longer read, so that the program's write waits for it).
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include "platform/win1252.h"

class PortasEscutadas {
 public:
  PortasEscutadas(const QString& pasta, const QStringList& nomes) : pasta_(pasta) {
    for (const QString& nome : nomes) {
      Porta& porta = portas_[nome];
      const QByteArray cano = Caminho(nome, ".cano"), morta = Caminho(nome, ".morta");
      ::unlink(cano.constData());
      ::unlink(morta.constData());
      if (::mkfifo(cano.constData(), 0666) != 0 || ::mkfifo(morta.constData(), 0666) != 0) continue;
      porta.fd = ::open(cano.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
      Apontar(nome, ".cano");
    }
    leitor_ = std::thread([this] {
      while (!parar_) {
        Ler();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    });
  }
  ~PortasEscutadas() {
    parar_ = true;
    leitor_.join();
    for (const auto& [nome, porta] : portas_)
      if (porta.fd >= 0) ::close(porta.fd);
  }
  PortasEscutadas(const PortasEscutadas&) = delete;
  PortasEscutadas& operator=(const PortasEscutadas&) = delete;

  bool Abertas() const {
    for (const auto& [nome, porta] : portas_)
      if (porta.fd < 0) return false;
    return !portas_.empty();
  }
  // Everything the port took so far, as text.
  QString Recebido(const QString& nome) {
    Ler();
    std::lock_guard trava(mutex_);
    return DeAnsi(portas_[nome].recebido);
  }

  // The printer stops answering: opening its port fails. What it took is kept.
  void Desligar(const QString& nome) { Apontar(nome, ".morta"); }
  // It answers again.
  void Ligar(const QString& nome) { Apontar(nome, ".cano"); }

  // The pipe is filled and no longer read: a ticket the program writes to it waits in its write.
  // What the port took before is read first; the filling is not part of what it took.
  void Segurar(const QString& nome) {
    Ler();
    std::lock_guard trava(mutex_);
    Porta& porta = portas_[nome];
    porta.segurada = true;
    const int escrita = ::open(Caminho(nome, ".cano").constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (escrita < 0) return;
    const QByteArray bloco(4096, 'x');
    ssize_t n;
    while ((n = ::write(escrita, bloco.constData(), static_cast<size_t>(bloco.size()))) > 0) porta.enchimento += n;
    while (::write(escrita, "x", 1) == 1) ++porta.enchimento;
    ::close(escrita);
  }
  // The program holds the held port open (its writer is the only one): a ticket is being written.
  bool EmUso(const QString& nome) {
    std::lock_guard trava(mutex_);
    pollfd p{portas_[nome].fd, POLLIN, 0};
    return ::poll(&p, 1, 0) == 1 && (p.revents & POLLHUP) == 0;
  }
  // The port is read again: the ticket held in it is written to its end.
  void Soltar(const QString& nome) {
    std::lock_guard trava(mutex_);
    portas_[nome].segurada = false;
  }

 private:
  struct Porta {
    int fd = -1;
    QByteArray recebido;
    bool segurada = false;
    qint64 enchimento = 0;  // bytes of the filling still to be read and dropped
  };

  QByteArray Caminho(const QString& nome, const char* extensao) const {
    return QFile::encodeName(pasta_ + nome + QString::fromLatin1(extensao));
  }
  // Points the port at one of its pipes (the link replaced at once).
  void Apontar(const QString& nome, const char* extensao) {
    const QByteArray porta = Caminho(nome, ".txt"), nova = Caminho(nome, ".txt.novo");
    ::unlink(nova.constData());
    if (::symlink(Caminho(nome, extensao).constData(), nova.constData()) == 0)
      ::rename(nova.constData(), porta.constData());
  }
  void Ler() {
    std::lock_guard trava(mutex_);
    for (auto& [nome, porta] : portas_) {
      if (porta.fd < 0 || porta.segurada) continue;
      char bloco[4096];
      ssize_t n;
      while ((n = ::read(porta.fd, bloco, sizeof bloco)) > 0) {
        const qint64 descartar = std::min<qint64>(n, porta.enchimento);
        porta.enchimento -= descartar;
        porta.recebido.append(bloco + descartar, n - descartar);
      }
    }
  }

  QString pasta_;
  std::map<QString, Porta> portas_;
  std::mutex mutex_;
  std::atomic<bool> parar_{false};
  std::thread leitor_;
};
