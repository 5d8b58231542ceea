#include "platform/capacidades.h"

#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <thread>

#include "platform/execucao.h"
#include "platform/processos.h"

namespace {

struct CapacidadesDaThread {
  __user_cap_header_struct cabecalho{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct dados[_LINUX_CAPABILITY_U32S_3]{};
  bool lidas = ::syscall(SYS_capget, &cabecalho, dados) == 0;

  bool Permitida(int capacidade) const { return lidas && (dados[0].permitted & CAP_TO_MASK(capacidade)); }
  bool Efetiva(int capacidade) const { return lidas && (dados[0].effective & CAP_TO_MASK(capacidade)); }
  // CAP_LEASE made inheritable, then ambient: what the service unit gives the program.
  bool DarComoAmbiente(int capacidade) {
    dados[0].inheritable |= CAP_TO_MASK(capacidade);
    return ::syscall(SYS_capset, &cabecalho, dados) == 0 &&
           ::prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_RAISE, capacidade, 0, 0) == 0;
  }
};

const QString kLinhasCap = QStringLiteral("grep -E '^Cap(Inh|Amb):' /proc/self/status");

// The inheritable and ambient sets of a program started by ExecutarAteOFim and of a command started
// by IniciarComando, as each sees its own.
struct NosFilhos {
  std::string executado;
  std::string comando;
};

NosFilhos CapacidadesNosFilhos(const QString& pasta) {
  NosFilhos filhos;
  filhos.executado = ExecutarAteOFim(PedidoExecucao("/bin/sh", {"-c", kLinhasCap})).saida.toStdString();
  const QString arquivo = pasta + "/comando.txt";
  QFile::remove(arquivo);
  AguardarProcesso(IniciarComando(kLinhasCap + " >" + AspasShell(arquivo)));
  QFile saida(arquivo);
  if (saida.open(QIODevice::ReadOnly)) filhos.comando = saida.readAll().toStdString();
  return filhos;
}

const std::string kNenhuma = "CapInh:\t0000000000000000\nCapAmb:\t0000000000000000\n";

TEST(ReterCapacidades, ProgramsStartedAfterItGetNoneOfTheAmbientCapability) {
  if (!CapacidadesDaThread().Permitida(CAP_LEASE)) GTEST_SKIP() << "needs CAP_LEASE (run as root)";
  QTemporaryDir pasta;
  ASSERT_TRUE(pasta.isValid());
  // Capabilities belong to a thread: the test's own thread plays the program's main thread.
  bool dada = false;
  NosFilhos antes, depois;
  bool efetivaDepois = false;
  std::thread([&] {
    CapacidadesDaThread capacidades;
    dada = capacidades.DarComoAmbiente(CAP_LEASE);
    if (!dada) return;
    antes = CapacidadesNosFilhos(pasta.path());
    ReterCapacidades();
    depois = CapacidadesNosFilhos(pasta.path());
    efetivaDepois = CapacidadesDaThread().Efetiva(CAP_LEASE);
  }).join();
  ASSERT_TRUE(dada);
  // Without it the children have the ambient capability: the check below sees it when it is there.
  EXPECT_NE(antes.executado, kNenhuma);
  EXPECT_NE(antes.comando, kNenhuma);
  EXPECT_EQ(depois.executado, kNenhuma);
  EXPECT_EQ(depois.comando, kNenhuma);
  // The program itself keeps it.
  EXPECT_TRUE(efetivaDepois);
}

}  // namespace
