// The real program and handhelds' requests made empty and written a moment later through the file
// they made, as a client of the shared folder writes them: each answered. One that stays empty goes
// as an empty request goes, without a reply.
#include <gtest/gtest.h>

#include "service/programa/programa_real_teste.h"
#include "support/escritor_tardio.h"

namespace {

class RequisicaoVazia : public ProgramaReal {};

TEST_F(RequisicaoVazia, LockAndRemoteSqlMadeEmptyAndWritten300MsLaterAreAnswered) {
  InstalarNoServidorDeTeste("requisicao_vazia", {}, 1);
  Iniciar();
  EsperarPronto();
  GravarArquivo(requisicoes + "E.LCK", "");  // stays empty

  for (const PedidoComResposta& p : TravaESQLDoPocket5("TARDIA")) {
    EXPECT_TRUE(EscritorTardio::EscreverDepois(requisicoes + p.nome, 300, p.linha))
        << p.nome.toStdString() << " was deleted before its bytes came";
    EXPECT_EQ(Esperar(p.retorno), p.resposta) << p.nome.toStdString();
  }
  EXPECT_EQ(Contar("select count(*) from CADMESA where MES_DESCRICAO = 'TARDIA'"), 1);

  QElapsedTimer relogio;
  relogio.start();
  while (QFile::exists(requisicoes + "E.LCK") && relogio.elapsed() < kLimiteTravamentoMs) QThread::msleep(100);
  EXPECT_FALSE(QFile::exists(requisicoes + "E.LCK")) << "the empty request stayed";
  EXPECT_FALSE(QFile::exists(requisicoes + "E.RET"));
  EXPECT_TRUE(LinhasCategoria("Travamento").filter("E.LCK").isEmpty());
}

}  // namespace
