// The real program as the service unit runs it, on the offscreen platform and with a notify socket
// of the test's own standing for systemd: a start that cannot complete ends the program with its
// reason in the main log and on standard error and a non-zero exit code, telling systemd nothing;
// a complete start says it is ready, feeds the watchdog and says when it stops.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <functional>
#include <memory>

#include "service/programa/programa_real_teste.h"
#include "support/avisos_servico_teste.h"
#include "support/outro_processo.h"

namespace {

class ServicoSemTela : public ProgramaReal {
 protected:
  void SetUp() override {
    AjustarAmbiente = [this](QProcessEnvironment& ambiente) {
      ambiente.insert("NOTIFY_SOCKET", receptor.Caminho());
      ambiente.insert("WATCHDOG_USEC", "2000000");
      ambiente.remove("WATCHDOG_PID");
      if (ajustarMais) ajustarMais(ambiente);
    };
  }

  ReceptorAvisos receptor{pasta.Caminho("notify")};
  std::function<void(QProcessEnvironment&)> ajustarMais;
};

// What keeps the start from completing.
enum class Falta { Banco, Senha, Segredos, Marcador, Loja, ArquivoPdv, NumeroPdv };

struct CasoInicio {
  const char* nome;
  Falta falta;
  QString linha;  // the box, as the main log and standard error show it
};

void PrintTo(const CasoInicio& caso, std::ostream* os) { *os << caso.nome; }

class InicioIncompleto : public ServicoSemTela, public ::testing::WithParamInterface<CasoInicio> {
 protected:
  // An installation whose database server refuses at once (nothing listens on its port), with
  // what the case takes away.
  void Preparar(Falta falta) {
    Instalar(QStringLiteral("127.0.0.1/1"), QString());
    const QString programa = pasta.Caminho("programa/");
    const QString arquivoPdv = pasta.Raiz() + "/c/QuorinWin/PDVQuorin/PDVQuorin.INI";
    switch (falta) {
      case Falta::Banco:
        ajustarMais = [](QProcessEnvironment& ambiente) {
          if (ambiente.value("QUORIN_DB_PASSWORD").isEmpty()) ambiente.insert("QUORIN_DB_PASSWORD", "x");
        };
        break;
      case Falta::Senha:  // the server answers, and refuses the login
        GravarArquivo(programa + "Quorin.Ini",
                      "[Configuracoes]\r\nServidor=" + banco_teste::Servidor().toUtf8() + "\r\nLojaPadrao=1\r\n");
        ajustarMais = [](QProcessEnvironment& ambiente) { ambiente.insert("QUORIN_DB_PASSWORD", "senha-errada"); };
        break;
      case Falta::Segredos:  // a secrets file others may read is refused: no password, no database
        GravarArquivo(programa + "GerenciadorQuorinMobile.conf", "QUORIN_DB_PASSWORD=x\n");
        ::chmod(QFile::encodeName(programa + "GerenciadorQuorinMobile.conf").constData(), 0644);
        ajustarMais = [](QProcessEnvironment& ambiente) { ambiente.remove("QUORIN_DB_PASSWORD"); };
        break;
      case Falta::Marcador:
        outraCopia = std::make_unique<OutroProcesso>(QUORIN_AUXILIAR, QStringList{"marcador", pasta.Atual(), "4"});
        ASSERT_EQ(outraCopia->PrimeiraLinha(), "1");
        break;
      case Falta::Loja:
        GravarArquivo(programa + "Quorin.Ini", "[Configuracoes]\r\nServidor=x\r\n");
        break;
      case Falta::ArquivoPdv:
        ASSERT_TRUE(QFile::remove(arquivoPdv));
        break;
      case Falta::NumeroPdv:
        GravarArquivo(arquivoPdv, "[Configuracoes]\r\nNumPDV=0\r\n");
        break;
    }
  }

