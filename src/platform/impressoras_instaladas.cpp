/*
 * Asks the local CUPS scheduler over IPP for its list of queues and for one queue's device URI,
 * each request going through Perguntar, which raises ErroImpressora when no answer comes and
 * leaves the answer for the caller to free. An answer whose status lies above the successful range
 * is freed and then raised as an error. The current printer is one process-wide name behind a
 * mutex, written and read only through SelecionarImpressoraAtual and ImpressoraAtual.
 * PortaDoUriDispositivo works on the URI text alone and asks the scheduler nothing.
 */
#include "platform/impressoras_instaladas.h"

#include <cups/cups.h>

#include <QMutex>
#include <QUrl>

#include "platform/trabalho_cups.h"

namespace {

constexpr int kPortaPadraoRaw = 9100;

QMutex mutexImpressoraAtual;
QString impressoraAtual;

// Asks the local scheduler; the answer is freed by the caller with ippDelete.
ipp_t* Perguntar(ipp_t* pedido) {
  // cupsDoRequest frees the request whatever the outcome, so no caller deletes pedido after this
  // call.
  ipp_t* resposta = cupsDoRequest(CUPS_HTTP_DEFAULT, pedido, "/");
  if (!resposta) throw ErroImpressora(UltimoErroCups());
  return resposta;
}

}  // namespace

QStringList ImpressorasInstaladas() {
  ipp_t* pedido = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
  ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-name");
  ipp_t* resposta = Perguntar(pedido);
  QStringList nomes;
  const ipp_status_t status = ippGetStatusCode(resposta);
  // Not-found is let through so that a scheduler with no queues gives an empty list instead of an
  // error.
  if (status > IPP_STATUS_OK_EVENTS_COMPLETE && status != IPP_STATUS_ERROR_NOT_FOUND) {
    ippDelete(resposta);
    throw ErroImpressora(UltimoErroCups());
  }
  // Each queue brings one printer-name attribute, and ippFindNextAttribute goes on from the one
  // found last.
  for (ipp_attribute_t* a = ippFindAttribute(resposta, "printer-name", IPP_TAG_NAME); a;
       a = ippFindNextAttribute(resposta, "printer-name", IPP_TAG_NAME)) {
    nomes << QString::fromUtf8(ippGetString(a, 0, nullptr));
  }
  ippDelete(resposta);
  return nomes;
}

void SelecionarImpressoraAtual(const QString& nome) {
  QMutexLocker trava(&mutexImpressoraAtual);
  impressoraAtual = nome;
}

QString ImpressoraAtual() {
  QMutexLocker trava(&mutexImpressoraAtual);
  return impressoraAtual;
}

ImpressoraAberta AbrirImpressora(const QString& nome) {
  char uri[HTTP_MAX_URI];
  // HTTP_URI_CODING_ALL percent-encodes the queue name placed in the path.
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s",
                   nome.toUtf8().constData());
  ipp_t* pedido = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "device-uri");
  ipp_t* resposta = Perguntar(pedido);
  // Unlike the listing, not-found is an error here: a missing queue raises ErroImpressora.
  if (ippGetStatusCode(resposta) > IPP_STATUS_OK_EVENTS_COMPLETE) {
    ippDelete(resposta);
    throw ErroImpressora(UltimoErroCups());
  }
  ImpressoraAberta impressora;
  impressora.nome = nome;
  // A queue that reports no device-uri is still returned, with uriDispositivo left empty.
  if (ipp_attribute_t* a = ippFindAttribute(resposta, "device-uri", IPP_TAG_URI)) {
    impressora.uriDispositivo = QString::fromUtf8(ippGetString(a, 0, nullptr));
  }
  ippDelete(resposta);
  return impressora;
}

QString PortaDoUriDispositivo(const QString& uri) {
  // The scheme is the text before the first colon; a URI without a colon is taken whole as its
  // scheme.
  const QString esquema = uri.section(u':', 0, 0).toLower();
  if (esquema == u"socket") {
    const QUrl url(uri);
    const int porta = url.port(kPortaPadraoRaw);
    QString nome = QStringLiteral("IP_") + url.host();
    if (porta != kPortaPadraoRaw) nome += u'_' + QString::number(porta);
    return nome;
  }
  if (esquema == u"serial" || esquema == u"parallel") {
    // For "serial:/dev/ttyS0?baud=9600" this is "/dev/ttyS0:".
    return uri.section(u':', 1).section(u'?', 0, 0) + u':';
  }
  QString porta = esquema.toUpper();
  porta.remove(u':');
  porta.remove(u'.');
  return porta;
}
