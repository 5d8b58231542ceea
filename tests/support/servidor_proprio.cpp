/*
 * Runs a private database server through scripts/fbserver on a loopback port picked when the
 * object is made, giving the port in QUORIN_FB_PORT and the server's folder as an argument. ativo_
 * turns true only after a start that succeeded, so Parar runs "stop" only for a live server;
 * Derrubar first kills the server process named in its pid file and waits for it to go, then stops
 * it the same way. A failing script adds a test failure instead of throwing.
 */
#include "support/servidor_proprio.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <QFile>
#include <QProcessEnvironment>
#include <QTcpServer>
#include <QThread>

#include "platform/execucao.h"
#include "support/ambiente_teste.h"

ServidorProprio::ServidorProprio() {
  QTcpServer livre;
  // Port 0 lets the system choose a free one; it is closed again before the script starts the
  // server there.
  livre.listen(QHostAddress::LocalHost, 0);
  porta_ = livre.serverPort();
  livre.close();
  Rodar("start");
}

ServidorProprio::~ServidorProprio() { Parar(); }

void ServidorProprio::Parar() {
  if (ativo_) Rodar("stop");
  ativo_ = false;
}

void ServidorProprio::Derrubar() {
  QFile arquivoPid(pasta_.filePath("firebird.pid"));
  // A missing or unreadable pid file gives 0, and nothing is killed.
  const pid_t pid = arquivoPid.open(QIODevice::ReadOnly) ? arquivoPid.readAll().trimmed().toInt() : 0;
  if (ativo_ && pid > 0 && ::kill(pid, SIGKILL) == 0) {
    // Gone once its socket no longer takes connections (a zombie may linger until it is collected).
    for (int i = 0; i < 1000 && ::kill(pid, 0) == 0; ++i) {
      QFile estado(QString("/proc/%1/stat").arg(pid));
      // A zombie shows state Z after its name in /proc, and counts as gone.
      if (estado.open(QIODevice::ReadOnly) && estado.readAll().contains(") Z")) break;
      QThread::msleep(10);
    }
  }
  // The stop script then still runs, since ativo_ is still true.
  Parar();
}

void ServidorProprio::Iniciar() {
  if (!ativo_) Rodar("start");
}

QString ServidorProprio::Endereco() const { return QString("127.0.0.1/%1").arg(porta_); }

QString ServidorProprio::CopiaDe(const QString& conexao, const QString& nome) {
  // The test server closes a database file once its last connection has gone: a copy of a fresh
  // one is consistent.
  const QString copia = pasta_.filePath("data/" + nome);
  QFile::remove(copia);
  if (!QFile::copy(conexao.mid(conexao.indexOf(u':') + 1), copia)) ADD_FAILURE() << "cannot copy the database";
  return Banco(copia);
}

void ServidorProprio::Rodar(const char* comando) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QUORIN_FB_PORT", QString::number(porta_));
  PedidoExecucao pedido(QUORIN_SOURCE_DIR "/scripts/fbserver", {comando, pasta_.path()});
  pedido.ambiente = EntradasAmbiente(env);
  pedido.erros = SaidaDeErros::Separar;
  // The script may take up to 30 seconds before it counts as not finished.
  pedido.tempoLimiteMs = 30000;
  const ResultadoExecucao r = ExecutarAteOFim(pedido);
  // On failure ativo_ keeps its previous value, so a failed first start leaves Parar with nothing
  // to stop.
  if (!r.terminou || r.codigo != 0) {
    ADD_FAILURE() << "scripts/fbserver " << comando << ": " << r.erroInicio.toStdString() << r.erros.toStdString();
    return;
  }
  ativo_ = true;
}
