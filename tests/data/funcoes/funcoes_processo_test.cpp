/*
 * Tests the process and service helpers on Linux against real processes. Copies of the
 * QUORIN_AUXILIAR program are ended by name or by installation root, and shell commands check exit
 * codes, running without waiting, and the ending of a shell's children. They also check that locks
 * and secrets do not reach started commands. A fake systemctl first on PATH answers as the service
 * manager, and it records its calls and environment so tests can check the arguments and how the
 * unit states are mapped.
 */
#include "data/funcoes/funcoes_processo.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QProcessEnvironment>
#include <QTcpServer>
#include <QThread>

#include <csignal>
#include <thread>

#include "platform/compartilhamento.h"
#include "platform/execucao.h"
#include "support/ambiente_teste.h"
#include "support/arquivos_teste.h"
#include "support/limite_teste.h"
#include "support/processo_teste.h"

namespace {

// Counts this process's open descriptors through /proc/self/fd. System entries are included so
// that sockets count too, which lets a test see whether a call leaks any.
int DescritoresAbertos() { return QDir("/proc/self/fd").entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size(); }

TEST(Processos, VersaoWindowsIsUnknownOnLinux) { EXPECT_EQ(VersaoWindows(), "Desconhecido"); }

TEST(Processos, EncerrarEndsOtherCopiesWhateverTheirCaseButNeverTheCaller) {
  PastaDeTeste pasta;
  // Two copies of the helper under one name in two spellings, unique to this test run.
  const QString nome = "QuorinAux_" + QString::number(::getpid());
  // The sleeping copy has the lower-case name, and the caller keeps the original case.
  const QString dormindo = pasta.Caminho(nome.toLower());
  const QString chamador = pasta.Caminho(nome);
  ASSERT_TRUE(QFile::copy(QUORIN_AUXILIAR, dormindo));
  ASSERT_TRUE(QFile::copy(QUORIN_AUXILIAR, chamador));

  EXPECT_FALSE(EncerrarOutrosProcessos(nome));  // none running yet

  ProcessoTeste copia;
  ASSERT_TRUE(copia.Iniciar(dormindo, {"dormir"}));
  // The caller is a separate program asking to end the name in upper case with ".EXE", so matching
  // ignores case and extension. It must print 1 and exit normally with code 0, proving it did not
  // end itself.
  PedidoExecucao pedido(chamador, {"encerrar", nome.toUpper() + ".EXE"});
  pedido.tempoLimiteMs = 10000;
  const ResultadoExecucao quemEncerra = ExecutarAteOFim(pedido);
  ASSERT_TRUE(quemEncerra.terminou);
  EXPECT_EQ(quemEncerra.sinal, 0);
  EXPECT_EQ(quemEncerra.codigo, 0);
  EXPECT_EQ(quemEncerra.saida.trimmed(), "1");
  ASSERT_TRUE(copia.Terminou(10000));
  // The sleeping copy must have ended by a signal.
  EXPECT_NE(copia.Sinal(), 0);
}

TEST(Processos, EncerrarOutrasInstanciasEndsOnlyCopiesOfThisInstallation) {
  PastaDeTeste pasta;
  const QString programa = pasta.Caminho("GerenciadorQuorinMobile");
  ASSERT_TRUE(QFile::copy(QUORIN_AUXILIAR, programa));
  const QString raizPropria = pasta.Caminho("raiz");
  // The caller's root is saved so it can be restored at the end.
  const QByteArray raizAnterior = qgetenv("QUORIN_ROOT");
  qputenv("QUORIN_ROOT", raizPropria.toLocal8Bit());

  auto iniciar = [&](ProcessoTeste& copia, const QString& raiz) {
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert("QUORIN_ROOT", raiz);
    LigacoesProcessoTeste ligacoes;
    ligacoes.ambiente = EntradasAmbiente(ambiente);
    return copia.Iniciar(programa, {"dormir"}, ligacoes);
  };
  ProcessoTeste destaInstalacao, deOutraInstalacao;
  // A trailing slash must still count as the same installation.
  ASSERT_TRUE(iniciar(destaInstalacao, raizPropria + "/"));  // the same root, spelt differently
  ASSERT_TRUE(iniciar(deOutraInstalacao, pasta.Caminho("outra-raiz")));
  QThread::msleep(200);  // both have started their program

  EXPECT_TRUE(EncerrarOutrasInstancias());
  EXPECT_TRUE(destaInstalacao.Terminou(10000));
  // The copy from another root must still be running after 500 ms.
  EXPECT_FALSE(deOutraInstalacao.Terminou(500)) << "a copy of another installation was ended";
  deOutraInstalacao.Matar();
  qputenv("QUORIN_ROOT", raizAnterior);
}

TEST(Processos, ExecutarProcessoAnswersTheExitCodeWhenItWaits) {
  struct Caso { const char* comando; quint32 codigo; };
  // A shell killed by signal 9 exits with 128 + 9 = 137, and 127 is the shell's code for a command
  // not found.
  const Caso casos[] = {{"true", 0}, {"exit 3", 3}, {"exit 255", 255}, {"kill -9 $$", 137},
                        {"comando_que_nao_existe_quorin 2>/dev/null", 127}};
  for (const Caso& c : casos) {
    IdProcesso processo = 0;
    EXPECT_EQ(ExecutarProcesso(c.comando, 0, true, processo), c.codigo) << c.comando;
    // The id is handed out even when the call waits.
    EXPECT_GT(processo, 0);
    EXPECT_EQ(ExecutarPrograma(c.comando, 2, true), c.codigo) << c.comando;
  }
}

TEST(Processos, ExecutarProcessoWithoutWaitingHandsTheProcessOut) {
  PastaDeTeste pasta;
  IdProcesso processo = 0;
  // Without waiting, the call answers 0 at once. Ending the process and then AguardarProcesso
  // gives 137, as for a killed shell.
  EXPECT_EQ(ExecutarProcesso("sleep 30", 2, false, processo), 0u);
  ASSERT_GT(processo, 0);
  EXPECT_TRUE(EncerrarProcesso(processo));
  EXPECT_EQ(AguardarProcesso(processo), 137u);

  // The program does not wait here, so the test polls for up to ten seconds for the command's
  // output.
  EXPECT_EQ(ExecutarPrograma("echo feito > '" + pasta.Caminho("saida.txt") + "'", 0, false), 0u);
  QElapsedTimer relogio;
  relogio.start();
  while (LerArquivo(pasta.Caminho("saida.txt")) != "feito\n" && relogio.elapsed() < 10000) QThread::msleep(10);
  EXPECT_EQ(LerArquivo(pasta.Caminho("saida.txt")), "feito\n");
}

// True while the process runs (a zombie has ended).
bool ProcessoVivo(const QByteArray& pid) {
  // The state follows the ')' that closes the command name and one blank. Searching from the last
  // ')' copes with names that contain parentheses.
  QFile stat("/proc/" + pid.trimmed() + "/stat");
  if (!stat.open(QIODevice::ReadOnly)) return false;
  const QByteArray linha = stat.readAll();
  return linha.mid(linha.lastIndexOf(')') + 2, 1) != "Z";
}

// The handle handed out is the shell's; ending it must end the command the shell runs too, or the
// program a caller ends stays running.
TEST(Processos, EndingAStartedProcessEndsTheCommandItRuns) {
  PastaDeTeste pasta;
  const QString arquivoPid = pasta.Caminho("filho.pid");
  IdProcesso processo = 0;
  // The shell starts sleep in the background, writes its pid and waits, so the handle belongs to
  // the shell while sleep is its child.
  ExecutarProcesso("sleep 30 & echo $! > '" + arquivoPid + "'; wait", 0, false, processo);
  ASSERT_GT(processo, 0);
  QElapsedTimer relogio;
  relogio.start();
  while (!LerArquivo(arquivoPid).endsWith('\n') && relogio.elapsed() < 10000) QThread::msleep(10);
  const QByteArray filho = LerArquivo(arquivoPid);
  ASSERT_TRUE(ProcessoVivo(filho));

  EXPECT_TRUE(EncerrarProcesso(processo));
  EXPECT_EQ(AguardarProcesso(processo), 137u);
  relogio.restart();
  while (ProcessoVivo(filho) && relogio.elapsed() < kLimiteTravamentoMs) QThread::msleep(10);
  EXPECT_FALSE(ProcessoVivo(filho));
  // Cleans up the child if ending the shell did not end it.
  if (ProcessoVivo(filho)) ::kill(filho.trimmed().toInt(), SIGKILL);
}

TEST(Processos, StartedCommandsDoNotInheritTheProgramsLocks) {
  PastaDeTeste pasta;
  const QString marcador = pasta.Caminho("marcador");
  auto f = std::make_unique<ArquivoExclusivo>();
  ASSERT_TRUE(f->Abrir(marcador, ArquivoExclusivo::Modo::Substituir));
  IdProcesso processo = 0;
  ExecutarProcesso("sleep 30", 0, false, processo);
  // The lock is released after the command has started. Another ArquivoExclusivo must then get it,
  // which would fail if the child still held a copy.
  f.reset();
  ArquivoExclusivo outro;
  EXPECT_TRUE(outro.Abrir(marcador, ArquivoExclusivo::Modo::Substituir));
  EncerrarProcesso(processo);
  AguardarProcesso(processo);
}

TEST(Processos, PortTCP_IsOpen) {
  QTcpServer ouvindo;
  ASSERT_TRUE(ouvindo.listen(QHostAddress::LocalHost));
  QTcpServer fechado;
  ASSERT_TRUE(fechado.listen(QHostAddress::LocalHost));
  const quint16 portaFechada = fechado.serverPort();
  fechado.close();
  const int antes = DescritoresAbertos();
  struct Caso { quint16 porta; const char* ip; bool aberta; };
  // A port whose server has just closed, an address that cannot exist, and an empty address all
  // answer false.
  const Caso casos[] = {{ouvindo.serverPort(), "127.0.0.1", true}, {portaFechada, "127.0.0.1", false},
                        {ouvindo.serverPort(), "999.0.0.1", false}, {ouvindo.serverPort(), "", false}};
  for (const Caso& c : casos) EXPECT_EQ(PortTCP_IsOpen(c.porta, c.ip), c.aberta) << c.porta << " " << c.ip;
  // None of the four checks may leave a descriptor open.
  EXPECT_EQ(DescritoresAbertos(), antes);
}

// A fake systemctl first on PATH: each unit name stands for one answer of the service manager.
class Servicos : public ::testing::Test {
 protected:
  void SetUp() override {
    caminhoAnterior = qgetenv("PATH");
    // The script takes its last argument as the unit, appends the whole call to "chamadas" and
    // dumps its environment to "ambiente". "start" exits 0 and, for subindo, resets a counter to
    // 0. Each later query of subindo then answers activating, activating, and then active, leaving
    // the counter at 3. If start never ran, the missing counter reads as 9 and the answer is
    // inactive. semgerenciador fails as if no bus could be reached, and unknown units are
    // not-found.
    GravarArquivo(pasta.Caminho("bin/systemctl"), R"(#!/bin/sh
for a; do unidade=$a; done
echo "$*" >> "$(dirname "$0")/chamadas"
env > "$(dirname "$0")/ambiente"
if [ "$1" = start ]; then
  [ "$unidade" = subindo ] && echo 0 > "$(dirname "$0")/subindo"
  exit 0
fi
estado() { printf 'LoadState=loaded\nActiveState=%s\n' "$1"; }
case "$unidade" in
  mongod) estado active ;;
  recarregando) estado reloading ;;
  parado) estado inactive ;;
  falhou) estado failed ;;
  iniciando) estado activating ;;
  parando) estado deactivating ;;
  estranho) estado maintenance ;;
  subindo)
    n=$(cat "$(dirname "$0")/subindo" 2>/dev/null || echo 9)
    echo $((n + 1)) > "$(dirname "$0")/subindo"
    if [ "$n" -lt 2 ]; then estado activating; elif [ "$n" = 9 ]; then estado inactive; else estado active; fi ;;
  semgerenciador) echo "Failed to connect to bus: No such file or directory" >&2; exit 1 ;;
  *) printf 'LoadState=not-found\nActiveState=inactive\n' ;;
