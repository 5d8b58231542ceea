// The real program under the requests of a busy hour, killed in the middle of its work, and with
// its database server gone and back: every request answered or handled once, no work of a dead
// copy left behind, no print request and nothing committed lost.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QMap>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "service/programa/portas_escutadas_teste.h"
#include "service/programa/programa_real_teste.h"
#include "support/servidor_proprio.h"

namespace {

constexpr int kPrimeiraMesa = 101;

// Tables 101 on, to be locked by the handhelds.
QString ScriptMesas(int quantas) {
  QString script;
  for (int i = 0; i < quantas; ++i)
    script += QString("insert into CADMESA (LOJ_CODIGO, MES_CODIGO) values (1, %1);\n").arg(kPrimeiraMesa + i);
  return script;
}

QString Num(int n, int largura) { return QString::number(n).rightJustified(largura, u'0'); }

QString AtualizarMesa(int mesa, const QString& descricao) {
  return QString("update CADMESA set MES_DESCRICAO = '%1' where LOJ_CODIGO = 1 and MES_CODIGO = %2").arg(descricao).arg(mesa);
}

// Handhelds working on tables, a new table every 50 ms: lock it, run a remote statement inside the
// lock (committed at once on even tables), have another pocket asked for the same table refused,
// then unlock it; a probe comes with every step. Each request goes out only once what it depends
// on was answered, so every reply is known in advance.
class Garcons {
 public:
  Garcons(const QString& pasta, int mesas, QString descricao)
      : pasta_(pasta), mesas_(mesas), descricao_(std::move(descricao)) {}

  // One step: the next table starts, answered requests are checked and their next ones dropped. A
  // probe comes with every step while the tables are worked; once they are done the steps only wait
  // for the replies still out.
  void Passo() {
    if (iniciadas_ < mesas_ || MesasPendentes()) {
      GravarArquivo(pasta_ + QString("p%1.TST").arg(sondas_), "");
      esperados_.insert(QString("p%1.RET").arg(sondas_++), QByteArray());
    }
    if (iniciadas_ < mesas_) Travar(kPrimeiraMesa + iniciadas_++);
    for (auto it = esperados_.begin(); it != esperados_.end();) {
      const QString caminho = pasta_ + it.key();
      if (!QFile::exists(caminho)) {
        ++it;
        continue;
      }
      const QByteArray bytes = LerArquivo(caminho);
      QFile::remove(caminho);
      if (bytes != it.value())
        erros_ << it.key() + ": " + QString::fromUtf8(bytes) + " instead of " + QString::fromUtf8(it.value());
      else
        respondidos_ << it.key();
      const QString nome = it.key();
      it = esperados_.erase(it);
      Seguir(nome);
    }
  }

  bool Terminou() const { return iniciadas_ == mesas_ && esperados_.isEmpty(); }
  const QStringList& Erros() const { return erros_; }
  const QStringList& Respondidos() const { return respondidos_; }
  QStringList Pendentes() const { return esperados_.keys(); }
  // Tables whose statement was answered as committed: at once (even tables) or by the unlock.
  int Confirmadas() const {
    int n = 0;
    for (int i = 0; i < mesas_; ++i) {
      const int mesa = kPrimeiraMesa + i;
      if (respondidos_.contains(QString("U%1.RET").arg(mesa)) ||
          (mesa % 2 == 0 && respondidos_.contains(QString("S%1.RET").arg(mesa))))
        ++n;
    }
    return n;
  }

 private:
  static int Pocket(int mesa) { return mesa % 9 + 1; }

  // A reply of a table's request (not a probe's) is still out.
  bool MesasPendentes() const {
    for (auto it = esperados_.cbegin(); it != esperados_.cend(); ++it)
      if (!it.key().startsWith(u'p')) return true;
    return false;
  }

  void Soltar(const QString& nome, const QByteArray& linha, const QString& retorno, const QString& resposta) {
    GravarArquivo(pasta_ + nome, linha);
    if (!retorno.isEmpty()) esperados_.insert(retorno, Bytes(resposta));
  }

