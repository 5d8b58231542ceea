#pragma once
// The status reader of POS printers that speak ESC/POS real-time status (DLE EOT n: 1 printer,
// 2 off-line cause, 3 error cause, 4 paper sensor), over a serial line or over TCP. It opens the
// port for each read and closes it afterwards, and gives up within a second on a printer that
// does not answer.
#include <QString>
#include <cstdint>

// The status flags, in the order their names are listed.
enum class StatusPos { stErro, stNaoSerial, stPoucoPapel, stSemPapel, stGavetaAberta, stImprimindo, stOffLine, stTampaAberta };

QString NomeStatusPos(StatusPos status);

class ConjuntoStatusPos {
 public:
  bool Contem(StatusPos s) const { return (bits_ & Bit(s)) != 0; }
  void Incluir(StatusPos s) { bits_ = static_cast<std::uint8_t>(bits_ | Bit(s)); }
  bool Vazio() const { return bits_ == 0; }
  bool operator==(const ConjuntoStatusPos&) const = default;

 private:
  static std::uint8_t Bit(StatusPos s) { return static_cast<std::uint8_t>(1u << static_cast<int>(s)); }
  std::uint8_t bits_ = 0;
};

// The printer models the reader speaks: ESC/POS as Epson printers do.
enum class ModeloPos { ppEscPosEpson };

class LeitorStatusPos {
 public:
  // "TCP:host", "TCP:host:port" or "TCP:host_port" (port 9100 when absent) for a network printer;
  // "COMn" (/dev/ttySn-1) or a Linux device path for a serial printer, which must be a terminal
  // line; for any other port the read answers stNaoSerial alone without asking the printer.
  void DefinirPorta(const QString& porta) { porta_ = porta; }

  // Asks the four status bytes. An empty set: the printer answered and reports nothing wrong.
  // Raises ErroEntradaSaida when the port cannot be opened, the printer does not answer in time
  // or answers something that is no status byte.
  ConjuntoStatusPos LerStatusImpressora();
  // Closes the port when a read left it open.
  void Desativar();
  ~LeitorStatusPos() { Desativar(); }

 private:
  QString porta_;
  int fd_ = -1;
};

// The flags of the four status bytes (n = 1 to 4, in that order).
ConjuntoStatusPos InterpretarStatusPos(const std::uint8_t (&bytes)[4]);
