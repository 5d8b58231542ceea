#pragma once
// The real program on a demo-like installation of its own, for the benches that measure it: the demo
// data in the installation's database on the private server of scripts/fbserver (its printers write
// under the installation's Windows root), the terminal INI file, the request and log folders, a copy of the
// executable with its Quorin.Ini, started on the offscreen platform.
//   QUORIN_FB_SERVER, QUORIN_DB_PASSWORD, QUORIN_TEST_DATA as for the tests.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>

#include "support/banco_teste.h"

class ProgramaInstalado {
 public:
  // The remote-SQL key the program is started with.
  static inline const QString kChave = QStringLiteral("Chave-De-Bench-23-Carac");

  // The SQL script that adds the tables primeira, primeira + 1, ... (quantas of them) to store 1.
  static QString Mesas(int primeira, int quantas) {
    QString script;
    for (int mesa = primeira; mesa < primeira + quantas; ++mesa)
      script += QString("insert into CADMESA (LOJ_CODIGO, MES_CODIGO) values (1, %1);\n").arg(mesa);
    return script;
  }

  // Lays out the installation, the demo data followed by `extras` (SQL scripts); false (with a line
  // on stderr) when the database cannot be placed.
  bool Montar(const QStringList& extras = {}, const QString& executavel = QStringLiteral(QUORIN_EXECUTABLE)) {
    const QString conexao = banco_teste::Criar("instalado", QStringList{banco_teste::DadosDemo()} + extras);
    const QString destino = qEnvironmentVariable("QUORIN_TEST_DATA") + "/Quorin.fdb";
    QFile::remove(destino);
    if (!QFile::copy(conexao.mid(conexao.indexOf(u':') + 1), destino)) {
      std::fprintf(stderr, "cannot place the database at %s\n", qPrintable(destino));
      return false;
    }
    banco_ = banco_teste::Servidor() + ":" + destino;
    const QString win = Raiz() + "/c/QuorinWin";
    Gravar(win + "/PDVQuorin/PDVQuorin.INI", "[Configuracoes]\r\nNumPDV=1\r\n");
    QDir().mkpath(Requisicoes());
    QDir().mkpath(win + "/Log/LogMobileExt");
    QDir().mkpath(Portas());
    programa_ = pasta_.filePath("programa/GerenciadorQuorinMobile");
    QDir().mkpath(pasta_.filePath("programa"));
    QFile::copy(executavel, programa_);
    QFile(programa_).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    Gravar(pasta_.filePath("programa/Quorin.Ini"),
           "[Configuracoes]\r\nServidor=" + banco_teste::Servidor().toUtf8() + "\r\nLojaPadrao=1\r\n");
    QDir().mkpath(pasta_.filePath("atual"));
    return true;
  }

  // Starts the program and gives it `espera` seconds for its start; false when it is not running.
  bool Iniciar(unsigned long espera = 5) {
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert("QUORIN_ROOT", Raiz());
    ambiente.insert("QUORIN_SQL_KEY", kChave);
    if (!ambiente.contains("QT_QPA_PLATFORM")) ambiente.insert("QT_QPA_PLATFORM", "offscreen");
    processo_.setProcessEnvironment(ambiente);
    processo_.setWorkingDirectory(pasta_.filePath("atual"));
    processo_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    processo_.setStandardOutputFile(QProcess::nullDevice());
    processo_.start(programa_, {});
    if (!processo_.waitForStarted(10000)) {
      std::fprintf(stderr, "the program did not start\n");
      return false;
    }
    QThread::sleep(espera);  // the start: connection, configuration, window, threads
    if (processo_.state() != QProcess::Running) {
      std::fprintf(stderr, "the program ended during its start\n");
      return false;
    }
    return true;
  }

  void Parar() {
    if (processo_.state() == QProcess::NotRunning) return;
    processo_.terminate();
    if (!processo_.waitForFinished(20000)) processo_.kill();
    processo_.waitForFinished(5000);
  }

  ~ProgramaInstalado() { Parar(); }

  qint64 Pid() const { return processo_.processId(); }
  bool Rodando() const { return processo_.state() == QProcess::Running; }
  QString Caminho(const QString& relativo) const { return pasta_.filePath(relativo); }
  QString Raiz() const { return pasta_.filePath("raiz"); }
  QString Requisicoes() const { return Raiz() + "/c/QuorinWin/Arquivos/"; }  // the request folder
  QString Portas() const { return Raiz() + "/c/QuorinWin/Impressoras"; }  // the demo printers' port files
  QString Banco() const { return banco_; }

  static void Gravar(const QString& caminho, const QByteArray& conteudo) {
    QDir().mkpath(QFileInfo(caminho).path());
    QFile f(caminho);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(conteudo);
  }

 private:
  QTemporaryDir pasta_;
  QProcess processo_;
  QString programa_;
  QString banco_;
};
