// The database server going away under an open connection: the program says so on screen, waits,
// starts its restart script and ends.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

#include "data/md.h"
#include "support/banco_teste.h"
#include "support/janela_gravada.h"

namespace {

// A private server of this test alone, so that stopping it disturbs no other test.
class ServidorProprio {
 public:
  // Finds a free local port by listening on port 0 and reading the port it was given, then closes
  // that socket and starts the private server on the port.
  ServidorProprio() {
    QTcpServer livre;
    livre.listen(QHostAddress::LocalHost, 0);
    porta_ = livre.serverPort();
    livre.close();
    Rodar("start");
  }
  ~ServidorProprio() { Parar(); }
  // Stops only a server that was started, so calling it from the test and again from the
  // destructor runs the stop script just once.
  void Parar() {
    if (ativo_) Rodar("stop");
    ativo_ = false;
  }
  QString Banco() const { return QString("127.0.0.1/%1:security.db").arg(porta_); }

 private:
  // Runs scripts/fbserver with the command and the private data folder, passing the port in
  // QUORIN_FB_PORT. A failed ASSERT only leaves this helper, so ativo_ stays false.
  void Rodar(const char* comando) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QUORIN_FB_PORT", QString::number(porta_));
    p.setProcessEnvironment(env);
    p.start(QUORIN_SOURCE_DIR "/scripts/fbserver", {comando, pasta_.path()});
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    ativo_ = true;
  }
  QTemporaryDir pasta_;
  quint16 porta_ = 0;
  bool ativo_ = false;
};

TEST(LostConnection, RestartsTheProgramAfterTheNotice) {
  ServidorProprio servidor;
  QTemporaryDir programa;
  const QString marca = programa.filePath("reiniciado");
  {
    QFile script(programa.filePath("reiniciar_gerenciador_mobile.bat"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(("touch '" + marca + "'\n").toUtf8());
  }

  JanelaGravada janela;
  TMD md;
  md.sPathExecApli = programa.path() + "/";
  QList<int> esperas;
  int finalizacoes = 0;
  // Replacing the wait keeps the test from sleeping and checks that the notice is already in the
  // memo when the wait begins.
  md.Esperar = [&](int ms) {
    EXPECT_EQ(janela.Memo().size(), 1) << "the notice comes before the wait";
    esperas << ms;
  };
  md.FinalizarPrograma = [&] { ++finalizacoes; };

  md.ibdConexao.Abrir(servidor.Banco(), "SYSDBA", banco_teste::Senha());
  std::unique_ptr<TConsulta> q;
  // A first query proves the connection works before the server is stopped under it.
  ASSERT_EQ(md.Consultar("select 1 as UM from RDB$DATABASE", q, 1), 1);
  servidor.Parar();

  // The first statement after the server stops fails with 3, and the failure triggers the notice,
  // the 4000 ms wait and the call to end the program.
  EXPECT_EQ(md.ExecutarSQL("update RDB$DATABASE set RDB$DESCRIPTION = null where 1 = 0", 0, 1), 3);
  EXPECT_EQ(janela.Memo(), QStringList{QString::fromUtf8(
                               "Falha na Rede, o Gerenciador será reiniciado para corrigir o erro de conexão. Aguarde...")});
  EXPECT_EQ(esperas, QList<int>{4000});
  EXPECT_EQ(finalizacoes, 1);
  QElapsedTimer relogio;
  relogio.start();
  while (!QFile::exists(marca) && relogio.elapsed() < 10000) QThread::msleep(20);
  EXPECT_TRUE(QFile::exists(marca)) << "the restart script beside the program did not run";
}

}  // namespace
