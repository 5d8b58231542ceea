/*
 * Tests ExecutarAteOFim, which starts the program of a PedidoExecucao, feeds its input and
 * collects its output and errors as asked. It waits within a time limit and an output bound. The
 * result tells whether the program started and whether it ended by itself. It also gives the exit
 * code or signal, and the system's reason when the program could not be started.
 */
#include "platform/execucao.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "support/limite_teste.h"

namespace {

// Runs the text through /bin/sh -c, so cases can use redirection, $$ and kill.
PedidoExecucao Shell(const QString& comando) { return PedidoExecucao(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), comando}); }

// A long input the child reads while it writes it back: neither side may wait for the other.
QByteArray EntradaLonga() {
  QByteArray bytes;
  // Appends decimal numbers one per line until the input passes 3 MiB, far more than a pipe
  // buffers. The run therefore only ends if input is written while output is read.
  for (int i = 0; bytes.size() < 3 * 1024 * 1024; ++i) bytes += QByteArray::number(i) + '\n';
  return bytes;
}

TEST(ExecutarAteOFim, ProgramsThatEndByThemselves) {
  struct Caso {
    const char* nome;
    PedidoExecucao pedido;
    QByteArray saida;
    QByteArray erros;
    int codigo;
    int sinal;
  };
  auto comEntrada = [](PedidoExecucao pedido, const QByteArray& entrada) {
    pedido.entrada = entrada;
    return pedido;
  };
  auto comErros = [](PedidoExecucao pedido, SaidaDeErros erros) {
    pedido.erros = erros;
    return pedido;
  };
  const QByteArray longa = EntradaLonga();
  // The explicit length keeps the zero byte; the literal alone would stop the array at it.
  const QByteArray comZero("um\0dois\n", 8);
  const QString fora = QStringLiteral("echo fora; echo erro >&2; echo fora de novo");
  // A code of -1 pairs with a signal, and a signal of 0 means the program exited. Without input,
  // stdin is /dev/null. By default the errors are dropped.
  const Caso casos[] = {
      {"exit code", Shell("exit 3"), "", "", 3, 0},
      {"exit code 255", Shell("exit 255"), "", "", 255, 0},
      {"found in PATH", PedidoExecucao("sh", {"-c", "echo achado"}), "achado\n", "", 0, 0},
      {"ended by a signal", Shell("echo antes; kill -9 $$"), "antes\n", "", -1, SIGKILL},
      {"output kept whole", Shell("printf 'a\\nb'"), "a\nb", "", 0, 0},
      {"no input: /dev/null", Shell("cat; readlink /proc/self/fd/0"), "/dev/null\n", "", 0, 0},
      {"input given", comEntrada(Shell("cat"), comZero), comZero, "", 0, 0},
      {"empty input", comEntrada(Shell("cat; echo fim"), ""), "fim\n", "", 0, 0},
      {"long input read while written back", comEntrada(Shell("cat"), longa), longa, "", 0, 0},
      {"input the child does not read", comEntrada(Shell("exit 4"), longa), "", "", 4, 0},
      {"errors dropped", Shell(fora), "fora\nfora de novo\n", "", 0, 0},
      {"errors joined", comErros(Shell(fora), SaidaDeErros::JuntarASaida), "fora\nerro\nfora de novo\n", "", 0, 0},
      {"errors apart", comErros(Shell(fora), SaidaDeErros::Separar), "fora\nfora de novo\n", "erro\n", 0, 0},
  };
  for (const Caso& c : casos) {
    PedidoExecucao pedido = c.pedido;
    // The 8 MiB bound sits above the 3 MiB long input, so no case here is cut.
    pedido.limiteSaida = 8 * 1024 * 1024;
    pedido.tempoLimiteMs = kLimiteTravamentoMs;
    const ResultadoExecucao r = ExecutarAteOFim(pedido);
    EXPECT_TRUE(r.iniciou) << c.nome << ": " << r.erroInicio.toStdString();
    EXPECT_TRUE(r.erroInicio.isEmpty()) << c.nome;
    EXPECT_TRUE(r.terminou) << c.nome;
    EXPECT_EQ(r.codigo, c.codigo) << c.nome;
    EXPECT_EQ(r.sinal, c.sinal) << c.nome;
    EXPECT_TRUE(r.saida == c.saida) << c.nome << ": " << r.saida.left(200).toStdString();
    EXPECT_EQ(r.erros, c.erros) << c.nome;
  }
}

TEST(ExecutarAteOFim, AProgramThatCannotBeStartedGivesTheSystemsReason) {
  for (const char* programa : {"programa_que_nao_existe_quorin", "/pasta/que/nao/existe/programa"}) {
    const ResultadoExecucao r = ExecutarAteOFim(PedidoExecucao(programa));
    EXPECT_FALSE(r.iniciou) << programa;
    // The same ENOENT text is expected for a bare name not found in PATH and for a missing
    // absolute path.
    EXPECT_EQ(r.erroInicio, QString::fromLocal8Bit(std::strerror(ENOENT))) << programa;
    EXPECT_FALSE(r.terminou) << programa;
  }
}

