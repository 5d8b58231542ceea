#pragma once
// The message window of the updater check ("QuorinUpdate - Atualização Automática"): a picture, the
// message and an OK button, shown modally on the main thread. The program's window shell installs
// its Qt face; tests install a recording double. Until one is installed, the message is written to
// standard error and answered with OK.
#include <QString>
#include <functional>

struct PedidoMensagemSistema {
  QString Texto;
  QString Tipo;             // "ATENCAO" the warning picture, "ERRO" the error picture, else both as designed
  bool Alto = false;        // the taller window
  bool LigarTimer = false;  // repeat the probe while the window is shown: each second from the second on
  // The repeated probe. True when the window must close (the probe ended the program, in a test where
  // ending returns).
  std::function<bool()> RepetirVerificacao;
};

class MensagemSistema {
 public:
  static constexpr int kResultadoSim = 6;  // OK and Sim
  static constexpr int kResultadoNao = 7;

  virtual ~MensagemSistema() = default;
  // Shows the window modally until it is closed; its modal result.
  virtual int Exibir(const PedidoMensagemSistema& pedido) = 0;
};

// The installed face, never null.
MensagemSistema& MensagemSistemaAtual();
// Installs a face (null puts the standard-error fallback back). The caller keeps ownership.
void DefinirMensagemSistema(MensagemSistema* face);
