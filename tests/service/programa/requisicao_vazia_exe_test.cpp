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

  struct Caso {
    const char* nome;
    QByteArray linha;
    const char* retorno;
    QByteArray resposta;
  };
  const Caso casos[] = {
      {"T.LCK", "1 05 0000000012 1 003\r\n", "T.RET", Bytes("1|05|0000000012|1|003|")},
      {"S.SQL",
       LinhaSQL("05 0000000012 1 003",
                "UPDATE CADMESA SET MES_DESCRICAO = 'TARDIA' WHERE LOJ_CODIGO = 1 AND MES_CODIGO = 12"),
       "S.RET", Bytes("05|0000000012|1|003|")},
  };
  for (const Caso& c : casos) {
    EscritorTardio escritor(requisicoes + c.nome);
    ASSERT_TRUE(escritor.Feito());
    QThread::msleep(300);
    EXPECT_TRUE(escritor.Escrever(c.linha)) << c.nome << " was deleted before its bytes came";
    EXPECT_EQ(Esperar(c.retorno), c.resposta) << c.nome;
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
