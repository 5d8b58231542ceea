// The real program stopped by a signal while a handheld holds a table with uncommitted remote work:
// the ordinary stop commits that work before the program ends.
#include <gtest/gtest.h>

#include <signal.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <functional>

#include "service/travamento_teste.h"
#include "support/banco_teste.h"

namespace {

// One signal to send to the running program, with the name that labels its test instance.
struct CasoSinal {
  const char* nome;
  int sinal;
};

void PrintTo(const CasoSinal& caso, std::ostream* os) { *os << caso.nome; }

class ParadaPorSinal : public ::testing::TestWithParam<CasoSinal> {
 protected:
  void SetUp() override {
    // The installation's database behind its alias on the test server.
    const QString conexao = banco_teste::Criar("sinal", {banco_teste::DadosDemo()});
    const QString destino = qEnvironmentVariable("QUORIN_TEST_DATA") + "/Quorin.fdb";
    QFile::remove(destino);
    // Strips the server prefix from the connection string to get the database file path, e.g.
    // "host:/d/sinal.fdb" gives "/d/sinal.fdb"; with no colon, indexOf gives -1 and the whole
    // string is kept.
    ASSERT_TRUE(QFile::copy(conexao.mid(conexao.indexOf(u':') + 1), destino));
    // Points the test's own connections at the copy the program will open, through the same
    // server.
    banco = banco_teste::Servidor() + ":" + destino;

    // The program in a folder of its own, with its Quorin.Ini beside it.
    const QString programa = pasta.Caminho("programa");
    QDir().mkpath(programa);
    executavel = programa + "/GerenciadorQuorinMobile";
    ASSERT_TRUE(QFile::copy(QUORIN_EXECUTABLE, executavel));
    // Owner read, write and execute, so the copied binary can be started.
    QFile(executavel).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    GravarArquivo(programa + "/Quorin.Ini",
                  "[Configuracoes]\r\nServidor=" + banco_teste::Servidor().toUtf8() + "\r\nLojaPadrao=1\r\n");
    GravarArquivo(pasta.Raiz() + "/c/QuorinWin/PDVQuorin/PDVQuorin.INI", "[Configuracoes]\r\nNumPDV=4\r\n");
    // Kept with its trailing slash, because Pedir appends request and reply names straight onto
    // it.
    requisicoes = pasta.Raiz() + "/c/quorinwin/Arquivos/";
    QDir().mkpath(requisicoes);
  }

  void TearDown() override {
    // Kills the program only if it is still running, such as after a failed assertion before the
    // signal, so no copy outlives the test.
    if (processo.state() != QProcess::NotRunning) {
      processo.kill();
      processo.waitForFinished(10000);
    }
  }

  void Iniciar() {
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert("QUORIN_ROOT", pasta.Raiz());
    ambiente.insert("QUORIN_SQL_KEY", kChaveTeste);
    // Offscreen lets the program start without a display. Merged channels make the readAll at the
    // failed wait show both stdout and stderr.
    ambiente.insert("QT_QPA_PLATFORM", "offscreen");
    processo.setProcessEnvironment(ambiente);
    processo.setWorkingDirectory(pasta.Atual());
    processo.setProcessChannelMode(QProcess::MergedChannels);
    processo.start(executavel, {});
    ASSERT_TRUE(processo.waitForStarted(10000));
  }

  // Drops a request and waits for its reply; the reply's bytes (empty when none came).
  QByteArray Pedir(const QString& nome, const QByteArray& conteudo, const QString& retorno) {
    GravarArquivo(requisicoes + nome, conteudo);
    QElapsedTimer relogio;
    relogio.start();
    while (!QFile::exists(requisicoes + retorno) && relogio.elapsed() < 20000) QThread::msleep(20);
    QThread::msleep(50);  // moved into place whole, but give the writer its close
    const QByteArray bytes = LerArquivo(requisicoes + retorno);
    // Removing the reply keeps a stale file from answering a later request with the same reply
    // name.
    QFile::remove(requisicoes + retorno);
    return bytes;
  }

  int Contar(const QString& sql) {
    // A separate connection sees only committed rows, so the count shows whether the program's
    // work was committed.
    FbConexao outro;
    outro.Abrir(banco, "SYSDBA", banco_teste::Senha());
    FbTransacao transacao(outro);
    TConsulta consulta(outro, transacao, sql);
    consulta.Open();
    // Reads the first column of the first row as an integer.
    const int n = consulta.FieldByName(consulta.NomesCampos().front()).AsInteger();
    transacao.Confirmar();
    return n;
  }

  // Replies are expected as three leading bytes, then the line in UTF-8 and a CRLF ending.
  static QByteArray Bytes(const QString& linha) { return "\xEF\xBB\xBF" + linha.toUtf8() + "\r\n"; }

  PastaDeTeste pasta;
  QString banco;
  QString executavel;
  QString requisicoes;
  QProcess processo;
};

TEST_P(ParadaPorSinal, CommitsTheWorkHeldUnderALock) {
  Iniciar();
  // The probe's empty content comes back empty, which matches no reply at all. That is why the
  // next line also checks that the folder exists and the program still runs.
  ASSERT_EQ(Pedir("vivo.TST", "", "vivo.RET"), "") << "the program did not answer its probe";
  ASSERT_TRUE(QFile::exists(requisicoes) && processo.state() == QProcess::Running);
  // Takes the lock; the reply repeats the request's fields joined by bars.
  ASSERT_EQ(Pedir("t.LCK", "1 05 0000000012 1 003\r\n", "T.RET"), Bytes("1|05|0000000012|1|003|"));
  const QString sql = "update CADMESA set MES_DESCRICAO = 'sinal' where LOJ_CODIGO = 1 and MES_CODIGO = 11";
  // The statement goes encrypted with the test key and ends in '#'. It runs under the lock but
  // stays uncommitted, so the count below is still 0.
  ASSERT_EQ(Pedir("r.SQL", ("05 0000000012 0 003 " + Criptografar(sql, kChaveTeste) + "#\r\n").toUtf8(), "R.RET"),
            Bytes("05|0000000012|1|003|"));
  EXPECT_EQ(Contar("select count(*) from CADMESA where MES_DESCRICAO = 'sinal'"), 0);

  // Sends the case's signal straight to the program's pid.
  ASSERT_EQ(::kill(static_cast<pid_t>(processo.processId()), GetParam().sinal), 0);
  ASSERT_TRUE(processo.waitForFinished(30000)) << processo.readAll().toStdString();
  // A normal exit with code 0 shows the signal led to the ordinary stop, not a default
  // termination.
  EXPECT_EQ(processo.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(processo.exitCode(), 0);
  EXPECT_EQ(Contar("select count(*) from CADMESA where MES_DESCRICAO = 'sinal'"), 1);
  const QString log = DeAnsi(LerArquivo(pasta.Caminho("programa/Log/GerenciadorQuorinMobile.LOG")));
  // This log line confirms that the ordinary stop path ran.
  EXPECT_TRUE(log.contains("Sistema Encerrado.")) << log.toStdString();
}

// Runs the test once with SIGTERM and once with SIGINT. Each case's name becomes the instance
// suffix and, through PrintTo, the text shown in failure messages.
INSTANTIATE_TEST_SUITE_P(Sinais, ParadaPorSinal,
                         ::testing::Values(CasoSinal{"Term", SIGTERM}, CasoSinal{"Int", SIGINT}),
                         [](const ::testing::TestParamInfo<CasoSinal>& info) { return std::string(info.param.nome); });

}  // namespace
