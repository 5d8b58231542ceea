#pragma once
// A TCP server on a loopback port of its own for tests: it stands in for a network printer (what
// a print queue's socket device sends) or a POS printer answering status requests. Each connection
// is served on the server's thread, one after the other.
#include <QByteArray>
#include <QList>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class ServidorTcpTeste {
 public:
  // Serves one accepted connection (its descriptor); the server closes it afterwards.
  using Atendimento = std::function<void(int fd)>;

  // Without an atendimento the server keeps every connection's bytes up to its end. It listens on
  // 127.0.0.1 unless another loopback address is given (such as "127.0.0.2", a host that is not
  // this machine's name).
  explicit ServidorTcpTeste(Atendimento atendimento = nullptr, const char* endereco = "127.0.0.1");
  ~ServidorTcpTeste();
  int Porta() const { return porta_; }

  // The documents received so far (one per connection), waiting up to `ms` for the n-th.
  QList<QByteArray> Recebidos(int n, int ms);

 private:
  void Rodar();
  void Receber(int fd);

  Atendimento atendimento_;
  int escuta_ = -1;
  int porta_ = 0;
  std::atomic<bool> parar_{false};
  std::mutex mutex_;
  std::condition_variable mudou_;
  QList<QByteArray> recebidos_;
  std::thread thread_;
};

// Reads from a descriptor until `ms` pass without any byte or the other side closes.
QByteArray LerAtePausa(int fd, int ms);