  std::unique_ptr<OutroProcesso> outraCopia;  // holds the marker
};

TEST_P(InicioIncompleto, EndsTheProgramWithTheBoxLoggedAndANonZeroCode) {
  ASSERT_NO_FATAL_FAILURE(Preparar(GetParam().falta));
  Iniciar();
  ASSERT_TRUE(processo.Terminou(kLimiteTravamentoMs)) << "the start waits for a box nobody sees";
  EXPECT_EQ(processo.Sinal(), 0);
  EXPECT_NE(processo.Codigo(), 0);
  const QString log = Log();
  EXPECT_TRUE(log.contains(" " + GetParam().linha + "\r\n")) << log.toStdString();
  EXPECT_TRUE(QString::fromUtf8(Saida()).contains(GetParam().linha + "\n")) << Saida().toStdString();
  EXPECT_FALSE(log.contains(">>> Iniciou o sistema")) << log.toStdString();
  EXPECT_TRUE(log.contains("Sistema Encerrado.")) << log.toStdString();
  EXPECT_FALSE(receptor.Recebidos().contains("READY=1")) << receptor.Recebidos().join(' ').toStdString();
  EXPECT_FALSE(receptor.Recebidos().contains("STOPPING=1")) << receptor.Recebidos().join(' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Caixas, InicioIncompleto,
    ::testing::Values(
        CasoInicio{"NoDatabase", Falta::Banco,
                   "Atenção: Não foi possível abrir o banco de dados. Unable to complete network request to host "
                   "\"127.0.0.1\". Failed to establish a connection."},
        CasoInicio{"WrongPassword", Falta::Senha,
                   "Atenção: Não foi possível abrir o banco de dados. Your user name and password are not defined. "
                   "Ask your database administrator to set up a Firebird login."},
        CasoInicio{"SecretsRefused", Falta::Segredos,
                   "Atenção: Não foi possível abrir o banco de dados. no database password configured"},
        CasoInicio{"MarkerHeld", Falta::Marcador, "Atenção: O GERENCIADOR QUORINMOBILE JÁ ESTÁ CARREGADO. "},
        CasoInicio{"NoStoreCode", Falta::Loja,
                   "Atenção: Código da LOJA PADRÃO inválido. Por favor, entre \\n no sistema GESTRIX para "
                   "configurá-lo."},
        CasoInicio{"NoTerminalFile", Falta::ArquivoPdv,
                   "Atenção: Arquivo C:\\QuorinWin\\PDVQuorin\\PDVQuorin.INI não encontrado. Carregue o sistema "
                   "Quorin para configurá-lo."},
        CasoInicio{"NoTerminalNumber", Falta::NumeroPdv,
                   "Atenção: O número de PDV deste terminal não está configurado. Abra o sistema GESTRIX para "
                   "poder configurá-lo."}),
    [](const ::testing::TestParamInfo<CasoInicio>& info) { return std::string(info.param.nome); });

TEST_F(ServicoSemTela, SaysItIsReadyOnceItAnswersFeedsTheWatchdogAndSaysWhenItStops) {
  InstalarNoServidorDeTeste("avisos");
  Iniciar();
  const qsizetype pronto = receptor.Esperar("READY=1");
  ASSERT_GE(pronto, 0) << Saida().toStdString();
  EXPECT_TRUE(Log().contains(">>> Iniciou o sistema")) << "ready before the start was complete";
  EsperarPronto();

  const qsizetype alimentado = receptor.Esperar("WATCHDOG=1", pronto + 1);
  ASSERT_GE(alimentado, 0);
  EXPECT_GE(receptor.Esperar("WATCHDOG=1", alimentado + 1), 0) << "fed only once";
  EXPECT_EQ(receptor.Recebidos().indexOf("WATCHDOG=1"), alimentado) << "fed before it was ready";

  const qsizetype antes = receptor.Recebidos().size();
  ASSERT_EQ(::kill(processo.Pid(), SIGTERM), 0);
  EXPECT_GE(receptor.Esperar("STOPPING=1", antes), 0);
  ASSERT_TRUE(processo.Terminou(kLimiteTravamentoMs)) << Saida().toStdString();
  EXPECT_EQ(processo.Codigo(), 0);
  EXPECT_TRUE(Log().contains("Sistema Encerrado."));
  EXPECT_EQ(receptor.Recebidos().count("READY=1"), 1);
}

}  // namespace
