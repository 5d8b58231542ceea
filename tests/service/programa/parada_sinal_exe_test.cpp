// The real program stopped by a signal while a handheld holds a table with uncommitted remote work:
// the ordinary stop commits that work before the program ends.
#include <gtest/gtest.h>

#include <signal.h>

#include "service/programa/programa_real_teste.h"
#include "support/host_mudo.h"

namespace {

struct CasoSinal {
  const char* nome;
  int sinal;
};

void PrintTo(const CasoSinal& caso, std::ostream* os) { *os << caso.nome; }

class ParadaPorSinal : public ProgramaReal, public ::testing::WithParamInterface<CasoSinal> {
 protected:
  void SetUp() override { InstalarNoServidorDeTeste("sinal"); }
};

TEST_P(ParadaPorSinal, CommitsTheWorkHeldUnderALock) {
  Iniciar();
  EsperarPronto();
  ASSERT_TRUE(QFile::exists(requisicoes) && processo.Rodando());
  ASSERT_EQ(Pedir("t.LCK", "1 05 0000000012 1 003\r\n", "T.RET"), Bytes("1|05|0000000012|1|003|"));
  const QString sql = "update CADMESA set MES_DESCRICAO = 'sinal' where LOJ_CODIGO = 1 and MES_CODIGO = 11";
  ASSERT_EQ(Pedir("r.SQL", LinhaSQL("05 0000000012 0 003", sql), "R.RET"),
            Bytes("05|0000000012|1|003|"));
  EXPECT_EQ(Contar("select count(*) from CADMESA where MES_DESCRICAO = 'sinal'"), 0);

  ASSERT_EQ(::kill(processo.Pid(), GetParam().sinal), 0);
  ASSERT_TRUE(processo.Terminou(30000)) << Saida().toStdString();
  EXPECT_EQ(processo.Sinal(), 0);
  EXPECT_EQ(processo.Codigo(), 0);
  EXPECT_EQ(Contar("select count(*) from CADMESA where MES_DESCRICAO = 'sinal'"), 1);
  const QString log = Log();
  EXPECT_TRUE(log.contains("Sistema Encerrado.")) << log.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Sinais, ParadaPorSinal,
                         ::testing::Values(CasoSinal{"Term", SIGTERM}, CasoSinal{"Int", SIGINT}),
                         [](const ::testing::TestParamInfo<CasoSinal>& info) { return std::string(info.param.nome); });

// A start whose database host accepted the connection and answers nothing more waits in the
// connection's open, away from the message loop: the signal ends the program at once, by that
// signal, instead of after the open gave up (a start that could not complete, exit code 1).
class InicioParadoPorSinal : public ProgramaReal, public ::testing::WithParamInterface<CasoSinal> {};

TEST_P(InicioParadoPorSinal, EndsAtOnceWhileTheOpenWaits) {
  PortaMuda host(PortaMuda::Modo::SemResposta);
  Instalar(QString("127.0.0.1/%1").arg(host.Porta()), QString());
  AjustarAmbiente = [](QProcessEnvironment& ambiente) { ambiente.insert("QUORIN_DB_PASSWORD", "x"); };
  Iniciar();
  ASSERT_TRUE(host.EsperarConexao(kLimiteTravamentoMs)) << Saida().toStdString();

  ASSERT_EQ(::kill(processo.Pid(), GetParam().sinal), 0);
  ASSERT_TRUE(processo.Terminou(kLimiteTravamentoMs)) << Saida().toStdString();
  EXPECT_EQ(processo.Sinal(), GetParam().sinal) << "exit code " << processo.Codigo() << ": " << Saida().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Sinais, InicioParadoPorSinal,
                         ::testing::Values(CasoSinal{"Term", SIGTERM}, CasoSinal{"Int", SIGINT}),
                         [](const ::testing::TestParamInfo<CasoSinal>& info) { return std::string(info.param.nome); });

}  // namespace