  void Travar(int mesa) {
    const QString p = Num(Pocket(mesa), 2), m = Num(mesa, 10);
    Soltar(QString("l%1.LCK").arg(mesa), ("1 " + p + " " + m + " 1 003\r\n").toUtf8(), QString("L%1.RET").arg(mesa),
           "1|" + p + "|" + m + "|1|003|");
  }

  // What follows an answered request.
  void Seguir(const QString& resposta) {
    const int mesa = resposta.mid(1, resposta.indexOf(u'.') - 1).toInt();
    const QString p = Num(Pocket(mesa), 2), m = Num(mesa, 10);
    const QString outro = Num(Pocket(mesa) % 9 + 1, 2);
    if (resposta.startsWith(u'L')) {
      const QString confirmar = mesa % 2 == 0 ? "1" : "0";
      Soltar(QString("s%1.SQL").arg(mesa), LinhaSQL(p + " " + m + " " + confirmar + " 003", AtualizarMesa(mesa, descricao_)),
             QString("S%1.RET").arg(mesa), p + "|" + m + "|1|003|");
      Soltar(QString("c%1.LCK").arg(mesa), ("1 " + outro + " " + m + " 1 003\r\n").toUtf8(), QString("C%1.RET").arg(mesa),
             "1|" + outro + "|" + m + "|0|003|");
      aguardando_[mesa] = 2;
    } else if ((resposta.startsWith(u'S') || resposta.startsWith(u'C')) && --aguardando_[mesa] == 0) {
      Soltar(QString("u%1.LCK").arg(mesa), ("2 " + p + " " + m + " 1 003\r\n").toUtf8(), QString("U%1.RET").arg(mesa),
             "2|" + p + "|" + m + "|1|003|");
    }
  }

  QString pasta_;
  int mesas_;
  QString descricao_;
  int iniciadas_ = 0;
  int sondas_ = 0;
  QMap<QString, QByteArray> esperados_;
  QMap<int, int> aguardando_;
  QStringList erros_;
  QStringList respondidos_;
};

const QStringList kDepartamentos{"cozinha", "bar", "expedicao"};

// How long the whole load may take: what only a hang reaches, even on a slow machine or in a
// sanitizer build.
constexpr int kLimiteCargaMs = 8 * kLimiteTravamentoMs;

class Carga : public ProgramaReal {
 protected:
  // Steps every 50 ms until the handhelds are done (at most `limite` ms).
  void Trabalhar(Garcons& garcons, int limite = kLimiteCargaMs) {
    QElapsedTimer relogio;
    relogio.start();
    while (!garcons.Terminou() && relogio.elapsed() < limite) {
      garcons.Passo();
      QThread::msleep(50);
    }
  }

  // True once an outside transaction can change every table of the load without waiting: no lock
  // of any copy of the program holds one. The change is rolled back.
  bool MesasLivres(int mesas) {
    try {
      FbConexao outro;
      outro.Abrir(banco, "SYSDBA", banco_teste::Senha());
      FbTransacao transacao(outro);
      FbExecutar(outro, transacao,
                 QString("update CADMESA set MES_DESCRICAO = MES_DESCRICAO where LOJ_CODIGO = 1 and MES_CODIGO between %1 and %2")
                     .arg(kPrimeiraMesa)
                     .arg(kPrimeiraMesa + mesas - 1),
                 nullptr);
      transacao.Cancelar();
      return true;
    } catch (const std::exception&) {
      return false;
    }
  }

  // Waits (within a limit only a hang reaches) until the server has let go of what a dead copy held.
  bool EsperarMesasLivres(int mesas) {
    QElapsedTimer relogio;
    relogio.start();
    while (!MesasLivres(mesas)) {
      if (relogio.elapsed() > kLimiteTravamentoMs) return false;
      QThread::msleep(200);
    }
    return true;
  }

  int ComDescricao(const QString& descricao) {
    return Contar("select count(*) from CADMESA where MES_DESCRICAO = '" + descricao + "'");
  }

