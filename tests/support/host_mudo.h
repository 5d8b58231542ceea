#pragma once
// Loopback ports standing for a database host that does not answer, as when its cable is pulled or
// its machine froze: nothing comes back, not even a refusal.
#include <QString>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// A port whose host answers nothing.
class PortaMuda {
 public:
  enum class Modo {
    SemConexao,  // a connect gets no answer: its SYN is dropped (the listener's queue is full)
    SemResposta  // a connect succeeds, and then no byte ever comes back
  };
  explicit PortaMuda(Modo modo);
  // Closes everything: the waits on it end with an error.
  ~PortaMuda();
  PortaMuda(const PortaMuda&) = delete;
  PortaMuda& operator=(const PortaMuda&) = delete;
  int Porta() const { return porta_; }
  // Waits up to `ms` for a connection to come in (SemResposta); false when none came.
  bool EsperarConexao(int ms);

 private:
  void Aceitar();
  int escuta_ = -1;
  int porta_ = 0;
  std::vector<int> enchimento_;  // the connections that fill the listener's queue
  std::mutex mutex_;
  std::vector<int> aceitas_;
  std::atomic<bool> parar_{false};
  std::thread thread_;
};

// A port that passes every connection on to a port of the server, both ways, until it is silenced:
// from then on it passes nothing more, in either direction, and keeps the connections open.
class RepetidorSilenciavel {
 public:
  // In front of the test server (banco_teste::Servidor()).
  RepetidorSilenciavel();
  // Closes every connection: the waits on them end with an error.
  ~RepetidorSilenciavel();
  RepetidorSilenciavel(const RepetidorSilenciavel&) = delete;
  RepetidorSilenciavel& operator=(const RepetidorSilenciavel&) = delete;
  int Porta() const { return porta_; }
  // The connection name, through this port, of a database of the test server ("server:/path").
  QString Banco(const QString& banco) const;
  void Silenciar() { mudo_ = true; }

 private:
  void Aceitar();
  void Repetir(int cliente, int servidor);
  int escuta_ = -1;
  int porta_ = 0;
  int destino_ = 0;
  std::atomic<bool> mudo_{false};
  std::atomic<bool> parar_{false};
  std::mutex mutex_;
  std::vector<int> ligacoes_;
  std::vector<std::thread> threads_;
  std::thread thread_;
};
