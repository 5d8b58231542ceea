// Held locks when the database server goes away under them: every way out of the lock handling
// gives the pool slot and the lock row back, and a release-all goes on past a lock it cannot commit;
// so does the print road's pooled transaction.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "data/modulo/md.h"
#include "platform/espera_sem_trava.h"
#include "printing/transacao_pool.h"
#include "service/travamento/travamento.h"
#include "service/travamento_teste.h"
#include "support/servidor_proprio.h"

namespace {

class ServidorParado : public ::testing::Test {
 protected:
  void SetUp() override {
    DefinirPastaLog(raiz.Caminho("Log/"));
    const QString conexao = banco_teste::Criar(
        "parado", {"insert into CADMESA (LOJ_CODIGO, MES_CODIGO) values (1, 12);\n"
                   "insert into CADMESA (LOJ_CODIGO, MES_CODIGO) values (1, 13);\n"
                   "insert into CADMESA (LOJ_CODIGO, MES_CODIGO) values (1, 14);\n"
                   "insert into CADMESA (LOJ_CODIGO, MES_CODIGO) values (1, 15);\n"});
    md.ibdConexao.Abrir(servidor.CopiaDe(conexao), "SYSDBA", banco_teste::Senha());
    md.VTInicializar();
    md.iLOJ_CODIGO = 1;
    // The lost connection's restart is not this test's business.
    md.Esperar = [](int) {};
    md.IniciarReinicio = [](const QString&) {};
    md.FinalizarPrograma = [] {};
    pasta = CaminhoLocal(kPastaRequisicoes);
    QDir().mkpath(pasta);
  }
  void TearDown() override { DefinirPastaLog(QString()); }

  // Hands a lock request to the handling; false when a failure ended it.
  bool Pedir(const QString& nome, const QByteArray& linha) {
    GravarArquivo(pasta + nome, linha + "\r\n");
    try {
      TravaLiberadaNasEsperas trava(md.Trava());  // as the lock thread holds it
      TratarTravamento(md, kPastaRequisicoes, nome);
      return true;
    } catch (...) {
      return false;
    }
  }

  int SlotsLivres() {
    std::vector<int> tomados;
    try {
      for (;;) tomados.push_back(md.CriarTransacao());
    } catch (const ErroPoolTransacoes&) {
    }
    for (int slot : tomados) md.LiberarTransacao(slot);
    return static_cast<int>(tomados.size());
  }

  PastaDeTeste raiz;
  ServidorProprio servidor;
  TMD md;
  QString pasta;
};

TEST_F(ServidorParado, SlotsAndRowsAreFreedOnEveryPath) {
  ASSERT_TRUE(Pedir("a.LCK", "1 05 0000000012 1 003"));
  ASSERT_TRUE(Pedir("b.LCK", "1 05 0000000013 1 003"));
  ASSERT_TRUE(Pedir("c.LCK", "1 06 0000000014 1 003"));
  ASSERT_EQ(md.cdsTravamento.RecordCount(), 3);
  ASSERT_EQ(SlotsLivres(), kTamanhoPool - 3);
  servidor.Parar();

  // Release-all of pocket 5: neither commit gets through, both locks go all the same, and the
  // failure still ends the handling.
  EXPECT_FALSE(Pedir("d.LCK", "3 05 0000000000 0 003"));
  EXPECT_EQ(md.cdsTravamento.DoPocket(5).size(), 0u);
  EXPECT_EQ(SlotsLivres(), kTamanhoPool - 1);

  // An unlock whose commit fails on the lost connection: answered before the restart path's wait.
  bool respondidoAntesDaEspera = false;
  md.Esperar = [&](int) { respondidoAntesDaEspera = QFile::exists(pasta + "E.RET"); };
  EXPECT_FALSE(Pedir("e.LCK", "2 06 0000000014 1 003"));
  EXPECT_TRUE(respondidoAntesDaEspera);
  EXPECT_EQ(LerArquivo(pasta + "E.RET"), "\xEF\xBB\xBF" "2|06|0000000014|1|003|\r\n");
  md.Esperar = [](int) {};
  EXPECT_EQ(md.cdsTravamento.RecordCount(), 0);
  EXPECT_EQ(SlotsLivres(), kTamanhoPool);

  // A lock whose statement cannot reach the server is refused and keeps no slot.
  EXPECT_TRUE(Pedir("f.LCK", "1 05 0000000015 1 003"));
  EXPECT_EQ(LerArquivo(pasta + "F.RET"), "\xEF\xBB\xBF" "1|05|0000000015|0|003|\r\n");
  EXPECT_EQ(md.cdsTravamento.RecordCount(), 0);
  EXPECT_EQ(SlotsLivres(), kTamanhoPool);
}

// The print road's pooled transaction gives its slot back when the server refuses to start it.
TEST_F(ServidorParado, APooledTransactionThatCannotStartGivesItsSlotBack) {
  MD = &md;
  servidor.Parar();
  EXPECT_ANY_THROW(TTransacaoPool{});
  MD = nullptr;
  EXPECT_EQ(SlotsLivres(), kTamanhoPool);
}

}  // namespace
