// The road entry of a print request: the request values it refuses before any loading, the item
// list it takes, and the failures of the loading's later steps and of the pool.
#include "data/funcoes/funcoes_log.h"
#include "printing/carga_itens_teste.h"
#include "printing/lista_itens_impressao.h"

namespace {

// ---- Refusals and failures ----------------------------------------------------------------------

TEST_F(ImprLanctoTeste, RefusedRequestsKeepTheTablesOfTheRequestBefore) {
  // A first request that succeeds loads two print rows and one observation row. Each refused
  // request below must leave both counts as they were, which shows that the refusal comes before
  // the print tables are cleared or loaded again.
  ASSERT_TRUE(Imprimir("2", "30", "1,2"));
  // Each case holds the request values (tipo, controle, itens), the expected error code, the line
  // expected in both the trace and the main log, and the text that follows the code in the screen
  // message.
  struct Caso {
    const char* tipo;
    const char* controle;
    const char* itens;
    const char* codigo;
    const char* log;
    const char* tela;
  };
  // The type is compared exactly as received, so " 1" with its leading space is refused as EP005.
  // A control of zero or one that is not a number is EP012. Every item list that
  // ListaItensValidada rejects is reported as EP013 "Arquivo Vazio", whether it is blank, holds a
  // non-number, holds an injected clause or has an empty element.
  const Caso casos[] = {
      {"3", "30", "1", "EP005", "EP005 ImprLancto - Erro: Tipo = 3", " Erro: Verifique o tipo do arquivo [3]."},
      {" 1", "30", "1", "EP005", "EP005 ImprLancto - Erro: Tipo =  1", " Erro: Verifique o tipo do arquivo [ 1]."},
      {"2", "0", "1", "EP012", "EP012 ImprLancto - Erro: Controle = 0", " Erro: Verifique o código de Controle[0]."},
      {"2", "abc", "1", "EP012", "EP012 ImprLancto - Erro: Controle = abc", " Erro: Verifique o código de Controle[abc]."},
      {"2", "30", "  ", "EP013", "EP013 ImprLancto - Erro: Arquivo Vazio", " Erro: Arquivo Vazio."},
      {"2", "30", "12,x", "EP013", "EP013 ImprLancto - Erro: Arquivo Vazio", " Erro: Arquivo Vazio."},
      {"2", "30", "1) OR (1=1", "EP013", "EP013 ImprLancto - Erro: Arquivo Vazio", " Erro: Arquivo Vazio."},
      {"2", "30", "1,,2", "EP013", "EP013 ImprLancto - Erro: Arquivo Vazio", " Erro: Arquivo Vazio."},
  };
  for (const Caso& caso : casos) {
    // Each case gets its own recorder, so its screen and trace lists hold only this request's
    // lines.
    JanelaGravada propria;
    chamadas.clear();
    EXPECT_FALSE(Imprimir(caso.tipo, caso.controle, caso.itens)) << caso.log;
    EXPECT_EQ(propria.Aux(), (QStringList{"ImprLancto", QString("sTipo = ") + caso.tipo, caso.log}));
    EXPECT_EQ(propria.Memo(),
              QStringList{QString("Problema na impressão da produção. [%1] %2.").arg(caso.codigo, caso.tela)});
    EXPECT_TRUE(MainLog().contains(QString(caso.log) + "\r\n")) << caso.log;
    // An empty call list means no queue or distribution step ran for the refused request.
    EXPECT_TRUE(chamadas.isEmpty());
    EXPECT_EQ(md->cdsImpressao.RecordCount(), 2) << caso.log;
    EXPECT_EQ(md->cdsImpressaoObs.RecordCount(), 1) << caso.log;
  }
}

// A valid list comes back with the spaces around each number removed, so "12, 13 ,14" gives
// "12,13,14". Signs, decimals, inner spaces, other separators and empty elements give no value.
TEST(ListaItensImpressao, OnlyDecimalNumbersSeparatedByCommasUpToTheInListLimit) {
  EXPECT_EQ(ListaItensValidada("12"), "12");
  EXPECT_EQ(ListaItensValidada("12, 13 ,14"), "12,13,14");
  for (const char* ruim : {"", "12,", ",12", "12,x", "-1", "+1", "1.5", "1 2", "1;2"}) {
    EXPECT_FALSE(ListaItensValidada(ruim).has_value()) << ruim;
  }
  QStringList numeros;
  // A list with exactly kMaximoValoresIn numbers is accepted. Adding one more element makes it
  // refused, so the limit counts elements and not the value of any number.
  for (int i = 1; i <= kMaximoValoresIn; ++i) numeros << QString::number(i);
  EXPECT_TRUE(ListaItensValidada(numeros.join(',')).has_value());
  numeros << "1501";
  EXPECT_FALSE(ListaItensValidada(numeros.join(',')).has_value());
}

// A failing queue step (EnviarTRP) is reported as EP007 and stops the request before any
// department prints. A failing department print is reported as EP008.
TEST_F(ImprLanctoTeste, ExceptionsOfTheLaterStepsAreEP007AndEP008) {
  falhaTrp = true;
  EXPECT_FALSE(Imprimir("2", "30", "1,2"));
  EXPECT_EQ(chamadas, QStringList{"EnviarTRP 2 1"});  // no distribution after a failed queue
  EXPECT_EQ(janela.Memo(), QStringList{"Problema na impressão da produção. [EP007]  Erro: fila recusada."});
  EXPECT_EQ(janela.Aux().last(), "EP007 EnviarTRP - Erro: fila recusada");
  EXPECT_TRUE(MainLog().contains("EP007 EnviarTRP - Erro: fila recusada\r\n"));
  EXPECT_EQ(md->cdsImpressao.RecordCount(), 2);  // the loaded rows stay

  // The call list is cleared and a new recorder is made, so the second request is judged only by
  // its own calls and lines.
  falhaTrp = false;
  falhaDepto = true;
  chamadas.clear();
  JanelaGravada propria;
  EXPECT_FALSE(Imprimir("2", "30", "1,2"));
  EXPECT_EQ(chamadas, (QStringList{"EnviarTRP 2 1", "ImprimirDepto  N"}));
  EXPECT_EQ(propria.Memo(), QStringList{"Problema na impressão da produção. [EP008]  Erro: depto recusado."});
  EXPECT_EQ(propria.Aux(), (QStringList{"ImprLancto", "sTipo = 2"}));  // EP008 has no trace line
  EXPECT_TRUE(MainLog().contains("EP008 ImprimirDepto - Erro: depto recusado\r\n"));
}

// The test takes every pool slot first, so the loading finds no free transaction and ends as EP009
// before any later step. The slots are given back right after the call.
TEST_F(ImprLanctoTeste, FullPoolEndsTheLoadingAsEP009) {
  std::vector<int> tomados;
  for (int i = 0; i < kTamanhoPool; ++i) tomados.push_back(md->CriarTransacao());
  EXPECT_FALSE(Imprimir("2", "30", "1,2"));
  for (int slot : tomados) md->LiberarTransacao(slot);
  EXPECT_EQ(janela.Memo(), QStringList{"Problema na impressão da produção. [EP009]  Erro: Nenhuma transação livre no "
                                       "pool de transações.."});
  EXPECT_TRUE(chamadas.isEmpty());
}

}  // namespace
