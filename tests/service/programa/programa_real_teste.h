#pragma once
// The real program on a test installation: its own folder with Quorin.Ini, the terminal INI file
// and the request folder under a throw-away drive root, started and stopped as a process, and an
// outside connection standing in for the installation's other programs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QThread>
#include <functional>

#include "data/banco/consulta.h"
#include "data/banco/firebird.h"
#include "service/travamento_teste.h"
#include "support/ambiente_teste.h"
#include "support/banco_teste.h"
#include "support/limite_teste.h"
#include "support/processo_teste.h"

// A reply as the program writes it: byte-order mark, the line, CR LF.
inline QByteArray Bytes(const QString& linha) { return "\xEF\xBB\xBF" + linha.toUtf8() + "\r\n"; }
// A remote-SQL request line: the fixed columns, the scrambled statement and one closing character.
inline QByteArray LinhaSQL(const QString& colunas, const QString& sql) {
  return (colunas + " " + Criptografar(sql, kChaveTeste) + "#\r\n").toUtf8();
}

class ProgramaReal : public ::testing::Test {
 protected:
  // The installation's database on the test server ("<server>:\QuorinWin\Dados\Quorin.fdb" is its
  // alias there), made from the schema, the demo data and `scripts`.
  void InstalarNoServidorDeTeste(const QString& nome, const QStringList& scripts = {}, int pdv = 4) {
    QStringList todos{banco_teste::DadosDemo()};
    todos << scripts;
    const QString conexao = banco_teste::Criar(nome, todos);
    const QString destino = qEnvironmentVariable("QUORIN_TEST_DATA") + "/Quorin.fdb";
    QFile::remove(destino);
    ASSERT_TRUE(QFile::copy(conexao.mid(conexao.indexOf(u':') + 1), destino));
    Instalar(banco_teste::Servidor(), banco_teste::Servidor() + ":" + destino, pdv);
  }

  // The program in a folder of its own with its Quorin.Ini naming `servidor`; `banco` is the
  // outside connection's name of the same database.
  void Instalar(const QString& servidor, const QString& banco_, int pdv = 4) {
    banco = banco_;
    const QString programa = pasta.Caminho("programa");
    QDir().mkpath(programa);
    executavel = programa + "/GerenciadorQuorinMobile";
    ASSERT_TRUE(QFile::copy(QUORIN_EXECUTABLE, executavel));
    QFile(executavel).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    GravarArquivo(programa + "/Quorin.Ini", "[Configuracoes]\r\nServidor=" + servidor.toUtf8() + "\r\nLojaPadrao=1\r\n");
    GravarArquivo(pasta.Raiz() + "/c/QuorinWin/PDVQuorin/PDVQuorin.INI", "[Configuracoes]\r\nNumPDV=" + QByteArray::number(pdv) + "\r\n");
    requisicoes = pasta.Raiz() + "/c/quorinwin/Arquivos/";
    QDir().mkpath(requisicoes);
    impressoras = pasta.Raiz() + "/c/QuorinWin/Impressoras/";  // where the demo printers' ports are
    QDir().mkpath(impressoras);
  }

  void TearDown() override { processo.Matar(); }

  // Its output and errors go to a file of the test folder (Saida).
  void Iniciar() {
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert("QUORIN_ROOT", pasta.Raiz());
    ambiente.insert("QUORIN_SQL_KEY", kChaveTeste);
    ambiente.insert("QT_QPA_PLATFORM", "offscreen");
    if (AjustarAmbiente) AjustarAmbiente(ambiente);
    const int saida = ::open(QFile::encodeName(pasta.Caminho("saida-do-programa")).constData(),
                             O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(saida, 0);
    LigacoesProcessoTeste ligacoes;
    ligacoes.ambiente = EntradasAmbiente(ambiente);
    ligacoes.pasta = pasta.Atual();
    ligacoes.saida = saida;
    ligacoes.erros = saida;
    const bool iniciou = processo.Iniciar(executavel, {}, ligacoes);
    ::close(saida);
    ASSERT_TRUE(iniciou);
  }

  // What the program wrote to its output and errors so far.
  QByteArray Saida() const { return LerArquivo(pasta.Caminho("saida-do-programa")); }

  // Waits for the program to answer a probe: its threads run.
  void EsperarPronto() { ASSERT_EQ(Pedir("vivo.TST", "", "vivo.RET"), "") << "the program did not answer its probe"; }

  // Waits up to 20 s for a file of the request folder; its bytes once whole (empty when none came).
  QByteArray Esperar(const QString& nome) {
    QElapsedTimer relogio;
    relogio.start();
    while (!QFile::exists(requisicoes + nome) && relogio.elapsed() < kLimiteTravamentoMs) QThread::msleep(20);
    QThread::msleep(50);  // moved into place whole, but give the writer its close
    return LerArquivo(requisicoes + nome);
  }

  // Drops a request and waits for its reply; the reply's bytes (empty when none came).
  QByteArray Pedir(const QString& nome, const QByteArray& conteudo, const QString& retorno) {
    GravarArquivo(requisicoes + nome, conteudo);
    const QByteArray bytes = Esperar(retorno);
    QFile::remove(requisicoes + retorno);
    return bytes;
  }

  // A number the outside connection reads.
  int Contar(const QString& sql) {
    FbConexao outro;
    outro.Abrir(banco, "SYSDBA", banco_teste::Senha());
    FbTransacao transacao(outro);
    TConsulta consulta(outro, transacao, sql);
    consulta.Open();
    const int n = consulta.FieldByName(consulta.NomesCampos().front()).AsInteger();
    transacao.Confirmar();
    return n;
  }

  QString Log() const { return DeAnsi(LerArquivo(pasta.Caminho("programa/Log/GerenciadorQuorinMobile.LOG"))); }

  // Changes the program's environment before Iniciar starts it.
  std::function<void(QProcessEnvironment&)> AjustarAmbiente;

  PastaDeTeste pasta;
  QString banco;
  QString executavel;
  QString requisicoes;
  QString impressoras;
  ProcessoTeste processo;
};
