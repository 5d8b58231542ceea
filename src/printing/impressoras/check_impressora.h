#pragma once
// The printer status check: from a printer record's port text to an installed printer, its port,
// and the status its POS-printer interface reports (platform/status_pos.h).
#include <QString>
#include <memory>

#include "platform/impressoras_instaladas.h"
#include "platform/status_pos.h"

// How the checker reaches the printer.
enum class TPortMode { tp_com, tp_ethernet, tp_spooler, tp_none };

class TCheckImpressora {
 public:
  const QString& Porta() const { return FPorta; }
  void SetPorta(const QString& Valor) { FPorta = Valor; }
  const QString& Nome() const { return FNome; }
  void SetNome(const QString& Valor) { FNome = Valor; }
  ModeloPos Modelo() const { return FModelo; }
  void SetModelo(ModeloPos Valor) { FModelo = Valor; }
  bool Local() const { return FLocal; }
  void SetLocal(bool Valor) { FLocal = Valor; }
  TPortMode Modo() const { return FModo; }
  void SetModo(TPortMode Valor) { FModo = Valor; }

  // True when the printer answers and reports no status flag. Otherwise False with Mensagem = the
  // reported flags' names, each followed by ", " (a port that is neither serial nor network gives
  // "stNaoSerial, "); a printer that cannot be read empties Mensagem. An empty Porta gives False and
  // leaves Mensagem as it was.
  bool VerificarStatus(QString& Mensagem);

 private:
  QString FPorta;
  QString FNome;
  ModeloPos FModelo = ModeloPos::ppEscPosEpson;
  bool FLocal = false;
  TPortMode FModo = TPortMode::tp_none;
};

// Porta and Modo from a Windows port name: one with ":" is a tp_com port without its colons; one
// with "." a tp_ethernet address (every "IP_" removed, else cut at the first "_"; ":" + PortaTCP
// added when PortaTCP is given); any other a tp_spooler port as it is.
void DefinirPortaEModo(TCheckImpressora& check, const QString& portaWindows, const QString& PortaTCP);

// Opens the process's current printer (platform/impressoras_instaladas.h). Raises ErroImpressora
// when it is not (or no longer) installed.
ImpressoraAberta AbrirImpressoraPadrao();

// The Windows port name of the current printer.
QString ObterPortaImpressora();

// The checker of the installed printer that NomeImpressora names: a "\\localhost\" part is dropped
// (any case); else, unless the name contains "COM", a "\\server\" part is dropped, so a share path
// gives its share name. The printer is looked up without regard to case and becomes the current
// printer; its port gives Porta and Modo (PortaTCP, when given, is added to a network port as
// ":" + PortaTCP). A name that is not installed gives none and leaves Erro as it was; a failure of
// the look-up gives none with its message in Erro.
std::unique_ptr<TCheckImpressora> CriarCheckImpressora(const QString& NomeImpressora, const QString& PortaTCP,
                                                       QString& Erro);

// The readiness a print road asks before a printer port, to fall back on the master printer: true
// when an installed printer of that name (CriarCheckImpressora, no TCP port) answers its status
// without a problem; false for a name that is not installed or a printer that is not ready. The
// whole check waits outside the lock of the thread (platform/espera_sem_trava.h).
bool ImpressoraPronta(const QString& Porta);

// The port a document goes to where the installation may work with a master printer: with
// CFG_TRABIMPRMESTRA exactly "S" and the printer of Porta not ready (ImpressoraPronta), the master
// printer's port when CarregarImpressoraMestre finds it and that port is not blank; Porta in every
// other case. Raises the cache's error when the setting is missing.
QString PortaOuImpressoraMestre(const QString& Porta);
