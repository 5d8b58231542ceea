/*
 * Tests how TMD loads and refreshes the store configuration. CarregarConfiguracoes builds
 * cdsConfiguracoes with one typed field for each active CONFIGGERAL key of iLOJ_CODIGO. It then
 * fills the setting fields, store data, currencies and terminal number. The terminal comes from
 * CFG_PDVCONFPDA, or from NumPDV in PDVQuorin.INI under the test folder. AtualizarConfigGeral
 * refreshes on the main thread, taking the data-module lock itself. It logs keys that fail and
 * releases the lock while a box waits. The legacy layout, one wide row per store, is covered too.
 * The fixture loads the demo data plus each subclass's Extra script and writes NumPDV=3.
 */
#include <QDate>
#include <QElapsedTimer>
#include <QTime>

#include <atomic>
#include <thread>

#include "data/funcoes/casas_decimais.h"
#include "data/banco/erros_banco.h"
#include "data/excecao.h"
#include "support/arquivos_teste.h"
#include "support/dialogos_gravados.h"
#include "support/janela_gravada.h"
#include "support/md_teste.h"
#include "support/limite_teste.h"

namespace {

// After .arg(loja) fills %1, each two-argument arg fills the next two lowest markers: key and
// type, then value and active flag. Values are pasted between quotes exactly as given.
QString Linha(int loja, const QString& chave, const QString& tipo, int tamanho, const QString& valor,
              const QString& ativo = "S") {
  return QString("INSERT INTO CONFIGGERAL (LOJ_CODIGO, CFG_HABILITACAO, CFG_TIPO, CFG_TAMANHO, CFG_VALOR, CFG_ATIVO) "
                 "VALUES (%1, '%2', '%3', %4, '%5', '%6');\n")
      .arg(loja)
      .arg(chave, tipo)
      .arg(tamanho)
      .arg(valor, ativo);
}

// The demo store in the key/value layout; each test says what it changes.
class Configuracao : public MDTeste {
 protected:
  QStringList ScriptsExtras() const override { return {banco_teste::DadosDemo(), Extra()}; }
  // The default adds no rows and only commits.
  virtual QString Extra() const { return "COMMIT;"; }

  void SetUp() override {
    MDTeste::SetUp();
    md->iLOJ_CODIGO = 1;
    md->TerminarAplicacao = [this] { ++terminacoes; };
    DefinirNumPdv("3");
  }

  void DefinirNumPdv(const QByteArray& valor) {
    // The folder mirrors the C:\QuorinWin path the message cites, under the test folder's root.
    GravarArquivo(pasta.Raiz() + "/c/QuorinWin/PDVQuorin/PDVQuorin.INI", "[Configuracoes]\r\nNumPDV=" + valor + "\r\n");
  }
  void RemoverIniPdv() { QFile::remove(pasta.Raiz() + "/c/QuorinWin/PDVQuorin/PDVQuorin.INI"); }
  // A refresh as the main thread asks for it: without the data module's lock, which it takes itself.
  void Atualizar() {
    ForaDaTrava fora;
    md->AtualizarConfigGeral();
  }
  void Mudar(const QString& chave, const QString& valor) {
    // The change goes through the other connection, so md sees it only at its next read.
    ExecutarNoOutro(QString("UPDATE CONFIGGERAL SET CFG_VALOR = '%1' WHERE CFG_HABILITACAO = '%2'").arg(valor, chave));
  }