esac
)");
    // The file must be executable to be run as a command.
    QFile::setPermissions(pasta.Caminho("bin/systemctl"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Putting the folder first on PATH makes this script the systemctl that is found.
    qputenv("PATH", QFile::encodeName(pasta.Caminho("bin")) + ":" + caminhoAnterior);
  }
  void TearDown() override { qputenv("PATH", caminhoAnterior); }
  QByteArray Chamadas() const { return LerArquivo(pasta.Caminho("bin/chamadas")); }
  PastaDeTeste pasta;
  QByteArray caminhoAnterior;
};

TEST_F(Servicos, StatusServicoMapsTheUnitStates) {
  struct Caso { const char* servico; int estado; };
  // active and reloading give 4, inactive and failed give 1, activating gives 2, deactivating
  // gives 3 and any other state gives 0. A not-found unit gives -1, and a manager that cannot be
  // reached gives -2.
  const Caso casos[] = {{"mongod", 4},   {"recarregando", 4}, {"parado", 1},  {"falhou", 1},
                        {"iniciando", 2}, {"parando", 3},      {"estranho", 0}, {"NaoExiste", -1},
                        {"semgerenciador", -2}};
  for (const Caso& c : casos) EXPECT_EQ(StatusServico(c.servico, ""), c.estado) << c.servico;
  // The local host name in any case counts as this machine. Another machine name gives -2, and so
  // does a PATH with no systemctl.
  EXPECT_EQ(StatusServico("mongod", QHostInfo::localHostName().toUpper()), 4);
  EXPECT_EQ(StatusServico("mongod", "OUTRA-MAQUINA-QUORIN"), -2);
  qputenv("PATH", QFile::encodeName(pasta.Caminho("vazia")));
  EXPECT_EQ(StatusServico("mongod", ""), -2);
}

