#pragma once
// A recording face of the updater's message window: installed while it lives, it keeps every message
// shown. While a message "is shown" with its timer on, it runs the repeated probe as the window's
// timers would, a few times, and closes when the probe says so; otherwise it answers as its user
// would with OK.
#include <functional>
#include <vector>

#include "data/mensagem_sistema.h"

class MensagemGravada final : public MensagemSistema {
 public:
  static constexpr int kRepeticoes = 3;

  MensagemGravada() { DefinirMensagemSistema(this); }
  ~MensagemGravada() override { DefinirMensagemSistema(nullptr); }
  MensagemGravada(const MensagemGravada&) = delete;
  MensagemGravada& operator=(const MensagemGravada&) = delete;

  int Exibir(const PedidoMensagemSistema& pedido) override {
    mostradas.push_back(pedido);
    if (AoMostrar) AoMostrar();
    repeticoes = 0;
    for (; pedido.LigarTimer && pedido.RepetirVerificacao && repeticoes < kRepeticoes;) {
      ++repeticoes;
      if (pedido.RepetirVerificacao()) return 0;  // closed by the probe, no button
    }
    return kResultadoSim;
  }

  std::function<void()> AoMostrar;  // runs as each message comes up
  std::vector<PedidoMensagemSistema> mostradas;
  int repeticoes = 0;  // probes run while the last message was shown
};
