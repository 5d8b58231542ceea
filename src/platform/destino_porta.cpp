/*
 * Turns a port text into a queue, device or file destination, trying the patterns in order: a UNC
 * queue, then COMn/LPTn, then any other text as a path through CaminhoLocal. HostLocal decides
 * whether a queue's host is this machine.
 */
#include "platform/destino_porta.h"

#include <QHostInfo>
#include <QRegularExpression>

#include "platform/caminhos.h"


bool HostLocal(const QString& host) {
  const QString h = host.toLower();
  if (h == u"localhost" || h == u"127.0.0.1" || h == u"::1" || h == u".") return true;
  const QString proprio = QHostInfo::localHostName().toLower();
  if (proprio.isEmpty()) return false;
  // Only the first labels are compared, so "name.any.domain" matches a local name "name.other" as
  // well as the bare "name".
  return h == proprio || h.section(u'.', 0, 0) == proprio.section(u'.', 0, 0);
}

DestinoPorta DestinoDaPorta(const QString& porta) {
  // This needs exactly two leading backslashes, a host and one more backslash before the queue;
  // neither part may hold a backslash.
  static const QRegularExpression fila(QStringLiteral(R"(^\\\\([^\\]+)\\([^\\]+)$)"));
  static const QRegularExpression serialParalela(QStringLiteral("^(COM|LPT)([0-9]+):?$"),
                                                 QRegularExpression::CaseInsensitiveOption);
  const QString texto = porta.trimmed();
  DestinoPorta destino;
  if (const auto m = fila.match(texto); m.hasMatch()) {
    destino.tipo = DestinoPorta::Tipo::Fila;
    destino.host = HostLocal(m.captured(1)) ? QString() : m.captured(1);
    destino.fila = m.captured(2);
    return destino;
  }
  // "COM0" or "LPT0" fails the n >= 1 test and falls through to the path mapping below.
  if (const auto m = serialParalela.match(texto); m.hasMatch() && m.captured(2).toInt() >= 1) {
    // The port numbers start at 1 and the devices at 0: "COM1" gives /dev/ttyS0 and "lpt2:" gives
    // /dev/lp1.
    const int n = m.captured(2).toInt() - 1;
    const bool serial = m.captured(1).compare(u"COM", Qt::CaseInsensitive) == 0;
    destino.caminho = (serial ? QStringLiteral("/dev/ttyS") : QStringLiteral("/dev/lp")) + QString::number(n);
    destino.dispositivo = true;
    return destino;
  }
  destino.caminho = CaminhoLocal(texto);
  // A mapped or Linux path is still a device when it lies under /dev/.
  destino.dispositivo = destino.caminho.startsWith(u"/dev/");
  return destino;
}