TEST_F(Servicos, AbrirServico) {
  ServicoAberto aberto;
  // Gerenciador stays true when the manager answered, even for a missing unit, and is false only
  // when the manager itself failed.
  EXPECT_TRUE(AbrirServico("parado", aberto));
  EXPECT_TRUE(aberto.Gerenciador);
  EXPECT_FALSE(AbrirServico("NaoExiste", aberto));
  EXPECT_TRUE(aberto.Gerenciador);
  EXPECT_FALSE(AbrirServico("semgerenciador", aberto));
  EXPECT_FALSE(aberto.Gerenciador);
}

TEST_F(Servicos, IniciarServicoWaitsWhileTheServiceIsStarting) {
  QElapsedTimer relogio;
  relogio.start();
  IniciarServico("subindo");
  // The two activating answers keep IniciarServico waiting for at least 2.5 seconds.
  EXPECT_GE(relogio.elapsed(), 2500);
  EXPECT_TRUE(Chamadas().contains("start --no-block -- subindo\n"));
  EXPECT_EQ(LerArquivo(pasta.Caminho("bin/subindo")).trimmed(), "3");  // two starting answers, then running
  IniciarServico("NaoExiste");
  // An unknown unit gets no start call.
  EXPECT_FALSE(Chamadas().contains("start --no-block -- NaoExiste"));
}

