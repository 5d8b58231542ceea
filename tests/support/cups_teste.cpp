/*
 * Manages print queues on the test-only CUPS scheduler by running lpadmin, cupsreject and
 * cupsaccept as child processes, and fails the current gtest test on any error. Each queue name
 * gets the process id appended. The constructor makes the queue only when CUPS_SERVER is a socket
 * path ending in cups.sock, and the destructor removes it only if it was made.
 */
#include "support/cups_teste.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/execucao.h"

namespace {

// Success needs the process to finish with code 0 within 30 s; saida gets stdout and stderr
// merged, or the start error when the program could not run.
bool Executar(const QString& programa, const QStringList& argumentos, QString* saida) {
  PedidoExecucao pedido(programa, argumentos);
  pedido.erros = SaidaDeErros::JuntarASaida;
  pedido.tempoLimiteMs = 30000;
  const ResultadoExecucao r = ExecutarAteOFim(pedido);
  if (saida) *saida = r.iniciou ? QString::fromLocal8Bit(r.saida) : r.erroInicio;
  return r.terminou && r.codigo == 0;
}

bool Lpadmin(const QStringList& argumentos, QString* saida) { return Executar(QStringLiteral("lpadmin"), argumentos, saida); }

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

void FilaCupsTeste::Recusar() {
  QString saida;
  if (!Executar(QStringLiteral("cupsreject"), {nome_}, &saida)) ADD_FAILURE() << "cupsreject: " << saida.toStdString();
}

void FilaCupsTeste::Aceitar() {
  QString saida;
  if (!Executar(QStringLiteral("cupsaccept"), {nome_}, &saida)) ADD_FAILURE() << "cupsaccept: " << saida.toStdString();
}
