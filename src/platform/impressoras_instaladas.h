#pragma once
// The installed printers of this machine are the queues of its print system (CUPS, the scheduler
// CUPS_SERVER names when set). A queue's port name is made from its device URI in the Windows form
// the printer check reads (PortaDoUriDispositivo).
#include <QString>
#include <QStringList>
#include <stdexcept>

// A print-system failure (scheduler not reachable, queue missing) with the system's message.
class ErroImpressora : public std::runtime_error {
 public:
  explicit ErroImpressora(const QString& mensagem) : std::runtime_error(mensagem.toStdString()) {}
  QString Mensagem() const { return QString::fromStdString(what()); }
};

// The names of the local queues as the print system lists them. Raises ErroImpressora when the
// scheduler cannot be asked; no queue at all is an empty list.
QStringList ImpressorasInstaladas();

// The process's current printer (by its listed name), as the platform's printer object keeps it.
void SelecionarImpressoraAtual(const QString& nome);
QString ImpressoraAtual();

// A printer opened for reading its settings.
struct ImpressoraAberta {
  QString nome;
  QString uriDispositivo;  // the queue's device URI, such as "socket://10.0.0.5:9100"
};

// Opens a queue by name. Raises ErroImpressora with the print system's message when it does not exist.
ImpressoraAberta AbrirImpressora(const QString& nome);

// The Windows port name of a device URI:
//   socket://HOST[:PORT]       "IP_HOST", or "IP_HOST_PORT" for a port other than 9100
//   serial:DEVICE, parallel:DEVICE   DEVICE followed by ":" (options after "?" dropped)
//   any other scheme           the scheme in upper case (a spooler port: no ":" and no ".")
QString PortaDoUriDispositivo(const QString& uri);
