#include "service/autoatendimento/thread_verificao.h"

#include <signal.h>
#include <sys/socket.h>
#include <netinet/in.h>
#include <arpa/inet.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <memory>

#include "support/arquivos_teste.h"
#include "support/limite_teste.h"
#include "support/md_teste.h"
#include "support/servidor_tcp_teste.h"

namespace {

// A loopback port nothing listens on (taken from the system and let go at once).
quint16 PortaFechada() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in endereco{};
  endereco.sin_family = AF_INET;
  endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t tamanho = sizeof endereco;
  ::bind(fd, reinterpret_cast<sockaddr*>(&endereco), tamanho);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&endereco), &tamanho);
  ::close(fd);
  return ntohs(endereco.sin_port);
}

// True while the process exists and has not ended (an ended child not collected yet counts as gone).
bool Vivo(pid_t pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return false;
  const QByteArray texto = stat.readAll();
  const qsizetype fim = texto.lastIndexOf(')');
  return fim > 0 && texto.size() > fim + 2 && texto[fim + 2] != 'Z' && texto[fim + 2] != 'X';
}

bool MorreEm(pid_t pid, int ms) {
  QElapsedTimer relogio;
  relogio.start();
  while (Vivo(pid)) {
    if (relogio.elapsed() > ms) return false;
    QThread::msleep(10);
  }
  return true;
}

// A port that answers while the object lives.
class PortaAberta {
 public:
  PortaAberta() : servidor_([](int) {}) {}
  quint16 Porta() const { return static_cast<quint16>(servidor_.Porta()); }

 private:
  ServidorTcpTeste servidor_;
};

// One start of a kiosk piece as the stand-in for node recorded it: the process, the child it
// started, the folder it ran in and its arguments.
struct Inicio {
  pid_t processo = 0;
  pid_t filho = 0;
  QString pasta;
  QString argumentos;
};

// The supervisor against a data module on a fresh database, with a stand-in for the service
// manager (a systemctl first on PATH that keeps each unit's state in a file) and for node and
// http-server (they record their start, start a child and wait).
class Verificao : public MDTeste {
 protected:
  bool TravaNoTeste() const override { return false; }  // the supervisor takes it
  void SetUp() override {
    MDTeste::SetUp();
    md->iLOJ_CODIGO = 1;
    bin = pasta.Caminho("bin");
    caminhoAnterior = qgetenv("PATH");
    GravarArquivo(bin + "/systemctl", R"SH(#!/bin/sh
d=$(dirname "$0")
for a; do u=$a; done
echo "$*" >> "$d/chamadas"
if [ "$1" = start ]; then
  [ -f "$d/$u.ao-iniciar" ] && cp "$d/$u.ao-iniciar" "$d/$u.estado"
  exit 0
fi
if [ -f "$d/$u.estado" ]; then printf 'LoadState=loaded\nActiveState=%s\n' "$(cat "$d/$u.estado")"
else printf 'LoadState=not-found\nActiveState=inactive\n'; fi
)SH");
    const QByteArray peca = R"SH(#!/bin/sh
sleep 600 &
echo "$$ $! $PWD $(basename "$0") $*" >> "$(dirname "$0")/inicios"
wait
)SH";
    GravarArquivo(bin + "/node", peca);
    GravarArquivo(bin + "/http-server", peca);
    for (const char* nome : {"systemctl", "node", "http-server"})
      QFile::setPermissions(bin + "/" + nome, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("PATH", QFile::encodeName(bin) + ":" + caminhoAnterior);
    for (const char* peca : {"auto-atendimento-api", "auto-atendimento-bff", "auto-atendimento-front"})
      QDir().mkpath(pasta.Raiz() + "/c/AutoAtendimentoOlvo/" + peca);

    Servico("active");
    pecas.PortaServico = mongo.Porta();
    pecas.Api.Porta = api.Porta();
    pecas.Bff.Porta = bff.Porta();
    pecas.Front.Porta = front.Porta();
    pecas.PausaMs = 0;
    pecas.Carencia = std::chrono::milliseconds(0);
  }

