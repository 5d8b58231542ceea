#include "support/banco_teste.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <atomic>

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
  QProcess isql;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("ISC_USER", "SYSDBA");
  env.insert("ISC_PASSWORD", Senha());
  isql.setProcessEnvironment(env);
  QStringList argumentos{"-q", "-bail", "-ch", "UTF8"};
  if (!conexao.isEmpty()) argumentos << conexao;
  isql.start("isql-fb", argumentos);
  ASSERT_TRUE(isql.waitForStarted()) << "isql-fb did not start";
  isql.write(script.toUtf8());
  isql.write("\nquit;\n");
  isql.closeWriteChannel();
  ASSERT_TRUE(isql.waitForFinished(120000));
  const QByteArray erros = isql.readAllStandardError();
  ASSERT_TRUE(isql.exitCode() == 0 && erros.trimmed().isEmpty())
      << "isql failed on " << conexao.toStdString() << ":\n" << erros.toStdString() << isql.readAllStandardOutput().toStdString();
}

}  // namespace

QString Servidor() { return Ambiente("QUORIN_FB_SERVER"); }
QString Senha() { return Ambiente("QUORIN_DB_PASSWORD"); }

QString Criar(const QString& nome, const QStringList& scripts) {
  static std::atomic<int> contador{0};
  const QString arquivo = QString("%1/%2_%3_%4.fdb")
                              .arg(Ambiente("QUORIN_TEST_DATA"), nome)
                              .arg(QCoreApplication::applicationPid())
                              .arg(contador++);
  QFile::remove(arquivo);
  const QString conexao = Servidor() + ":" + arquivo;
  Isql(QString("create database '%1' default character set WIN1252;\ncommit;\n").arg(conexao));
  Executar(conexao, LerArquivo(QUORIN_SOURCE_DIR "/db/schema.sql"));
  for (const QString& script : scripts) Executar(conexao, script);
  return conexao;
}

void Executar(const QString& conexao, const QString& script) {
  Isql("set autoddl on;\n" + script + "\ncommit;\n", conexao);
}

QString DadosDemo() { return LerArquivo(QUORIN_SOURCE_DIR "/db/demo.sql"); }

QString ConfiguracaoLegada() { return LerArquivo(QUORIN_SOURCE_DIR "/db/legacy-config.sql"); }

}  // namespace banco_teste
