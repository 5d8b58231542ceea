// How long the status check of a printer that is down takes, for the ways a network printer can be
// down: nothing listens on its port, it accepts but never answers, its address does not reach it.
#include <chrono>
#include <cstdio>

#include "maquina.h"
#include "platform/erro_entrada_saida.h"
#include "platform/status_pos.h"
#include "support/servidor_tcp_teste.h"

int main() {
  ImprimirMaquina();
  ServidorTcpTeste muda([](int fd) { LerAtePausa(fd, 2000); });
  const struct {
    const char* caso;
    QString porta;
  } casos[] = {
      {"port closed", QStringLiteral("TCP:127.0.0.1:1")},
      {"accepts, never answers", QStringLiteral("TCP:127.0.0.1:%1").arg(muda.Porta())},
      {"address not reachable", QStringLiteral("TCP:10.255.255.1")},
  };
  for (const auto& c : casos) {
    LeitorStatusPos leitor;
    leitor.DefinirPorta(c.porta);
    const auto inicio = std::chrono::steady_clock::now();
    try {
      leitor.LerStatusImpressora();
    } catch (const ErroEntradaSaida&) {
    }
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - inicio);
    std::printf("%-24s %5lld ms\n", c.caso, static_cast<long long>(ms.count()));
  }
}