  void TearDown() override {
    thread.reset();
    for (const Inicio& i : Inicios()) {
      ::kill(i.filho, SIGKILL);
      ::kill(i.processo, SIGKILL);
    }
    qputenv("PATH", caminhoAnterior);
    MDTeste::TearDown();
  }

  // The configuration load, under the data module's lock as the start makes it.
  void CarregarConfig() {
    TravaLiberadaNasEsperas trava(md->Trava());
    md->CarregarConfig();
  }

  // The kiosk key in the key/value layout, as the configuration load finds it.
  void Chave(const QString& valor) {
    ExecutarNoOutro("insert into CONFIGGERAL (LOJ_CODIGO, CFG_HABILITACAO, CFG_TIPO, CFG_TAMANHO, CFG_VALOR) "
                    "values (1, 'CFG_TRABALHATOTEMOLVO', 'CHAR', 1, '" + valor + "')");
    CarregarConfig();
  }

  // The unit "MongoDB": its state now and the state a start leaves it in.
  void Servico(const QByteArray& estado, const QByteArray& aoIniciar = "active") {
    GravarArquivo(bin + "/MongoDB.estado", estado);
    GravarArquivo(bin + "/MongoDB.ao-iniciar", aoIniciar);
  }
  void SemServico() {
    QFile::remove(bin + "/MongoDB.estado");
    QFile::remove(bin + "/MongoDB.ao-iniciar");
  }
  QByteArray Chamadas() const { return LerArquivo(bin + "/chamadas"); }

  QList<Inicio> Inicios() const {
    QList<Inicio> inicios;
    for (const QByteArray& linha : LerArquivo(bin + "/inicios").split('\n')) {
      const QList<QByteArray> partes = linha.split(' ');
      if (partes.size() < 4) continue;
      inicios.append({partes[0].toInt(), partes[1].toInt(), QString::fromLocal8Bit(partes[2]),
                      QString::fromLocal8Bit(linha.mid(partes[0].size() + partes[1].size() + partes[2].size() + 3)).trimmed()});
    }
    return inicios;
  }
  // Waits (within a limit only a hang reaches) until the stand-ins recorded `n` starts.
  QList<Inicio> EsperarInicios(int n) const {
    QElapsedTimer relogio;
    relogio.start();
    while (Inicios().size() < n && relogio.elapsed() < kLimiteTravamentoMs) QThread::msleep(10);
    return Inicios();
  }

  TThreadVerificao& Supervisor() {
    if (!thread) thread = std::make_unique<TThreadVerificao>(*md, pecas);
    return *thread;
  }
  void Passadas(int n) {
    for (int i = 0; i < n; ++i) Supervisor().Passada();
  }
  QStringList Linhas() const { return LinhasCategoria("TThreadVerificao"); }

  PastaDeTeste pasta;
  QString bin;
  QByteArray caminhoAnterior;
  PortaAberta mongo, api, bff, front;
  AutoAtendimento pecas;
  std::unique_ptr<TThreadVerificao> thread;
};

TEST_F(Verificao, WithTheEditionOffItOnlyQueries) {
  pecas.PortaServico = PortaFechada();
  pecas.Api.Porta = PortaFechada();
  Servico("inactive");
  // No row first (the load found the key/value layout), then values that are not exactly "S".
  CarregarConfig();
  Passadas(2);
  for (const char* valor : {"N", "s", " S", "SIM"}) {
    ExecutarNoOutro("delete from CONFIGGERAL");
    Chave(valor);
    EXPECT_FALSE(Supervisor().EdicaoLigada()) << valor;
    Passadas(6);
  }
  EXPECT_TRUE(Linhas().isEmpty());
  EXPECT_TRUE(Chamadas().isEmpty());
  EXPECT_TRUE(Inicios().isEmpty());
  EXPECT_EQ(Supervisor().ui_Repeticao, 0);
  EXPECT_FALSE(MainLog().contains("Erro"));
}