// The child's own id is the first line it prints; once it has been waited for, it no longer exists
// (not even as a zombie).
bool Existe(const QByteArray& saida) {
  // A pid of 0 or less counts as existing, so missing output fails the check. kill with signal 0
  // only probes the id, and any error other than ESRCH still means it exists.
  const pid_t pid = saida.left(saida.indexOf('\n')).toInt();
  return pid <= 0 || ::kill(pid, 0) == 0 || errno != ESRCH;
}

TEST(ExecutarAteOFim, AProgramThatOutlivesTheLimitIsKilledAndWaitedFor) {
  PedidoExecucao pedido = Shell("echo $$; exec sleep 60");
  // exec makes the printed shell id the sleeping process, so the id checked afterwards is the one
  // killed at 200 ms.
  pedido.tempoLimiteMs = 200;
  const ResultadoExecucao r = ExecutarAteOFim(pedido);
  ASSERT_TRUE(r.iniciou);
  EXPECT_FALSE(r.terminou);
  EXPECT_EQ(r.sinal, SIGKILL);
  EXPECT_EQ(r.codigo, -1);
  ASSERT_FALSE(r.saida.isEmpty()) << "the child printed nothing before the limit";
  EXPECT_FALSE(Existe(r.saida));
}

// Past the bound the pipe is closed: a program that would write without end is stopped by SIGPIPE
// rather than held until the limit.
TEST(ExecutarAteOFim, OutputIsCutAtTheBoundAndTheWriterIsNotHeld) {
  for (SaidaDeErros erros : {SaidaDeErros::Descartar, SaidaDeErros::JuntarASaida}) {
    PedidoExecucao pedido("yes");
    pedido.erros = erros;
    // The odd bound of 100001 bytes cuts inside a "y\n" pair, checking the cut to the byte.
    pedido.limiteSaida = 100001;
    pedido.tempoLimiteMs = 60000;
    const ResultadoExecucao r = ExecutarAteOFim(pedido);
    ASSERT_TRUE(r.iniciou);
    EXPECT_TRUE(r.terminou);
    EXPECT_EQ(r.sinal, SIGPIPE);
    ASSERT_EQ(r.saida.size(), 100001);
    EXPECT_EQ(r.saida, QByteArray("y\n").repeated(50001).left(100001));
  }
}

// A child that ends leaving a process of its own behind with the pipe: its end is the end (the
// process left behind outlives the limit).
TEST(ExecutarAteOFim, TheEndOfTheProgramEndsTheWaitWhateverItLeftRunning) {
  PedidoExecucao pedido = Shell("sleep 120 & echo $!");
  pedido.tempoLimiteMs = 60000;
  const ResultadoExecucao r = ExecutarAteOFim(pedido);
  ASSERT_TRUE(r.iniciou);
  EXPECT_TRUE(r.terminou);
  EXPECT_EQ(r.codigo, 0);
  const pid_t deixado = r.saida.trimmed().toInt();
  ASSERT_GT(deixado, 0) << r.saida.toStdString();
  ::kill(deixado, SIGKILL);
}

TEST(ExecutarAteOFim, NoDescriptorOfThisProgramReachesTheChild) {
  // Opened without O_CLOEXEC; the child's own descriptor list must still be only 0, 1 and 2, with
  // input and without.
  const int semCloexec = ::open("/dev/null", O_RDONLY);
  ASSERT_GE(semCloexec, 3);
  for (bool comEntrada : {false, true}) {
    PedidoExecucao pedido = Shell("ls /proc/$$/fd");
    if (comEntrada) pedido.entrada = QByteArray("x");
    pedido.erros = SaidaDeErros::Separar;
    const ResultadoExecucao r = ExecutarAteOFim(pedido);
    EXPECT_EQ(r.saida, "0\n1\n2\n") << comEntrada;
  }
  ::close(semCloexec);
}

TEST(ExecutarAteOFim, TheEnvironmentIsPassedExactly) {
  struct Caso {
    std::optional<QList<QByteArray>> ambiente;
    QByteArray saida;
  };
  // A given environment, even an empty list, replaces the inherited one. With none given, this
  // process's variables reach the child.
  const Caso casos[] = {{QList<QByteArray>{"A=1", "B=dois e três", "VAZIA="}, "A=1\nB=dois e três\nVAZIA=\n"},
                        {QList<QByteArray>{}, ""}};
  for (const Caso& c : casos) {
    PedidoExecucao pedido("env");
    pedido.ambiente = c.ambiente;
    const ResultadoExecucao r = ExecutarAteOFim(pedido);
    EXPECT_EQ(r.saida, c.saida);
  }
  qputenv("QUORIN_EXECUCAO_TESTE", "herdada");
  const ResultadoExecucao herdado = ExecutarAteOFim(PedidoExecucao("env"));
  qunsetenv("QUORIN_EXECUCAO_TESTE");
  EXPECT_TRUE(herdado.saida.startsWith("QUORIN_EXECUCAO_TESTE=herdada\n") ||
              herdado.saida.contains("\nQUORIN_EXECUCAO_TESTE=herdada\n"));
}

}  // namespace
