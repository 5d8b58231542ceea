#include "support/banco_teste.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcessEnvironment>
#include <QCryptographicHash>
#include <QLockFile>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "platform/execucao.h"
#include "support/ambiente_teste.h"

namespace banco_teste {
namespace {

QString Ambiente(const char* nome) {
  const QString valor = qEnvironmentVariable(nome);
  if (valor.isEmpty()) {
    ADD_FAILURE() << nome << " is not set: run the tests through scripts/test, which starts the private Firebird server";
  }
  return valor;
}

QString LerArquivo(const QString& caminho) {
  QFile f(caminho);
  if (!f.open(QIODevice::ReadOnly)) {
    ADD_FAILURE() << "cannot read " << caminho.toStdString();
    return {};
  }
  return QString::fromUtf8(f.readAll());
}

// Runs isql on a script given on its standard input; answers its output, fails the test on error.
void Isql(const QString& script, const QString& conexao = {}) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("ISC_USER", "SYSDBA");
  env.insert("ISC_PASSWORD", Senha());
  // Without a UTF-8 locale isql drops every byte above 127 of what it reads.
  env.insert("LC_ALL", "C.UTF-8");
  QStringList argumentos{"-q", "-bail", "-ch", "UTF8"};
  if (!conexao.isEmpty()) argumentos << conexao;
  PedidoExecucao pedido("isql-fb", argumentos);
  pedido.ambiente = EntradasAmbiente(env);
  pedido.entrada = script.toUtf8() + "\nquit;\n";
  pedido.erros = SaidaDeErros::Separar;
  pedido.tempoLimiteMs = 120000;
  const ResultadoExecucao isql = ExecutarAteOFim(pedido);
  ASSERT_TRUE(isql.iniciou) << "isql-fb did not start: " << isql.erroInicio.toStdString();
  ASSERT_TRUE(isql.terminou) << "isql-fb did not end";
  ASSERT_TRUE(isql.codigo == 0 && isql.erros.trimmed().isEmpty())
      << "isql failed on " << conexao.toStdString() << ":\n" << isql.erros.toStdString() << isql.saida.toStdString();
}

// The database copies made so far, each removed when what it was made for ends: the test it was
// made in, the test suite whose set-up made it, or else the program.
class Copias final : public ::testing::EmptyTestEventListener {
 public:
  static Copias& Todas() {
    // Handed to GoogleTest, which deletes it with its listeners; a program that runs no tests keeps
    // it to its end.
    static Copias* copias = [] {
      auto* nova = new Copias;
      ::testing::UnitTest::GetInstance()->listeners().Append(nova);
      std::atexit([] { Todas().Remover(Momento::Programa); });
      return nova;
    }();
    return *copias;
  }

  void Acrescentar(const QString& arquivo) {
    const ::testing::UnitTest& testes = *::testing::UnitTest::GetInstance();
    const Momento momento = testes.current_test_info()    ? Momento::Teste
                            : testes.current_test_suite() ? Momento::Suite
                                                          : Momento::Programa;
    std::lock_guard trava(mutex_);
    arquivos_.push_back({arquivo, momento});
  }

  void OnTestEnd(const ::testing::TestInfo&) override { Remover(Momento::Teste); }
  void OnTestSuiteEnd(const ::testing::TestSuite&) override { Remover(Momento::Suite); }

 private:
  enum class Momento { Teste, Suite, Programa };
  struct Copia {
    QString arquivo;
    Momento momento;
  };

  // Removes the copies that belong to the moment that ended and to every shorter one.
  void Remover(Momento fim) {
    std::lock_guard trava(mutex_);
    std::erase_if(arquivos_, [fim](const Copia& copia) {
      if (copia.momento > fim) return false;
      QFile::remove(copia.arquivo);
      return true;
    });
  }

  std::mutex mutex_;
  std::vector<Copia> arquivos_;
};

}  // namespace

QString Servidor() { return Ambiente("QUORIN_FB_SERVER"); }
QString Senha() { return Ambiente("QUORIN_DB_PASSWORD"); }

QString Criar(const QString& nome, const QStringList& scripts) {
  // The first database of a kind is built by isql and kept as a template file shared by every test
  // program of the run; later ones are copies of it (the server closes a database file once its last
  // connection has gone, so the copy is consistent).
  static std::atomic<int> contador{0};
  const QString pasta = Ambiente("QUORIN_TEST_DATA");
  const QString esquema = LerArquivo(QUORIN_SOURCE_DIR "/db/schema.sql");
  const QByteArray chave =
      QCryptographicHash::hash((esquema + "\n;;\n" + scripts.join("\n;;\n")).toUtf8(), QCryptographicHash::Sha1).toHex();
  const QString modelo = QString("%1/modelo_%2.fdb").arg(pasta, QString::fromLatin1(chave));
  {
    QLockFile trava(modelo + ".lock");
    trava.lock();
    if (!QFile::exists(modelo)) {
      const QString provisorio = modelo + ".novo";
      QFile::remove(provisorio);
      const QString conexao = Servidor() + ":" + provisorio;
      Isql(QString("create database '%1' default character set WIN1252;\ncommit;\n").arg(conexao));
      Executar(conexao, esquema);
      for (const QString& script : scripts) Executar(conexao, script);
      if (!QFile::rename(provisorio, modelo)) ADD_FAILURE() << "cannot keep the template database";
    }
  }
  const QString arquivo =
      QString("%1/%2_%3_%4.fdb").arg(pasta, nome).arg(QCoreApplication::applicationPid()).arg(contador++);
  QFile::remove(arquivo);
  if (!QFile::copy(modelo, arquivo)) ADD_FAILURE() << "cannot copy the template database";
  Copias::Todas().Acrescentar(arquivo);
  return Servidor() + ":" + arquivo;
}

void Executar(const QString& conexao, const QString& script) {
  Isql("set autoddl on;\n" + script + "\ncommit;\n", conexao);
}

QString DadosDemo() { return LerArquivo(QUORIN_SOURCE_DIR "/db/demo.sql"); }

QString ConfiguracaoLegada() { return LerArquivo(QUORIN_SOURCE_DIR "/db/legacy-config.sql"); }

}  // namespace banco_teste
