// scripts/install-deps on a machine that misses a package, with the package tools replaced by
// recorders: the SYSDBA password it presets for the machine's packaged Firebird server is made anew
// for each install, never a text known in advance.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include "platform/execucao.h"
#include "support/ambiente_teste.h"
#include "support/arquivos_teste.h"

namespace {

// Writes an executable sh script that shadows the system tool of that name once its folder leads
// PATH.
void Ferramenta(const QString& caminho, const QByteArray& script) {
  GravarArquivo(caminho, "#!/bin/sh\n" + script);
  QFile::setPermissions(caminho, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Runs scripts/install-deps with the recorders of `bin` before the system's tools; it must succeed.
void InstalarComGravadores(const QString& bin, QProcessEnvironment ambiente, const QStringList& argumentos = {}) {
  // The recorders' folder comes first, followed only by /usr/bin and /bin.
  ambiente.insert("PATH", bin + ":/usr/bin:/bin");
  PedidoExecucao pedido("bash", QStringList{QUORIN_SOURCE_DIR "/scripts/install-deps"} + argumentos);
  pedido.ambiente = EntradasAmbiente(ambiente);
  // Errors are joined to the output, so a failing run shows the script's whole log in the
  // assertion message.
  pedido.erros = SaidaDeErros::JuntarASaida;
  pedido.tempoLimiteMs = 60000;
  const ResultadoExecucao r = ExecutarAteOFim(pedido);
  ASSERT_TRUE(r.terminou) << r.erroInicio.toStdString();
  ASSERT_EQ(r.codigo, 0) << r.saida.toStdString();
}

TEST(InstalarDependencias, PresetsARandomSysdbaPasswordForEachInstall) {
  PastaDeTeste pasta;
  const QString bin = pasta.Caminho("bin/");
  const QString selecoes = pasta.Caminho("selecoes");
  // dpkg-query failing makes every package look missing, so both runs install and preset.
  // debconf-set-selections appends what it is fed to one file kept across both runs. sudo just
  // runs its arguments.
  Ferramenta(bin + "dpkg-query", "exit 1\n");  // nothing installed yet
  Ferramenta(bin + "debconf-set-selections", "cat >> '" + selecoes.toUtf8() + "'\n");
  Ferramenta(bin + "apt-get", "exit 0\n");
  Ferramenta(bin + "systemctl", "exit 0\n");
  Ferramenta(bin + "service", "exit 0\n");
  Ferramenta(bin + "sudo", "exec \"$@\"\n");

  for (int instalacao = 0; instalacao < 2; ++instalacao) {
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // Removed so the environment of the test run supplies no password to either install.
    ambiente.remove("FB_INSTALL_SYSDBA_PASSWORD");
    ASSERT_NO_FATAL_FAILURE(InstalarComGravadores(bin, ambiente));
  }

  // Captures each preset line for the server's first-install password. Two installs must give two
  // lines that differ, each at least 16 characters long.
  const QRegularExpression preset("^firebird3\\.0-server shared/firebird/sysdba_password/first_install password (.*)$",
                                  QRegularExpression::MultilineOption);
  QStringList senhas;
  for (auto it = preset.globalMatch(QString::fromUtf8(LerArquivo(selecoes))); it.hasNext();) senhas << it.next().captured(1);
  ASSERT_EQ(senhas.size(), 2) << LerArquivo(selecoes).toStdString();
  EXPECT_NE(senhas[0], senhas[1]);
  for (const QString& senha : senhas) EXPECT_GE(senha.size(), 16) << senha.toStdString();
}

// Which database server a run stops: only one it installed itself; the package build's set installs none.
TEST(InstalarDependencias, StopsOnlyADatabaseServerItInstalled) {
  struct Caso {
    const char* nome;
    QStringList argumentos;
    const char* instalados;  // what the machine has already
    bool instalaServidor;
    bool paraServidor;
  };
  const Caso casos[] = {
      {"everything missing", {}, "", true, true},
      {"the server was there before", {}, "firebird3.0-server", false, false},
      {"the package build's set", {"package"}, "", false, false},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    PastaDeTeste pasta;
    const QString bin = pasta.Caminho("bin/");
    const QByteArray chamadas = pasta.Caminho("chamadas").toUtf8();
    // Takes the last argument as the package and answers installed only when it is one of the
    // space-separated names in INSTALADOS. Spaces pad both sides so only whole names match.
    Ferramenta(bin + "dpkg-query",
               "for a; do p=$a; done\n"
               "case \" $INSTALADOS \" in *\" $p \"*) printf 'install ok installed' ;; *) exit 1 ;; esac\n");
    Ferramenta(bin + "debconf-set-selections", "cat >/dev/null\n");
    for (const char* ferramenta : {"apt-get", "systemctl", "service"})
      Ferramenta(bin + ferramenta, QByteArray("echo ") + ferramenta + " \"$*\" >> '" + chamadas + "'\n");
    Ferramenta(bin + "sudo", "exec \"$@\"\n");

    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert("INSTALADOS", caso.instalados);
    ASSERT_NO_FATAL_FAILURE(InstalarComGravadores(bin, ambiente, caso.argumentos));

    const QString feitas = QString::fromUtf8(LerArquivo(QString::fromUtf8(chamadas)));
    QString instalacao;
    // Keeps the last apt-get install line and splits it into words to find which packages were
    // asked for.
    for (const QString& linha : feitas.split(u'\n'))
      if (linha.startsWith("apt-get install")) instalacao = linha;
    const QStringList instalou = instalacao.split(u' ');
    ASSERT_TRUE(instalou.contains("cmake")) << feitas.toStdString();
    EXPECT_EQ(instalou.contains("firebird3.0-server"), caso.instalaServidor) << feitas.toStdString();
    // googletest is asked for only without arguments. A stop shows up as any recorded call
    // containing "stop firebird3.0".
    EXPECT_EQ(instalou.contains("googletest"), caso.argumentos.isEmpty()) << feitas.toStdString();
    EXPECT_EQ(feitas.contains("stop firebird3.0"), caso.paraServidor) << feitas.toStdString();
  }
}

}  // namespace
