// scripts/install-deps on a machine that misses a package, with the package tools replaced by
// recorders: the SYSDBA password it presets for the machine's packaged Firebird server is made anew
// for each install, never a text known in advance.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include "support/arquivos_teste.h"

namespace {

void Ferramenta(const QString& caminho, const QByteArray& script) {
  GravarArquivo(caminho, "#!/bin/sh\n" + script);
  QFile::setPermissions(caminho, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(InstalarDependencias, PresetsARandomSysdbaPasswordForEachInstall) {
  PastaDeTeste pasta;
  const QString bin = pasta.Caminho("bin/");
  const QString selecoes = pasta.Caminho("selecoes");
  Ferramenta(bin + "dpkg-query", "exit 1\n");  // nothing installed yet
  Ferramenta(bin + "debconf-set-selections", "cat >> '" + selecoes.toUtf8() + "'\n");
  Ferramenta(bin + "apt-get", "exit 0\n");
  Ferramenta(bin + "systemctl", "exit 0\n");
  Ferramenta(bin + "service", "exit 0\n");
  Ferramenta(bin + "sudo", "exec \"$@\"\n");

  for (int instalacao = 0; instalacao < 2; ++instalacao) {
    QProcess processo;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.remove("FB_INSTALL_SYSDBA_PASSWORD");
    ambiente.insert("PATH", bin + ":/usr/bin:/bin");
    processo.setProcessEnvironment(ambiente);
    processo.setProcessChannelMode(QProcess::MergedChannels);
    processo.start("bash", {QUORIN_SOURCE_DIR "/scripts/install-deps"});
    ASSERT_TRUE(processo.waitForFinished(60000));
    ASSERT_EQ(processo.exitCode(), 0) << processo.readAll().toStdString();
  }

  const QRegularExpression preset("^firebird3\\.0-server shared/firebird/sysdba_password/first_install password (.*)$",
                                  QRegularExpression::MultilineOption);
  QStringList senhas;
  for (auto it = preset.globalMatch(QString::fromUtf8(LerArquivo(selecoes))); it.hasNext();) senhas << it.next().captured(1);
  ASSERT_EQ(senhas.size(), 2) << LerArquivo(selecoes).toStdString();
  EXPECT_NE(senhas[0], senhas[1]);
  for (const QString& senha : senhas) EXPECT_GE(senha.size(), 16) << senha.toStdString();
}

}  // namespace
