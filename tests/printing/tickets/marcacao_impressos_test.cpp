/*
 * Tests that TMarcacaoImpressos turns sale and pre-sale item lists into UPDATE statements that
 * mark those items printed. The fixture wraps Gravar in a command observer, so each test compares
 * both the statements captured and the item numbers Gravar returns.
 */
#include "printing/tickets/marcacao_impressos.h"

#include "support/md_global_teste.h"

namespace {

// The observer is a plain function, so it can only collect statements in this namespace-level
// list, which is cleared before each Gravar.
QStringList comandosMarcacao;
void Guardar(const QString& sql) { comandosMarcacao << sql; }

class MarcacaoImpressos : public MDGlobalTeste {
 protected:
  // The statements sent; `marcados` gets the numbers Gravar answers.
  QStringList Gravar(const TMarcacaoImpressos& m) {
    comandosMarcacao.clear();
    DefinirObservadorComandos(&Guardar);
    marcados = m.Gravar();
    // Clearing the observer keeps later database work out of the list.
    DefinirObservadorComandos(nullptr);
    return comandosMarcacao;
  }
  QSet<int> marcados;
};

const QString kVenda = QStringLiteral(
    "UPDATE VENDAITEM    SET VIT_IMPR = 'S'  WHERE LOJ_CODIGO = 1   AND CAI_DATA = '2024/03/05'   AND VEN_CONTROLE = 7"
    "   AND VIT_NUMLANCTO IN ( ");

TEST_F(MarcacaoImpressos, OneStatementPerSaleAndPreSaleInTheOrderOfTheirFirstItem) {
  md->iLOJ_CODIGO = 1;
  TMarcacaoImpressos m;
  m.Venda(QDate(2024, 3, 5), 7, "4,6");
  m.PreVenda("77", "5");
  m.Venda(QDate(2024, 3, 5), 7, "6,9");
  m.Venda(QDate(2024, 3, 5), 8, "1");
  // The second call for sale 7 adds only item 9, since 6 is already listed.
  EXPECT_EQ(Gravar(m), (QStringList{kVenda + "4,6,9)",
                                    "UPDATE PREVENDAITEM SET PVI_IMPR = 'S' WHERE    LOJ_CODIGO    = 1 AND    "
                                    "PRV_CONTROLE  = 77 AND    PVI_NUMLANCTO IN ( 5)",
                                    QString(kVenda).replace("VEN_CONTROLE = 7", "VEN_CONTROLE = 8") + "1)"}));
  EXPECT_EQ(marcados, (QSet<int>{4, 6, 9, 5, 1}));
}

// The server takes at most 1500 values in an IN list; it takes those 1500.
TEST_F(MarcacaoImpressos, ALongListIsSplitIntoStatementsTheServerTakes) {
  md->iLOJ_CODIGO = 1;
  QStringList numeros;
  for (int i = 1; i <= 1600; ++i) numeros << QString::number(i);
  TMarcacaoImpressos m;
  m.Venda(QDate(2024, 3, 5), 7, numeros.join(','));
  const QStringList feitos = Gravar(m);
  ASSERT_EQ(feitos.size(), 2);
  // 1600 numbers split as 1500, then the remaining 100.
  EXPECT_EQ(feitos[0], kVenda + numeros.mid(0, 1500).join(',') + ")");
  EXPECT_EQ(feitos[1], kVenda + numeros.mid(1500).join(',') + ")");
  EXPECT_EQ(marcados.size(), 1600) << "both statements went through";
}

}  // namespace
