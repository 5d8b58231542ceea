// The real program whose request folder is a link that is re-pointed while it runs (as when a share
// is mounted over the folder after the start): its threads' watches follow the path to the new
// folder, so that requests there are answered as they arrive, not at the slow pass.
#include <gtest/gtest.h>

#include <stdio.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QDir>

#include "service/programa/programa_real_teste.h"

namespace {

// How many of the process's inotify watches are set on `pasta` (the folder itself, as its path leads
// now), as the system lists them in /proc/<pid>/fdinfo ("inotify wd:.. ino:<hex> sdev:<hex> ...",
// the device in the kernel's own encoding: major << 20 | minor).
int VigiasNaPasta(pid_t pid, const QString& pasta) {
  struct stat estado {};
  if (::stat(QFile::encodeName(pasta).constData(), &estado) != 0) return -1;
  int vigias = 0;
  const QString descritores = QStringLiteral("/proc/%1/fd/").arg(pid);
  for (const QString& descritor : QDir(descritores).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
    char alvo[64] = {};
    if (::readlink(QFile::encodeName(descritores + descritor).constData(), alvo, sizeof alvo - 1) < 0) continue;
    if (QByteArray(alvo) != "anon_inode:inotify") continue;
    const QByteArray info = LerArquivo(QStringLiteral("/proc/%1/fdinfo/%2").arg(pid).arg(descritor));
    for (const QByteArray& linha : info.split('\n')) {
      unsigned long long inode = 0;
      unsigned int dispositivo = 0;
      if (!linha.startsWith("inotify ")) continue;
      if (std::sscanf(linha.constData(), "inotify wd:%*x ino:%llx sdev:%x", &inode, &dispositivo) != 2) continue;
      if (inode == estado.st_ino && dispositivo >> 20 == major(estado.st_dev) && (dispositivo & 0xFFFFFu) == minor(estado.st_dev))
        ++vigias;
    }
  }
  return vigias;
}

class PastaReligada : public ProgramaReal {
 protected:
  // Waits (up to a limit only a hang reaches) until `n` watches are set on `pasta`.
  bool Vigias(const QString& pasta, int n) {
    QElapsedTimer relogio;
    relogio.start();
    while (VigiasNaPasta(processo.Pid(), pasta) != n && relogio.elapsed() < kLimiteTravamentoMs) QThread::msleep(20);
    return VigiasNaPasta(processo.Pid(), pasta) == n;
  }
};

TEST_F(PastaReligada, TheWatchesFollowARePointedRequestFolderAndItsProbesAreAnsweredOnArrival) {
  InstalarNoServidorDeTeste("pasta_religada");
  const QString antiga = pasta.Caminho("antiga");
  const QString nova = pasta.Caminho("nova");
  ASSERT_TRUE(QDir().mkpath(antiga));
  ASSERT_TRUE(QDir().mkpath(nova));
  const QString ligacao = requisicoes.chopped(1);
  ASSERT_TRUE(QDir(ligacao).removeRecursively());
  ASSERT_TRUE(QFile::link(antiga, ligacao));

  Iniciar();
  EsperarPronto();
  // The probe, print and lock threads each watch the folder.
  constexpr int kThreadsDaPasta = 3;
  ASSERT_TRUE(Vigias(antiga, kThreadsDaPasta)) << VigiasNaPasta(processo.Pid(), antiga);

  // Re-pointed at once, as `ln -sfn` does it: a new link moved over the old.
  ASSERT_TRUE(QFile::link(nova, ligacao + ".nova"));
  ASSERT_EQ(::rename(QFile::encodeName(ligacao + ".nova").constData(), QFile::encodeName(ligacao).constData()), 0);
  // No notice comes from the new folder: the first probe there is found by the slow pass, and
  // every thread's slow pass moves its watch.
  ASSERT_EQ(Pedir("primeira.TST", "", "primeira.RET"), "");
  EXPECT_TRUE(Vigias(nova, kThreadsDaPasta)) << VigiasNaPasta(processo.Pid(), nova);
  EXPECT_EQ(VigiasNaPasta(processo.Pid(), antiga), 0);

  // Watched: what arrives now is announced, and answered.
  EXPECT_EQ(Pedir("segunda.TST", "", "segunda.RET"), "");
  EXPECT_EQ(Pedir("t.LCK", "1 05 0000000012 1 003\r\n", "T.RET"), Bytes("1|05|0000000012|1|003|"));
  EXPECT_TRUE(processo.Rodando());
}

}  // namespace