  // The main-log line of a print request held by its writer for more than 15 s.
  inline static const QString kPassadaPorCima = QString::fromUtf8(
      "TThreadImpressao - Arquivo: K.PRN Erro: em uso por outro programa há mais de 15 segundos");

  // The point of sale finishes the request K.PRN a killed copy held; the next copy starts and
  // handles it, without leaving it as failed.
  void AcabarERetomar(QFile& escrita, const QByteArray& resto) {
    escrita.write(resto);
    escrita.close();
    Iniciar();
    EsperarPronto();
    QElapsedTimer relogio;
    relogio.start();
    while (QFile::exists(requisicoes + "K.PRN") && relogio.elapsed() < kLimiteTravamentoMs) QThread::msleep(50);
    EXPECT_FALSE(QFile::exists(requisicoes + "K.PRN")) << "the request left behind is not handled";
    EXPECT_FALSE(QFile::exists(requisicoes + "K.err"));
    EXPECT_EQ(Log().count("Arquivo = K.PRN"), 1) << "taken once, by the next copy: the killed one passed it over";
  }

  QStringList RestoNaPasta() const { return QDir(requisicoes).entryList(QDir::Files, QDir::Name); }

  // The lock thread's category lines, from the first of a round (`desde`, as LinhasDoTravamento
  // gave them when the round began).
  struct LinhasDoTravamento {
    QStringList travamento = LinhasCategoria("Travamento");
    QStringList execucao = LinhasCategoria("Execucao");
    QStringList Desde(const LinhasDoTravamento& desde) const {
      return travamento.mid(desde.travamento.size()) + execucao.mid(desde.execucao.size());
    }
  };