  PastaDeTeste pasta;
  DialogosGravados dialogos;
  JanelaGravada janela;
  int terminacoes = 0;
};

const QString kSemIniPdv =
    "Arquivo: C:\\QuorinWin\\PDVQuorin\\PDVQuorin.INI não encontrado.\r\rCarregue o sistema Quorin para configurá-lo.";

// The count covers only the current store: store 2 starts at 0 and grows by one with each inserted
// row.
TEST_F(Configuracao, LayoutTestCountsTheRowsOfTheStore) {
  EXPECT_GT(md->QtdeRegConfigGeral(), 1);
  md->iLOJ_CODIGO = 2;
  EXPECT_EQ(md->QtdeRegConfigGeral(), 0);
  ExecutarNoOutro(Linha(2, "CFG_PDVCONFPDA", "INTEGER", 4, "0"));
  EXPECT_EQ(md->QtdeRegConfigGeral(), 1);
  ExecutarNoOutro(Linha(2, "CFG_QTDECASASDEC", "INTEGER", 4, "0"));
  EXPECT_EQ(md->QtdeRegConfigGeral(), 2);
}

// A store code whose store has no rows in the key/value table: the load says which store has no
// configuration, not what reading the missing wide row raised.
TEST_F(Configuracao, StoreWithoutConfigurationIsNamed) {
  md->iLOJ_CODIGO = 2;
  try {
    md->CarregarConfiguracoes();
    ADD_FAILURE() << "the load went through";
  } catch (const Excecao& erro) {
    EXPECT_EQ(erro.Mensagem(), "A configuração da loja 2 (LojaPadrao) não foi encontrada no banco de dados: a tabela "
                               "CONFIGGERAL não tem as configurações dessa loja.");
  }
  EXPECT_TRUE(dialogos.Mostrados().empty());
}

TEST_F(Configuracao, LoadFillsTheFieldsStoreAndCurrenciesFromTheCache) {
  md->iCAI_ABERTURA = 7;
  md->sFUN_NOME = "ANA";
  md->CarregarConfiguracoes();
  // A full load clears what a request had loaded, such as the opening code and the employee name.
  EXPECT_EQ(md->iCAI_ABERTURA, 0);
  EXPECT_EQ(md->sFUN_NOME, "");
  EXPECT_TRUE(dialogos.Mostrados().empty());
  EXPECT_TRUE(md->cdsConfiguracoes.Active());
  EXPECT_EQ(md->iPDV_CODIGO, 3);
  EXPECT_EQ(md->iCFG_QTDECASASDEC, 3);
  EXPECT_EQ(QuantidadeCasasDecimais(), 3);
  EXPECT_EQ(md->sCFG_M1CABECCUP, "SEJA BEM-VINDO!");
  EXPECT_EQ(md->sCFG_M1RODCUP, "OBRIGADO PELA PREFERÊNCIA");
  EXPECT_TRUE(md->bCFG_MESAREA);
  EXPECT_FALSE(md->bCFG_MESPOSICAOCLI);
  EXPECT_TRUE(md->bCFG_COMBIMPLINHADPI);
  EXPECT_EQ(md->sCFG_RODAPEPRODUCAO, "N");
  EXPECT_FALSE(md->gb_TrabalhaComTotem);
  EXPECT_EQ(md->sLOJ_RAZAOSOCIAL, "RESTAURANTE SABOR DA CASA LTDA");
  EXPECT_EQ(md->sLOJ_ENDERECO, "RUA DAS PALMEIRAS, 120 - CENTRO");
  EXPECT_EQ(md->sMOE_SIMBOLO, "R$");
  const QList<QPair<QString, QString>> moedas{{"1", "R$"}, {"2", "US$"}};
  EXPECT_EQ(md->aMOE_EXIBIRTOTALCupom, moedas);
  // The lookup matches field names in either case.
  EXPECT_EQ(md->cdsConfiguracoes.FieldByName("cfg_imprmestporta").AsString(), "C:\\QuorinWin\\Impressoras\\mestra.txt");
  EXPECT_EQ(md->cdsConfiguracoes.FieldByName("CFG_TVSCARTAO").AsInteger(), 4);
  try {
    md->cdsConfiguracoes.FieldByName("CFG_NAOEXISTE");
    ADD_FAILURE() << "a missing key must raise";
  } catch (const ErroDataset& erro) {
    // A missing key raises ErroDataset.
    EXPECT_STREQ(erro.what(), "Field 'CFG_NAOEXISTE' not found");
  }
}

TEST_F(Configuracao, YesNoSettingsCompareTheUpperCaseValueWithS) {
  // Wide enough to hold a word (a text field keeps at most its width).
  ExecutarNoOutro("UPDATE CONFIGGERAL SET CFG_TAMANHO = 3 WHERE CFG_HABILITACAO IN ('CFG_MESAREA', 'CFG_RODAPEPRODUCAO')");
  // "s" and "S" give true; "Sim" and "" do not. The text setting keeps the value upper-cased.
  for (const auto& [valor, esperado] : {std::pair{"s", true}, {"S", true}, {"Sim", false}, {"N", false}, {"", false}}) {
    Mudar("CFG_MESAREA", valor);
    Mudar("CFG_RODAPEPRODUCAO", valor);
    md->CarregarConfiguracoes();
    EXPECT_EQ(md->bCFG_MESAREA, esperado) << valor;
    EXPECT_EQ(md->sCFG_RODAPEPRODUCAO, QString(valor).toUpper()) << valor;
  }
}

TEST_F(Configuracao, DefaultCurrencyBelowZeroLeavesTheSymbol) {
  md->sMOE_SIMBOLO = "XX";
  // A negative default currency leaves the symbol unchanged, while 2 picks "US$".
  Mudar("CFG_MOEDAPADRAO", "-1");
  md->CarregarConfiguracoes();
  EXPECT_EQ(md->sMOE_SIMBOLO, "XX");
  Mudar("CFG_MOEDAPADRAO", "2");
  md->CarregarConfiguracoes();
  EXPECT_EQ(md->sMOE_SIMBOLO, "US$");
}

class CacheTipos : public Configuracao {
 protected:
  QString Extra() const override {
    // Names, types and values carry padding. The 50-character text goes into a field 40 wide. The
    // float is written with a decimal comma and dates are day/month/year.
    return Linha(1, "CFG_T_TEXTO", " VARCHAR ", 40, QString(50, 'x')) + Linha(1, " CFG_T_INATIVO ", "CHAR", 1, "S", "N") +
           Linha(1, "CFG_T_INT", "INTEGER", 4, " 42 ") + Linha(1, "CFG_T_SMALL", "SMALLINT", 2, "7") +
           Linha(1, "CFG_T_FLOAT", "FLOAT", 8, "2,5") + Linha(1, "CFG_T_DATA", "DATE", 8, "05/03/2024") +
           Linha(1, "CFG_T_HORA", "TIME", 8, "13:45:10") +
           Linha(1, "CFG_T_DATAHORA", "DATETIME", 8, "05/03/2024 13:45:10") +
           Linha(1, "CFG_T_BLOB", "BLOB", 10, "conteudo longo do blob") +
           Linha(1, "CFG_T_OUTRO", "NUMERIC", 3, "abcdef") + Linha(1, "CFG_T_VAZIO", "INTEGER", 4, "");
  }
};

TEST_F(CacheTipos, OneTypedFieldPerActiveRow) {
  // CarregarConfig only builds the cache and fills no setting fields.
  md->CarregarConfig();
  EXPECT_TRUE(dialogos.Mostrados().empty());
  const auto& c = md->cdsConfiguracoes;
  EXPECT_EQ(c.FieldByName("CFG_T_TEXTO").AsString(), QString(40, 'x'));
  EXPECT_FALSE(c.TemCampo("CFG_T_INATIVO"));
  // Integer types are read as decimals, and " 42 " is read with its spaces dropped.
  EXPECT_EQ(c.FieldByName("CFG_T_INT").Dado(), Valor(Decimal{42, 0}));
  EXPECT_EQ(c.FieldByName("CFG_T_SMALL").Dado(), Valor(Decimal{7, 0}));
  EXPECT_EQ(c.FieldByName("CFG_T_FLOAT").Dado(), Valor(2.5));
  EXPECT_EQ(c.FieldByName("CFG_T_DATA").Dado(), Valor(QDate(2024, 3, 5)));
  EXPECT_EQ(c.FieldByName("CFG_T_HORA").Dado(), Valor(QTime(13, 45, 10)));
  EXPECT_EQ(c.FieldByName("CFG_T_DATAHORA").Dado(), Valor(QDateTime(QDate(2024, 3, 5), QTime(13, 45, 10))));
  EXPECT_EQ(c.FieldByName("CFG_T_BLOB").AsString(), "conteudo longo do blob");
  EXPECT_EQ(c.FieldByName("CFG_T_OUTRO").AsString(), "abc");  // an unknown type is text of its width
  // An empty integer value becomes a null field.
  EXPECT_TRUE(c.FieldByName("CFG_T_VAZIO").IsNull());
}

// The same key active in two stores cannot be two fields: the build fails with a box and the load,
// which then finds no terminal key, ends with the cache's error.
class CacheDuplicada : public Configuracao {
 protected:
  // The same key is active for store 1 and store 2, so the cache would need two fields of one
  // name.
  QString Extra() const override { return Linha(2, "CFG_PDVCONFPDA", "INTEGER", 4, "9"); }
};

TEST_F(CacheDuplicada, BuildFailureShowsTheBoxAndEndsTheLoad) {
  EXPECT_THROW(md->CarregarConfiguracoes(), ErroDataset);
  const auto caixas = dialogos.Mostrados();
  ASSERT_EQ(caixas.size(), 1u);
  EXPECT_EQ(caixas[0].Tipo, TipoDialogo::Informacao);
  EXPECT_EQ(caixas[0].Texto, "Erro ao carrgar as configurações.\rDuplicate field name 'CFG_PDVCONFPDA'");
  // The failed build leaves the cache closed, and the load then throws.
  EXPECT_FALSE(md->cdsConfiguracoes.Active());
}

struct CasoTerminal {
  const char* pdvconfpda;
  const char* numPdv;  // null: no terminal INI file
  // A negative value means the load must stop the program.
  int esperado;
};

void PrintTo(const CasoTerminal& caso, std::ostream* os) {
  *os << "CFG_PDVCONFPDA " << caso.pdvconfpda << ", NumPDV " << (caso.numPdv ? caso.numPdv : "(no file)");
}

class RegraTerminal : public Configuracao, public ::testing::WithParamInterface<CasoTerminal> {};

// Each case runs once as a load and once as a refresh. Before the refresh, a load with NumPDV 3
// and mirror 0 opens the cache. iPDV_CODIGO starts at 99 so an untouched value shows.
TEST_P(RegraTerminal, LoadAndRefreshGiveTheSameTerminal) {
  const CasoTerminal caso = GetParam();
  for (bool atualizacao : {false, true}) {
    SCOPED_TRACE(atualizacao ? "refresh" : "load");
    if (atualizacao) {
      DefinirNumPdv("3");
      Mudar("CFG_PDVCONFPDA", "0");
      md->CarregarConfiguracoes();
    }
    Mudar("CFG_PDVCONFPDA", caso.pdvconfpda);
    if (caso.numPdv) {
      DefinirNumPdv(caso.numPdv);
    } else {
      RemoverIniPdv();
    }
    md->iPDV_CODIGO = 99;
    const int antes = terminacoes;
    const size_t caixasAntes = dialogos.Mostrados().size();
    if (atualizacao) Atualizar();
    else md->CarregarConfiguracoes();
    const auto caixas = dialogos.Mostrados();
    if (caso.esperado < 0) {
      EXPECT_EQ(terminacoes, antes + 1);
      ASSERT_EQ(caixas.size(), caixasAntes + 1);
      EXPECT_EQ(caixas.back().Tipo, TipoDialogo::Aviso);
      EXPECT_EQ(caixas.back().Texto, kSemIniPdv);
      EXPECT_EQ(md->iPDV_CODIGO, 99);
    } else {
      EXPECT_EQ(terminacoes, antes);
      EXPECT_EQ(caixas.size(), caixasAntes);
      EXPECT_EQ(md->iPDV_CODIGO, caso.esperado);
      if (atualizacao) {
        // Only the refresh passes the terminal number on to the window.
        EXPECT_EQ(janela.Pdv(), caso.esperado);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Casos, RegraTerminal,
                         ::testing::Values(CasoTerminal{"0", "3", 3}, CasoTerminal{"7", "3", 7},
                                           CasoTerminal{"7", nullptr, 7}, CasoTerminal{"0", "A1", 0},
                                           CasoTerminal{"0", nullptr, -1}),
                         [](const ::testing::TestParamInfo<CasoTerminal>& info) {
                           return std::string("mirror") + info.param.pdvconfpda + "_numpdv" +
                                  (info.param.numPdv ? info.param.numPdv : "none");
                         });

TEST_F(Configuracao, RefreshLogsFailingRowsAndUpdatesTheOthers) {
  md->CarregarConfiguracoes();
  // "abc" cannot become an integer, so the refresh logs it and keeps 3.
  Mudar("CFG_QTDECASASDEC", "abc");
  Mudar("CFG_M1CABECCUP", "  NOVO CABEÇALHO  ");
  Mudar("CFG_MESAREA", "N");
  Mudar("CFG_TRABALHATOTEMOLVO", "S");
  // The key is new since the load, so it has no field in the cache and is logged as not found.
  ExecutarNoOutro(Linha(1, "CFG_NOVA", "CHAR", 1, "S"));
  ExecutarNoOutro("UPDATE CONFIGGERAL SET CFG_ATIVO = 'N', CFG_VALOR = 'MUDOU' WHERE CFG_HABILITACAO = 'CFG_M2RODCUP'");
  ExecutarNoOutro("UPDATE CADLOJA SET LOJ_RAZAOSOCIAL = 'OUTRO NOME'");
  md->iCAI_ABERTURA = 5;
  md->sFUN_NOME = "ANA";

  Atualizar();

  EXPECT_TRUE(dialogos.Mostrados().empty());
  EXPECT_EQ(md->iCFG_QTDECASASDEC, 3);
  // Text values are trimmed.
  EXPECT_EQ(md->sCFG_M1CABECCUP, "NOVO CABEÇALHO");
  EXPECT_FALSE(md->bCFG_MESAREA);
  EXPECT_FALSE(md->gb_TrabalhaComTotem);  // read at start only
  EXPECT_EQ(md->sCFG_M2RODCUP, "VOLTE SEMPRE!");  // a deactivated key keeps its value
  EXPECT_EQ(md->sLOJ_RAZAOSOCIAL, "OUTRO NOME");
  EXPECT_EQ(md->iCAI_ABERTURA, 5) << "what a request loaded is kept";
  EXPECT_EQ(md->sFUN_NOME, "ANA");
  EXPECT_EQ(janela.Pdv(), 3);
  const QString log = MainLog();
  // Each log line is "AtualizacaoConfigGeral" with the key appended, then the value and the error,
  // separated by " | ".
  EXPECT_TRUE(log.contains("AtualizacaoConfigGeralCFG_QTDECASASDEC | abc | 'abc' is not a valid integer value")) << log.toStdString();
  EXPECT_TRUE(log.contains("AtualizacaoConfigGeralCFG_NOVA | S | Field 'CFG_NOVA' not found")) << log.toStdString();
  // The refresh let the data-module lock go.
  ForaDaTrava fora;
  // try_lock succeeds only if the refresh released the lock.
  EXPECT_TRUE(md->Trava().try_lock());
  md->Trava().unlock();
}

// A refresh box waits for its user; meanwhile the request threads must get the data-module lock.
TEST_F(Configuracao, RefreshBoxesLetTheOtherThreadsTakeTheLock) {
  struct Caso {
    const char* nome;
    // Without a load, the refresh meets a closed cache and shows an error box.
    bool carregar;  // without the load the cache is closed and the refresh fails
    TipoDialogo tipo;
    QString texto;
    int terminacoes;
  };
  // In this order: the cache stays closed until the second case loads it.
  const Caso casos[] = {
      {"error box", false, TipoDialogo::Erro, "Cannot perform this operation on a closed dataset", 0},
      {"missing terminal INI file", true, TipoDialogo::Aviso, kSemIniPdv, 1},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    terminacoes = 0;
    if (caso.carregar) {
      md->CarregarConfiguracoes();
      Mudar("CFG_PDVCONFPDA", "0");
      RemoverIniPdv();
    }
    const size_t antes = dialogos.Mostrados().size();
    ForaDaTrava fora;  // the two threads below take the lock
    // Boxes stay open until Soltar, so the refresh thread waits inside its box.
    dialogos.Segurar();
    std::thread atualizacao([&] { md->AtualizarConfigGeral(); });
    const bool caixa = dialogos.AguardarMostrados(antes + 1);

    std::atomic<bool> travou = false;
    // This thread can take the lock only if the refresh released it while its box waits.
    std::thread outra([&] {
      TravaLiberadaNasEsperas trava(md->Trava());
      travou = true;
    });
    QElapsedTimer relogio;
    relogio.start();
    while (!travou && relogio.elapsed() < kLimiteTravamentoMs) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const bool travouComCaixa = travou;
    // The box is released before the joins, or the refresh thread would never finish.
    dialogos.Soltar();
    outra.join();
    atualizacao.join();

    ASSERT_TRUE(caixa);
    EXPECT_TRUE(travouComCaixa) << "the lock was held while the box waited";
    const auto caixas = dialogos.Mostrados();
    ASSERT_EQ(caixas.size(), antes + 1);
    EXPECT_EQ(caixas.back().Tipo, caso.tipo);
    EXPECT_EQ(caixas.back().Texto, caso.texto);
    EXPECT_EQ(terminacoes, caso.terminacoes);
  }
}

class ConfiguracaoLegada : public Configuracao {
 protected:
  QString Extra() const override {
    // The legacy script switches CONFIGGERAL to one wide row per store. This row has mirror 0, two
    // decimal places and default currency 2.
    return banco_teste::ConfiguracaoLegada() +
           "INSERT INTO CONFIGGERAL (LOJ_CODIGO, CFG_PDVCONFPDA, CFG_QTDECASASDEC, CFG_M1CABECCUP, CFG_MESAREA, "
           "CFG_RODAPEPRODUCAO, CFG_TRABALHATOTEMOLVO, CFG_MOEDAPADRAO) VALUES (1, 0, 2, 'LEGADO', 's', 's', 'S', 2);\n";
  }
};

TEST_F(ConfiguracaoLegada, LoadReadsTheWideRowAndRefreshChangesNothing) {
  EXPECT_EQ(md->QtdeRegConfigGeral(), 1);
  md->CarregarConfiguracoes();
  EXPECT_TRUE(dialogos.Mostrados().empty());
  // The wide row is read directly, and the key/value cache stays closed.
  EXPECT_FALSE(md->cdsConfiguracoes.Active());
  EXPECT_EQ(md->iPDV_CODIGO, 3);
  EXPECT_EQ(md->iCFG_QTDECASASDEC, 2);
  EXPECT_EQ(md->sCFG_M1CABECCUP, "LEGADO");
  EXPECT_TRUE(md->bCFG_MESAREA);
  EXPECT_EQ(md->sCFG_RODAPEPRODUCAO, "S");
  EXPECT_TRUE(md->gb_TrabalhaComTotem);
  EXPECT_EQ(md->sMOE_SIMBOLO, "US$");  // the wide row's default currency
  EXPECT_EQ(md->aMOE_EXIBIRTOTALCupom.size(), 2);

  ExecutarNoOutro("UPDATE CONFIGGERAL SET CFG_PDVCONFPDA = 7, CFG_M1CABECCUP = 'MUDOU'");
  Atualizar();
  const auto caixas = dialogos.Mostrados();
  ASSERT_EQ(caixas.size(), 1u);
  EXPECT_EQ(caixas[0].Tipo, TipoDialogo::Erro);
  // With the cache closed, the refresh fails with an error box and changes nothing, including the
  // window's terminal.
  EXPECT_EQ(caixas[0].Texto, "Cannot perform this operation on a closed dataset");
  EXPECT_EQ(md->iPDV_CODIGO, 3);
  EXPECT_EQ(md->sCFG_M1CABECCUP, "LEGADO");
  EXPECT_EQ(janela.Pdv(), -1);

  // The mirror of the wide row applies at the next load.
  md->CarregarConfiguracoes();
  // The next load applies the mirror 7.
  EXPECT_EQ(md->iPDV_CODIGO, 7);
}

// Store 2 has no wide row: the settings come out zero or empty, while the terminal still comes
// from the INI file and the symbol is kept.
TEST_F(ConfiguracaoLegada, StoreWithoutRowReadsNothing) {
  md->iLOJ_CODIGO = 2;
  md->sMOE_SIMBOLO = "XX";
  md->CarregarConfiguracoes();
  EXPECT_EQ(md->iPDV_CODIGO, 3);
  EXPECT_EQ(md->iCFG_QTDECASASDEC, 0);
  EXPECT_EQ(md->sCFG_M1CABECCUP, "");
  EXPECT_FALSE(md->bCFG_MESAREA);
  EXPECT_EQ(md->sLOJ_RAZAOSOCIAL, "");
  EXPECT_EQ(md->sMOE_SIMBOLO, "XX");
}

TEST_F(ConfiguracaoLegada, CopyIntoTheKeyValueTableIsCommitted) {
  ExecutarNoOutro("UPDATE CONFIGGERAL SET CFG_M1RODCUP = ' D''AVILA '");
  ExecutarNoOutro("INSERT INTO CONFIG (CFG_HABILITACAO, CFG_VALOR) VALUES ('CFG_M1RODCUP ', 'velho')");
  ExecutarNoOutro("INSERT INTO CONFIG (CFG_HABILITACAO, CFG_VALOR) VALUES ('CFG_QTDECASASDEC', 'velho')");
  ExecutarNoOutro("INSERT INTO CONFIG (CFG_HABILITACAO, CFG_VALOR) VALUES ('CFG_SEM_COLUNA', 'velho')");
  // CarregarNewConfigs copies each wide-row column over the same CONFIG key. The value is trimmed,
  // so " D'AVILA " becomes "D'AVILA", and the integer 2 becomes "2".
  EXPECT_TRUE(md->CarregarNewConfigs());
  EXPECT_EQ(ContarNoOutro("SELECT COUNT(*) FROM CONFIG WHERE CFG_HABILITACAO = 'CFG_M1RODCUP' AND CFG_VALOR = 'D''AVILA'"), 1);
  EXPECT_EQ(ContarNoOutro("SELECT COUNT(*) FROM CONFIG WHERE CFG_HABILITACAO = 'CFG_QTDECASASDEC' AND CFG_VALOR = '2'"), 1);
  // A CONFIG key with no matching column is set to an empty value.
  EXPECT_EQ(ContarNoOutro("SELECT COUNT(*) FROM CONFIG WHERE CFG_HABILITACAO = 'CFG_SEM_COLUNA' AND CFG_VALOR = ''"), 1);
}

}  // namespace