TEST_F(Verificao, WithEverythingRunningNothingIsLogged) {
  Chave("S");
  Passadas(11);
  EXPECT_TRUE(Linhas().isEmpty());
  EXPECT_TRUE(Inicios().isEmpty());
  EXPECT_EQ(Supervisor().ui_Repeticao, 1);
  EXPECT_FALSE(Chamadas().contains("start"));
}

TEST_F(Verificao, AStoppedServiceIsStartedAndItsOutcomeLogged) {
  struct Caso {
    const char* estado;
    const char* aoIniciar;
    QStringList linhas;
  };
  const Caso casos[] = {
      {"inactive", "active", {"MongoDB STOPPED -> Trying START", "MongoDB STOPPED -> STARTED"}},
      {"failed", "failed", {"MongoDB STOPPED -> Trying START", "MongoDB STOPPED -> NOT STARTED"}},
  };
  Chave("S");
  for (const Caso& c : casos) {
    const qsizetype antes = Linhas().size();
    Servico(c.estado, c.aoIniciar);
    Passadas(1);
    EXPECT_EQ(Linhas().mid(antes), c.linhas) << c.estado;
  }
  EXPECT_TRUE(Chamadas().contains("start --no-block -- MongoDB\n"));
  EXPECT_TRUE(Inicios().isEmpty());
}

TEST_F(Verificao, AMachineWithoutTheServiceTriesAtEveryEnabledPass) {
  Chave("S");
  SemServico();
  Passadas(3);
  QStringList esperadas;
  for (int i = 0; i < 3; ++i) esperadas << "MongoDB STOPPED -> Trying START" << "MongoDB STOPPED -> NOT STARTED";
  EXPECT_EQ(Linhas(), esperadas);
}

TEST_F(Verificao, AServicePortThatDoesNotAnswerStartsTheServiceAgain) {
  Chave("S");
  pecas.PortaServico = PortaFechada();
  Passadas(2);
  QStringList esperadas;
  for (int i = 0; i < 2; ++i)
    esperadas << "PortTCP_IsOpen - > MongoDB STOPPED -> Trying START" << "PortTCP_IsOpen -> MongoDB STOPPED -> NOT STARTED";
  EXPECT_EQ(Linhas(), esperadas);
  EXPECT_EQ(Chamadas().count("start --no-block -- MongoDB\n"), 2);
}

TEST_F(Verificao, AnApiThatDoesNotAnswerIsRestartedAtEveryPassEndingAllTheLastStartRan) {
  Chave("S");
  pecas.Api.Porta = PortaFechada();
  Passadas(1);
  QList<Inicio> inicios = EsperarInicios(1);
  ASSERT_EQ(inicios.size(), 1);
  EXPECT_EQ(QDir(inicios[0].pasta).canonicalPath(),
            QDir(pasta.Raiz() + "/c/AutoAtendimentoOlvo/auto-atendimento-api").canonicalPath());
  EXPECT_EQ(inicios[0].argumentos, "node auto-atendimento-api.js");
  const IdProcesso primeiro = Supervisor().uo_ApiAAOlvo.Processo();
  EXPECT_NE(primeiro, 0);

  Passadas(1);
  inicios = EsperarInicios(2);
  ASSERT_EQ(inicios.size(), 2);
  // The node process of the first start and what it started are gone, not only its shell.
  EXPECT_TRUE(MorreEm(inicios[0].processo, kLimiteTravamentoMs));
  EXPECT_TRUE(MorreEm(inicios[0].filho, kLimiteTravamentoMs));
  EXPECT_TRUE(MorreEm(primeiro, kLimiteTravamentoMs));
  EXPECT_TRUE(Vivo(inicios[1].processo));
  EXPECT_NE(Supervisor().uo_ApiAAOlvo.Processo(), primeiro);

  const QString linhas[] = {"auto-atendimento-api STOPPED -> Trying START",
                            "cd C:\\AutoAtendimentoOlvo\\auto-atendimento-api && node auto-atendimento-api.js"};
  EXPECT_EQ(Linhas(), QStringList({linhas[0], linhas[1], linhas[0], linhas[1]}));
}

