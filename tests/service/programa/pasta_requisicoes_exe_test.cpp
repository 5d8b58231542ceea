// The real program started on a request folder that a restart left: the lock requests and replies
// of a minute ago are gone, those of the handhelds that still wait are kept, and a lock request
// dropped while no copy ran is answered by the new one.
#include <gtest/gtest.h>

#include "service/programa/programa_real_teste.h"

namespace {

class PastaDoReinicio : public ProgramaReal {};

TEST_F(PastaDoReinicio, AFreshLockRequestIsAnsweredAndOnlyStaleFilesAreDeleted) {
  InstalarNoServidorDeTeste("pasta_reinicio", {}, 1);
  GravarArquivoAntigo(requisicoes + "P05.LCK", "1 05 0000000012 1 003\r\n", 20);
  GravarArquivoAntigo(requisicoes + "LIDO.RET", Bytes("1|07|0000000011|1|003|"), 20);
  GravarArquivoAntigo(requisicoes + "VELHO.LCK", "1 06 0000000011 1 003\r\n", 90);
  GravarArquivoAntigo(requisicoes + "VELHO2.RET", Bytes("1|06|0000000011|1|003|"), 90);
  Iniciar();
  EXPECT_EQ(Esperar("P05.RET"), Bytes("1|05|0000000012|1|003|")) << Log().toStdString();
  EXPECT_FALSE(QFile::exists(requisicoes + "P05.LCK"));
  EXPECT_EQ(LerArquivo(requisicoes + "LIDO.RET"), Bytes("1|07|0000000011|1|003|"));
  EXPECT_FALSE(QFile::exists(requisicoes + "VELHO.LCK"));
  EXPECT_FALSE(QFile::exists(requisicoes + "VELHO.RET"));
  EXPECT_FALSE(QFile::exists(requisicoes + "VELHO2.RET"));
  EXPECT_TRUE(LinhasCategoria("Travamento").filter("VELHO").isEmpty());
}

}  // namespace
