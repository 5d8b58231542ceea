/*
 * Wraps one raw CUPS job on a connection of its own. Iniciar connects, creates the job and opens
 * its document, Enviar writes and flushes each piece, and Terminar finishes the document and
 * closes the connection. A non-null http_ is the job's open state, and every path that ends the
 * job clears it through Desconectar. Cancelar drops the document's connection and cancels the job
 * by number on a fresh one, using the server, queue and job number stored by Iniciar.
 */
#include "platform/trabalho_cups.h"

#include <cups/cups.h>

#include "platform/arquivo_porta.h"
#include "platform/erro_entrada_saida.h"

namespace {

constexpr int kEsperaConexaoMs = 5000;

// Called when the scheduler took or sent nothing for the port's time limit: give up.
int Desistir(http_t*, void*) { return 0; }

}  // namespace

QString UltimoErroCups() { return QString::fromUtf8(cupsLastErrorString()); }

TrabalhoCups::~TrabalhoCups() {
  if (!http_) return;
  try {
    Terminar();
  } catch (const ErroEntradaSaida&) {
  }
}

void TrabalhoCups::Iniciar(const QString& host, const QString& fila, const QString& titulo) {
  // A job still open is finished first; if the scheduler refuses it, the error propagates and no
  // new job starts.
  if (http_) Terminar();
  // A connection of the job's own: the job's document stays open across calls, so it cannot share
  // the thread's default connection with other requests.
  const QByteArray servidor = host.isEmpty() ? QByteArray(cupsServer()) : host.toUtf8();
  servidor_ = servidor;
  http_ = httpConnect2(servidor.constData(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                       kEsperaConexaoMs, nullptr);
  if (!http_) {
    throw ErroEntradaSaida(QStringLiteral("Não foi possível conectar ao servidor de impressão %1")
                               .arg(QString::fromUtf8(servidor)));
  }
  // A scheduler that stops reading or answering fails the job after the port's time limit.
  httpSetTimeout(http_, std::chrono::duration<double>(LimiteSemProgressoPorta()).count(), Desistir, nullptr);
  fila_ = fila;
  const QByteArray nome = fila.toUtf8();
  const int job = cupsCreateJob(http_, nome.constData(), titulo.toUtf8().constData(), 0, nullptr);
  if (job == 0) {
    const QString erro = UltimoErroCups();
    Desconectar();
    throw ErroEntradaSaida(erro);
  }
  job_ = job;
  if (cupsStartDocument(http_, nome.constData(), job, titulo.toUtf8().constData(), CUPS_FORMAT_RAW, 1) !=
      HTTP_STATUS_CONTINUE) {
    const QString erro = UltimoErroCups();
    // The job already exists on the scheduler here, so it is cancelled before the connection is
    // dropped.
    cupsCancelJob2(http_, nome.constData(), job, 0);
    Desconectar();
    throw ErroEntradaSaida(erro);
  }
}

void TrabalhoCups::Enviar(const QByteArray& bytes) {
  if (!http_) throw ErroEntradaSaida(QStringLiteral("Trabalho de impressão não iniciado"));
  // Empty input sends nothing, so cupsWriteRequestData is never called with zero bytes.
  if (bytes.isEmpty()) return;
  if (cupsWriteRequestData(http_, bytes.constData(), static_cast<size_t>(bytes.size())) !=
          HTTP_STATUS_CONTINUE ||
      httpFlushWrite(http_) < 0) {
    throw ErroEntradaSaida(UltimoErroCups());
  }
}

void TrabalhoCups::Terminar() {
  if (!http_) return;
  const ipp_status_t resultado = cupsFinishDocument(http_, fila_.toUtf8().constData());
  const QString erro = UltimoErroCups();
  Desconectar();
  // Statuses up to IPP_STATUS_OK_EVENTS_COMPLETE are the successful ones; when a higher one
  // raises, the connection is already closed.
  if (resultado > IPP_STATUS_OK_EVENTS_COMPLETE) throw ErroEntradaSaida(erro);
}

void TrabalhoCups::Cancelar() noexcept {
  if (!http_) return;
  Desconectar();
  http_t* http = httpConnect2(servidor_.constData(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                              kEsperaConexaoMs, nullptr);
  if (!http) return;
  httpSetTimeout(http, std::chrono::duration<double>(LimiteSemProgressoPorta()).count(), Desistir, nullptr);
  cupsCancelJob2(http, fila_.toUtf8().constData(), job_, 0);
  httpClose(http);
}

void TrabalhoCups::Desconectar() {
  httpClose(http_);
  http_ = nullptr;
}