TEST_F(Verificao, ARestartedPieceHasItsGracePeriodBeforeItsPortCountsAgain) {
  Chave("S");
  pecas.Api.Porta = PortaFechada();
  pecas.Carencia = std::chrono::seconds(30);
  std::chrono::steady_clock::time_point agora{};
  pecas.Relogio = [&agora] { return agora; };
  Passadas(1);
  EXPECT_EQ(EsperarInicios(1).size(), 1);
  agora += std::chrono::seconds(30) - std::chrono::milliseconds(1);
  Passadas(3);
  EXPECT_EQ(Linhas().count("auto-atendimento-api STOPPED -> Trying START"), 1);
  agora += std::chrono::milliseconds(1);
  Passadas(1);
  EXPECT_EQ(EsperarInicios(2).size(), 2);
  EXPECT_EQ(Linhas().count("auto-atendimento-api STOPPED -> Trying START"), 2);
  thread.reset();  // before the clock it reads goes
}

TEST_F(Verificao, BffAndFrontAreProbedOnlyAtEveryFifthEnabledPass) {
  Chave("S");
  pecas.Front.Porta = PortaFechada();
  Passadas(4);
  EXPECT_TRUE(Inicios().isEmpty());
  EXPECT_EQ(Supervisor().ui_Repeticao, 4);
  Passadas(1);
  EXPECT_EQ(Supervisor().ui_Repeticao, 0);
  QList<Inicio> inicios = EsperarInicios(1);
  ASSERT_EQ(inicios.size(), 1);
  EXPECT_EQ(inicios[0].argumentos, "http-server");
  EXPECT_EQ(Linhas(), QStringList({"auto-atendimento-front STOPPED -> Trying START",
                                   "cd C:\\AutoAtendimentoOlvo\\auto-atendimento-front && http-server"}));
  Passadas(4);
  EXPECT_EQ(Inicios().size(), 1);
  Passadas(1);
  EXPECT_EQ(EsperarInicios(2).size(), 2);
  EXPECT_TRUE(MorreEm(inicios[0].processo, kLimiteTravamentoMs));
}

TEST_F(Verificao, ProcessesStartedGoOnRunningAfterTheThreadEnds) {
  Chave("S");
  pecas.Api.Porta = PortaFechada();
  pecas.PausaMs = 20;
  pecas.Carencia = std::chrono::seconds(60);
  Supervisor().Start();
  const QList<Inicio> inicios = EsperarInicios(1);
  ASSERT_EQ(inicios.size(), 1);
  QElapsedTimer relogio;
  relogio.start();
  thread.reset();
  EXPECT_LT(relogio.elapsed(), kLimiteTravamentoMs);  // the stand-in of node never ends by itself
  EXPECT_TRUE(Vivo(inicios[0].processo));
}

// The older installations keep their settings in one wide row per store.
class VerificaoLegada : public Verificao {
 protected:
  QStringList ScriptsExtras() const override { return {banco_teste::ConfiguracaoLegada()}; }
};

TEST_F(VerificaoLegada, TheKeyIsReadFromTheStoresWideRow) {
  EXPECT_FALSE(Supervisor().EdicaoLigada());  // no row for the store
  ExecutarNoOutro("insert into CONFIGGERAL (LOJ_CODIGO, CFG_TRABALHATOTEMOLVO) values (1, 'N')");
  EXPECT_FALSE(Supervisor().EdicaoLigada());
  ExecutarNoOutro("update CONFIGGERAL set CFG_TRABALHATOTEMOLVO = 'S'");
  EXPECT_TRUE(Supervisor().EdicaoLigada());
  md->iLOJ_CODIGO = 2;
  EXPECT_FALSE(Supervisor().EdicaoLigada());
  EXPECT_FALSE(MainLog().contains("Erro ao executar"));
}

}  // namespace
