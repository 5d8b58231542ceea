#pragma once
// A raw job to a queue of the print system (CUPS), sent while it is written: each piece goes to the
// scheduler at once and ending the job hands it to the printer. Not for use by two threads at once.
// Every exchange with the scheduler fails when it takes or answers nothing for the port's time limit
// (platform/arquivo_porta.h).
#include <QByteArray>
#include <QString>

typedef struct _http_s http_t;

// The print system's text of the last error of the calling thread.
QString UltimoErroCups();

class TrabalhoCups {
 public:
  TrabalhoCups() = default;
  TrabalhoCups(const TrabalhoCups&) = delete;
  TrabalhoCups& operator=(const TrabalhoCups&) = delete;
  // A job still open is ended (what was sent is printed); errors are dropped here.
  ~TrabalhoCups();

  // Starts a job on `fila` of the scheduler of `host` (empty: this machine's scheduler, or the one
  // CUPS_SERVER names). Raises ErroEntradaSaida with the print system's message when the queue
  // cannot take the job.
  void Iniciar(const QString& host, const QString& fila, const QString& titulo);
  // Sends the bytes at once. Raises ErroEntradaSaida when the scheduler does not take them.
  void Enviar(const QByteArray& bytes);
  // Ends the job. Raises ErroEntradaSaida when the scheduler refuses it.
  void Terminar();
  // Cancels the job, so that nothing of it prints: its document is left unfinished and the job is
  // cancelled on a connection of its own. Errors are dropped.
  void Cancelar() noexcept;
  bool Ativo() const { return http_ != nullptr; }

 private:
  void Desconectar();

  http_t* http_ = nullptr;
  QByteArray servidor_;
  QString fila_;
  int job_ = 0;
};