  // The replies still out, and the lock thread's lines of their requests since the round began: a
  // request it read has its trace line (or its first remote-SQL line); one it deleted as an empty
  // request has none.
  static std::string SemResposta(const Garcons& garcons, const LinhasDoTravamento& desde = {{}, {}}) {
    const QStringList linhas = LinhasDoTravamento().Desde(desde);
    QStringList dos;
    for (const QString& retorno : garcons.Pendentes())
      dos << linhas.filter(retorno.section(u'.', 0, 0) + u'.', Qt::CaseInsensitive);
    return ("unanswered: " + garcons.Pendentes().join(", ") + "\nthe lock thread's lines of them:\n" + dos.join(u'\n'))
        .toStdString();
  }
};

TEST_F(Carga, EveryLockRemoteStatementAndProbeIsAnsweredOnce) {
  constexpr int kMesas = 40;
  InstalarNoServidorDeTeste("carga", {ScriptMesas(kMesas)});
  Iniciar();
  EsperarPronto();

  Garcons garcons(requisicoes, kMesas, "carga");
  Trabalhar(garcons);
  EXPECT_TRUE(garcons.Terminou()) << SemResposta(garcons);
  EXPECT_EQ(garcons.Erros(), QStringList());
  QThread::msleep(300);  // a doubled reply would come within a pass or two
  EXPECT_EQ(RestoNaPasta(), QStringList()) << "requests left or replies doubled";
  EXPECT_EQ(ComDescricao("carga"), kMesas) << "every statement committed, at once or by its unlock";
  EXPECT_TRUE(MesasLivres(kMesas)) << "a lock is still held";
}

// `quantas` requests of the point of sale, of every kind in turn, on the demo data, written aside
// and then moved into the folder at once.
QStringList SoltarImpressoes(const QString& pasta, int quantas) {
  static const char* const kModelos[] = {
      "2|2024/03/05|1001|1,2,3,4,|N|S|",  // table 12
      "6|2024/03/05|1002|1,2,3,|N|S|",    // card 101
      "1|2024/03/05|1003|1,2,|N|S|",      // counter sale
      "1|2024/03/05|2001|1,2,|N|N|",      // pre-sale
      "2|2024/03/05|1001|1,|S|S|",        // reprint
      "3|2024/03/05|1001|5|3|2|",         // table pre-bill
      "4|2024/03/05|101|1||",             // card pre-bill
      "5|2024/03/05|1001|",               // another type
  };
  QStringList nomes;
  for (int i = 0; i < quantas; ++i) {
    const QString nome = QString("I%1.PRN").arg(i, 3, 10, QChar(u'0'));
    GravarArquivo(pasta + nome + ".part", kModelos[i % std::size(kModelos)]);
    nomes << nome;
  }
  for (const QString& nome : nomes) QFile::rename(pasta + nome + ".part", pasta + nome);
  return nomes;
}

// The items the production requests above name, still unprinted.
const char* const kItensNaoImpressos[] = {
    "select count(*) from VENDAITEM where VEN_CONTROLE = 1001 and VIT_NUMLANCTO between 1 and 4 and VIT_IMPR <> 'S'",
    "select count(*) from VENDAITEM where VEN_CONTROLE = 1002 and VIT_NUMLANCTO between 1 and 3 and VIT_IMPR <> 'S'",
    "select count(*) from VENDAITEM where VEN_CONTROLE = 1003 and VIT_NUMLANCTO between 1 and 2 and VIT_IMPR <> 'S'",
    "select count(*) from PREVENDAITEM where PRV_CONTROLE = 2001 and PVI_NUMLANCTO between 1 and 2 and PVI_IMPR <> 'S'",
};

TEST_F(Carga, PrintRequestsOfEveryKindAreEachHandledOnceWhileTheLocksAreAnswered) {
  constexpr int kMesas = 20;
  constexpr int kImpressoes = 200;
  InstalarNoServidorDeTeste("impressoes", {ScriptMesas(kMesas)}, 1);
  PortasEscutadas portas(impressoras, kDepartamentos);
  ASSERT_TRUE(portas.Abertas());
  Iniciar();
  EsperarPronto();

  const QStringList impressoes = SoltarImpressoes(requisicoes, kImpressoes);
  Garcons garcons(requisicoes, kMesas, "impressoes");
  Trabalhar(garcons);
  EXPECT_TRUE(garcons.Terminou()) << SemResposta(garcons);
  EXPECT_EQ(garcons.Erros(), QStringList());

  QElapsedTimer relogio;
  relogio.start();
  while (!QDir(requisicoes).entryList({"*.PRN"}, QDir::Files).isEmpty() && relogio.elapsed() < kLimiteCargaMs) QThread::msleep(100);
  ASSERT_EQ(QDir(requisicoes).entryList({"*.PRN"}, QDir::Files), QStringList())
      << "print requests not handled; the log ends with:\n" << Log().right(3000).toStdString();

  const QString log = Log();
  const QString rastros = pasta.Raiz() + "/c/QuorinWin/Log/LogMobileExt/";
  for (const QString& nome : impressoes) {
    EXPECT_EQ(log.count("Arquivo = " + nome), 1) << nome.toStdString() << " not handled exactly once";
    EXPECT_TRUE(QFile::exists(rastros + "log_" + nome + ".txt")) << "no trace of " << nome.toStdString();
  }
  EXPECT_EQ(Contar("select count(*) from (select 1 as N from TRP group by LOJ_CODIGO, TRP_CODIGO, TRP_SEQAUX, CAI_DATA, "
                   "VEN_CONTROLE, TRP_TIPOVENDA, TRP_CTRLVENDA, TRP_CODPRODUTO, VIT_NUMLANCTO having count(*) > 1)"),
            0)
      << "production-screen rows doubled";
  EXPECT_FALSE(LerArquivo(impressoras + "caixa.txt").isEmpty()) << "no pre-bill on the receipt printer's port";
  EXPECT_EQ(QDir(requisicoes).entryList({"*.err"}, QDir::Files), QStringList()) << "print requests failed";
  for (const char* naoImpressos : kItensNaoImpressos) EXPECT_EQ(Contar(naoImpressos), 0) << naoImpressos;
  // One ticket per department of each sale's first request, the kitchen's copied to the dispatch,
  // and one more of the table's first item for each of the 25 reprints; nothing printed twice.
  struct Tickets {
    const char* porta;
    const char* cabecalho;
    int quantos;
  };
  const Tickets esperados[] = {
      {"cozinha", "MESA: 12-VARANDA CTRL: 501", 26}, {"cozinha", "CARTAO: 101 CTRL: 701", 1},
      {"cozinha", "BALCAO: 57", 1},                  {"cozinha", "PRE-VENDA: 777", 1},
      {"bar", "MESA: 12-VARANDA CTRL: 501", 1},      {"bar", "CARTAO: 101 CTRL: 701", 1},
      {"bar", "BALCAO: 57", 0},                      {"bar", "PRE-VENDA: 777", 1},
      {"expedicao", "MESA: 12-VARANDA CTRL: 501", 26}, {"expedicao", "CARTAO: 101 CTRL: 701", 1},
      {"expedicao", "BALCAO: 57", 1},                {"expedicao", "PRE-VENDA: 777", 1},
  };
  for (const Tickets& t : esperados)
    EXPECT_EQ(portas.Recebido(t.porta).count(t.cabecalho), t.quantos) << t.porta << ": " << t.cabecalho;
  EXPECT_EQ(portas.Recebido("cozinha").count("PICANHA NA CHAPA"), 27) << "table items 26 times, the pre-sale's once";
  EXPECT_EQ(portas.Recebido("bar").count("CAIPIRINHA DE LIMAO"), 2) << "the table's and the pre-sale's, once each";
  EXPECT_EQ(ComDescricao("impressoes"), kMesas);
  EXPECT_TRUE(MesasLivres(kMesas)) << "a lock is still held";
}

TEST_F(Carga, KilledCopyLeavesNoUncommittedWorkAndTheNextCopyLocksAgain) {
  constexpr int kMesas = 6;
  InstalarNoServidorDeTeste("morte", {ScriptMesas(kMesas)}, 1);
  Iniciar();
  EsperarPronto();
  // Pocket 5 holds every table, half with its statement committed at once, half still pending.
  for (int i = 0; i < kMesas; ++i) {
    const int mesa = kPrimeiraMesa + i;
    const QString m = Num(mesa, 10);
    ASSERT_EQ(Pedir("t.LCK", ("1 05 " + m + " 1 003\r\n").toUtf8(), "T.RET"), Bytes("1|05|" + m + "|1|003|"));
    const bool confirmar = i % 2 == 0;
    ASSERT_EQ(Pedir("r.SQL", LinhaSQL("05 " + m + (confirmar ? " 1 003" : " 0 003"), AtualizarMesa(mesa, confirmar ? "gravado" : "pendente")),
                    "R.RET"),
              Bytes("05|" + m + "|1|003|"));
  }
  ASSERT_FALSE(MesasLivres(kMesas)) << "the locks do not hold";
  // A table pre-bill caught in the middle: the point of sale still writes it when the copy dies.
  QFile escrita(requisicoes + "K.PRN");
  ASSERT_TRUE(escrita.open(QIODevice::WriteOnly));
  escrita.write("3|2024/03/05|1001|");
  escrita.flush();
  QElapsedTimer relogio;
  relogio.start();
  // The print thread passes it over while it is held, and says so once it has been held 15 s.
  while (!Log().contains(kPassadaPorCima) && relogio.elapsed() < kLimiteTravamentoMs) QThread::msleep(50);
  ASSERT_TRUE(Log().contains(kPassadaPorCima)) << "the print thread did not see the held request";

  ASSERT_EQ(::kill(processo.Pid(), SIGKILL), 0);
  ASSERT_TRUE(processo.Terminou(kLimiteTravamentoMs));
  EXPECT_NE(processo.Sinal(), 0);

  ASSERT_TRUE(EsperarMesasLivres(kMesas)) << "the server kept the killed copy's locks";
  EXPECT_EQ(ComDescricao("pendente"), 0) << "uncommitted work of the killed copy";
  EXPECT_EQ(ComDescricao("gravado"), kMesas / 2) << "committed work lost";

  EXPECT_TRUE(QFile::exists(requisicoes + "K.PRN")) << "the request the killed copy was printing is lost";

  // The next copy starts over the killed one's marker, prints that request once its printer takes
  // bytes again, and locks the same tables for other pockets.
  AcabarERetomar(escrita, "5|3|2|");
  EXPECT_FALSE(LerArquivo(impressoras + "caixa.txt").isEmpty()) << "no pre-bill on the receipt printer's port";
  for (int i = 0; i < kMesas; ++i) {
    const QString m = Num(kPrimeiraMesa + i, 10);
    EXPECT_EQ(Pedir("t.LCK", ("1 06 " + m + " 1 003\r\n").toUtf8(), "T.RET"), Bytes("1|06|" + m + "|1|003|"));
  }
}

TEST_F(Carga, KilledCopyLeavesItsHeldProductionRequestToTheNextWhichPrintsOnlyWhatIsUnprinted) {
  InstalarNoServidorDeTeste("morte_producao", {}, 1);
  PortasEscutadas portas(impressoras, kDepartamentos);
  ASSERT_TRUE(portas.Abertas());
  Iniciar();
  EsperarPronto();
  // The table's first two kitchen items print and are marked.
  GravarArquivo(requisicoes + "A.PRN", "2|2024/03/05|1001|1,2,|N|S|");
  QElapsedTimer relogio;
  relogio.start();
  while (QFile::exists(requisicoes + "A.PRN") && relogio.elapsed() < kLimiteTravamentoMs) QThread::msleep(50);
  ASSERT_FALSE(QFile::exists(requisicoes + "A.PRN")) << Log().right(3000).toStdString();
  ASSERT_EQ(Contar("select count(*) from VENDAITEM where VEN_CONTROLE = 1001 and VIT_NUMLANCTO in (1, 2) and VIT_IMPR = 'S'"), 2);
  const QString cozinhaAntes = portas.Recebido("cozinha");
  ASSERT_EQ(cozinhaAntes.count("PICANHA NA CHAPA"), 1);
  ASSERT_EQ(cozinhaAntes.count("FILE A PARMEGIANA"), 1);

  // The whole table asked for while the point of sale still writes the request; the copy dies.
  QFile escrita(requisicoes + "K.PRN");
  ASSERT_TRUE(escrita.open(QIODevice::WriteOnly));
  escrita.write("2|2024/03/05|1001|");
  escrita.flush();
  relogio.restart();
  // The print thread passes it over while it is held, and says so once it has been held 15 s.
  while (!Log().contains(kPassadaPorCima) && relogio.elapsed() < kLimiteTravamentoMs) QThread::msleep(50);
  ASSERT_TRUE(Log().contains(kPassadaPorCima)) << "the print thread did not see the held request";
  ASSERT_EQ(::kill(processo.Pid(), SIGKILL), 0);
  ASSERT_TRUE(processo.Terminou(kLimiteTravamentoMs));
  EXPECT_TRUE(QFile::exists(requisicoes + "K.PRN")) << "the request the killed copy held is lost";
  EXPECT_EQ(portas.Recebido("cozinha"), cozinhaAntes) << "the killed copy printed the held request";

  // The next copy prints only the items not yet printed: the bar's drink, nothing of the kitchen.
  AcabarERetomar(escrita, "1,2,3,4|N|S|");
  EXPECT_EQ(portas.Recebido("cozinha"), cozinhaAntes) << "kitchen items printed again";
  EXPECT_EQ(portas.Recebido("bar").count("CAIPIRINHA DE LIMAO"), 1);
  EXPECT_EQ(portas.Recebido("bar").count("MESA: 12-VARANDA CTRL: 501"), 1);
  EXPECT_EQ(Contar("select count(*) from VENDAITEM where VEN_CONTROLE = 1001 and VIT_NUMLANCTO between 1 and 4 and VIT_IMPR <> 'S'"), 0);
}

TEST_F(Carga, ServerGoneTakesTheRestartPathAndTheNextCopyFindsTheCommittedWork) {
  constexpr int kMesas = 30;
  ServidorProprio servidor;
  const QString conexao = banco_teste::Criar("parado", {banco_teste::DadosDemo(), ScriptMesas(kMesas)});
  Instalar(servidor.Endereco(), servidor.CopiaDe(conexao, "Quorin.fdb"), 1);
  const QString reiniciado = pasta.Caminho("reiniciado");
  GravarArquivo(pasta.Caminho("programa/reiniciar_gerenciador_mobile.bat"), ("touch '" + reiniciado + "'\n").toUtf8());
  Iniciar();
  EsperarPronto();

  // The handhelds at work; half-way the server goes.
  Garcons antes(requisicoes, kMesas, "antes");
  Trabalhar(antes, 1000);
  servidor.Parar();
  // Pre-bills asked for while the server is gone.
  for (int i = 0; i < 6; ++i)
    GravarArquivo(requisicoes + QString("F%1.PRN").arg(i), i % 2 == 0 ? "3|2024/03/05|1001|5|3|2|" : "4|2024/03/05|101|1||");
  Trabalhar(antes, 10000);
  ASSERT_TRUE(processo.Terminou(kLimiteTravamentoMs)) << "the program did not end after losing its server";
  EXPECT_EQ(processo.Sinal(), 0);
  EXPECT_TRUE(QFile::exists(reiniciado)) << "the restart script did not run";
  const QString log = Log();
  EXPECT_TRUE(log.contains(QString::fromUtf8("Erro ao executar a função"))) << log.toStdString();
  const int confirmadas = antes.Confirmadas();

  // What the restart script starts: the next copy, once the server is back.
  servidor.Iniciar();
  Iniciar();
  EsperarPronto();
  QElapsedTimer relogio;
  relogio.start();
  while (!QDir(requisicoes).entryList({"*.PRN"}, QDir::Files).isEmpty() && relogio.elapsed() < kLimiteCargaMs) QThread::msleep(100);
  EXPECT_EQ(QDir(requisicoes).entryList({"*.PRN", "*.err"}, QDir::Files), QStringList())
      << "pre-bills asked for while the server was gone are lost or failed";
  EXPECT_FALSE(LerArquivo(impressoras + "caixa.txt").isEmpty()) << "no pre-bill on the receipt printer's port";
  EXPECT_GE(ComDescricao("antes"), confirmadas) << "work committed before the server went is lost";

  // What the handhelds left in the folder while the server was gone, seconds old, their handhelds
  // still waiting: the next copy answers every request and leaves the replies to their readers. The
  // second round starts once every one of those replies is there, so that none of them comes in the
  // middle of it under a name the second round uses again, and once each pocket has released what
  // those lock requests took, as a handheld that starts over does.
  const QStringList esperadas = antes.Pendentes();
  const auto faltam = [&] {
    QStringList nomes;
    for (const QString& nome : esperadas)
      if (!QFile::exists(requisicoes + nome)) nomes << nome;
    return nomes;
  };
  relogio.restart();
  while (!faltam().isEmpty() && relogio.elapsed() < kLimiteCargaMs) QThread::msleep(100);
  EXPECT_EQ(faltam(), QStringList()) << "requests left while the server was gone unanswered";
  EXPECT_EQ(QDir(requisicoes).entryList({"*.LCK"}, QDir::Files), QStringList()) << "lock requests left unhandled";
  for (int pocket = 1; pocket <= 9; ++pocket)
    GravarArquivo(requisicoes + QString("r%1.LCK").arg(pocket), ("3 " + Num(pocket, 2) + "\r\n").toUtf8());
  EXPECT_TRUE(EsperarMesasLivres(kMesas)) << "the server kept the dead copy's locks";
  for (const QString& nome : RestoNaPasta()) QFile::remove(requisicoes + nome);
  Garcons depois(requisicoes, kMesas, "depois");
  const LinhasDoTravamento inicio;
  Trabalhar(depois);
  EXPECT_TRUE(depois.Terminou()) << SemResposta(depois, inicio) << "\n"
                                 << "in the folder: " << RestoNaPasta().join(", ").toStdString() << "\n"
                                 << Log().right(6000).toStdString();
  EXPECT_EQ(depois.Erros(), QStringList());
  EXPECT_EQ(ComDescricao("depois"), kMesas);
}

}  // namespace
