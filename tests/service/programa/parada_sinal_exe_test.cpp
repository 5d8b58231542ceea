// The real program stopped by a signal while a handheld holds a table with uncommitted remote work:
// the ordinary stop commits that work before the program ends.
#include <gtest/gtest.h>

#include <signal.h>

#include "service/programa/programa_real_teste.h"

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

}  // namespace
