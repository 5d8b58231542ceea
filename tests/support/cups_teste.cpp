#include "support/cups_teste.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QProcess>

namespace {

bool Lpadmin(const QStringList& argumentos, QString* saida) {
  QProcess processo;
  processo.setProcessChannelMode(QProcess::MergedChannels);
  processo.start(QStringLiteral("lpadmin"), argumentos);
  const bool ok = processo.waitForFinished(30000) && processo.exitStatus() == QProcess::NormalExit &&
                  processo.exitCode() == 0;
  if (saida) *saida = QString::fromLocal8Bit(processo.readAll());
  return ok;
}

}  // namespace

bool CupsPrivado() {
  const QString servidor = qEnvironmentVariable("CUPS_SERVER");
  if (!servidor.startsWith(u'/') || !servidor.endsWith(QStringLiteral("/cups.sock"))) {
    ADD_FAILURE() << "CUPS_SERVER does not name the private scheduler; run the tests through scripts/test";
    return false;
  }
  return true;
}

FilaCupsTeste::FilaCupsTeste(const QString& base, const QString& uri)
    : nome_(QStringLiteral("%1_%2").arg(base).arg(::getpid())) {
  if (!CupsPrivado()) return;
  QString saida;
  criada_ = Lpadmin({QStringLiteral("-p"), nome_, QStringLiteral("-E"), QStringLiteral("-v"), uri}, &saida);
  if (!criada_) {
    ADD_FAILURE() << "lpadmin could not make the queue " << nome_.toStdString() << ": " << saida.toStdString();
  }
}

FilaCupsTeste::~FilaCupsTeste() {
  if (criada_) Lpadmin({QStringLiteral("-x"), nome_}, nullptr);
}
