#pragma once
// A printer port opened as a text file written from the start (platform/destino_porta.h says where
// each port text leads). Text is written as Windows-1252 bytes into a buffer that Descarregar sends
// on; a print queue gets each sent piece at once and prints the job when the file is closed. Serial
// and parallel devices take the bytes unchanged (no output processing, no wait for a carrier).
// Errors raise ErroEntradaSaida (platform/erro_entrada_saida.h) with the system's message.
//
// A printer that stops taking bytes (a serial line without flow-control signal, a USB printer out of
// paper, a print server that stopped reading) does not hold the writer for ever: when a port takes
// no byte for the time limit below, the write raises the system's time-out message.
//
// Opening, sending and closing wait on the printer: each is a wait outside the lock of the thread
// (platform/espera_sem_trava.h). Appending to the buffer is not.
#include <QByteArray>
#include <QList>
#include <QString>
#include <chrono>
#include <memory>

// How long a port may take no byte before the write fails: 10 s. Tests put in their own (zero
// restores the 10 s).
std::chrono::milliseconds LimiteSemProgressoPorta();
void DefinirLimiteSemProgressoPorta(std::chrono::milliseconds limite);

class TrabalhoCups;

class ArquivoPorta {
 public:
  ArquivoPorta();
  ArquivoPorta(const ArquivoPorta&) = delete;
  ArquivoPorta& operator=(const ArquivoPorta&) = delete;
  // Closes an open port; errors are dropped here.
  ~ArquivoPorta();

  // Opens the port for writing from the start: a file is created or emptied, a device is opened,
  // a print queue starts a job. An open port is closed first.
  void Abrir(const QString& porta);
  // Appends the text's Windows-1252 bytes to the buffer; raises when the port is not open.
  void Escrever(const QString& texto);
  // Sends the buffer to the port.
  void Descarregar();
  // Sends what is left and closes the port; closing a closed port does nothing.
  void Fechar();
  // Closes the port without sending what the buffer holds: a print queue's job is cancelled, so
  // that nothing of it prints. Errors are dropped.
  void Abandonar() noexcept;
  bool Aberto() const;

  // A document composed before its port opens: AbrirNaMemoria opens a port that only keeps what is
  // written, each Descarregar ending one piece (and Fechar the last); nothing of it waits. The
  // pieces are taken with TomarPecas and later sent to a real port with EscreverPecas, one
  // Descarregar each, so that the port gets the same bytes as if they had been written to it.
  void AbrirNaMemoria();
  QList<QByteArray> TomarPecas();
  void EscreverPecas(const QList<QByteArray>& pecas);

 private:
  void EnviarTudo(const QByteArray& bytes);

  int fd_ = -1;
  std::unique_ptr<TrabalhoCups> trabalho_;
  QByteArray buffer_;
  bool memoria_ = false;
  QList<QByteArray> pecas_;
};
