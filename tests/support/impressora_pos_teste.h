#pragma once
// A POS printer for tests: answers each real-time status request (DLE EOT n, n = 1 to 4) with the
// chosen byte, or stays silent for a request whose answer is -1.
#include <array>
#include <atomic>
#include <memory>
#include <thread>

#include "support/servidor_tcp_teste.h"

using RespostasPos = std::array<int, 4>;

// Every status byte of a ready printer (only the fixed bits set).
inline constexpr RespostasPos kPosPronta = {0x12, 0x12, 0x12, 0x12};

// Serves status requests on fd until the other side closes or `parar` is set.
void AtenderStatusPos(int fd, const RespostasPos& respostas, const std::atomic<bool>& parar);

// A network POS printer on a loopback port of its own.
class ImpressoraPosTcp {
 public:
  explicit ImpressoraPosTcp(const RespostasPos& respostas);
  ~ImpressoraPosTcp() { parar_ = true; }
  int Porta() const { return servidor_.Porta(); }

 private:
  std::atomic<bool> parar_{false};
  ServidorTcpTeste servidor_;
};

// A serial POS printer on the printer's side of a pseudo-terminal.
class ImpressoraPosSerial {
 public:
  ImpressoraPosSerial(int fdMestre, const RespostasPos& respostas);
  ~ImpressoraPosSerial();

 private:
  std::atomic<bool> parar_{false};
  std::thread thread_;
};