// The settings' secrets reach no process the program starts: not the kiosk's commands and the restart
// script (both started as command lines), not the service controller.
TEST_F(Servicos, StartedProcessesGetNoSecretOfTheProgram) {
  const char* segredos[] = {"QUORIN_DB_PASSWORD", "QUORIN_SQL_KEY", "ISC_PASSWORD"};
  QList<QByteArray> anteriores;
  for (const char* nome : segredos) {
    anteriores << qgetenv(nome);
    // The secrets are set just for this test, and the old values are restored afterwards,
    // including unsetting any that were absent.
    qputenv(nome, "segredo-de-teste");
  }
  qputenv("QUORIN_OUTRA_VARIAVEL", "comum");
  const QString arquivo = pasta.Caminho("comando");
  EXPECT_EQ(ExecutarPrograma("env > '" + arquivo + "'", 0, true), 0u);
  EXPECT_EQ(StatusServico("mongod", ""), 4);
  for (qsizetype i = 0; i < anteriores.size(); ++i) {
    if (anteriores[i].isNull())
      qunsetenv(segredos[i]);
    else
      qputenv(segredos[i], anteriores[i]);
  }
  qunsetenv("QUORIN_OUTRA_VARIAVEL");

  // Checks both the command line's environment and the environment the fake systemctl received.
  for (const QString& caminho : {arquivo, pasta.Caminho("bin/ambiente")}) {
    const QByteArray ambiente = LerArquivo(caminho);
    // The ordinary variable may come first or later in env's output, and it must be passed on.
    EXPECT_TRUE(ambiente.contains("\nQUORIN_OUTRA_VARIAVEL=comum\n") || ambiente.startsWith("QUORIN_OUTRA_VARIAVEL=comum\n"))
        << caminho.toStdString();
    EXPECT_FALSE(ambiente.contains("segredo-de-teste")) << caminho.toStdString();
  }
}

}  // namespace
