/*
 * Tests ImprimirCabecalhoProducao, which writes a production ticket header to a printer port and
 * advances the caller's line counter. The header holds the title, optional information and
 * customer lines, the bold order identification, the date, the waiter, the column heading, dashes
 * and an optional take-away banner. Each test puts one order row in md->cdsImpressao, prints into
 * a temporary file and reads the lines back with the date replaced by "<DT>". The legacy fixture
 * repeats the identification checks on the older configuration.
 */
#include "printing/tickets/cabecalho_producao.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <utility>
#include <vector>

#include "data/tabelas/tabelas_impressao.h"
#include "platform/regional.h"
#include "platform/win1252.h"
#include "support/arquivos_teste.h"
#include "support/configuracao_teste.h"
#include "support/md_global_teste.h"

namespace {

using Campos = std::vector<std::pair<QString, Valor>>;

// Waiter 3 of store 1; sale-type site 21 has the production description BALCÃO.
const char kDados[] = R"(
insert into CADFUNCIONARIO (LOJ_CODIGO, FUN_CODIGO, FUN_NOME) values (1, 3, 'JOSE');
insert into CADFUNCIONARIO (LOJ_CODIGO, FUN_CODIGO, FUN_NOME) values (1, 4, 'MARIA APARECIDA DOS SANTOS');
insert into CADFUNCIONARIO (LOJ_CODIGO, FUN_CODIGO, FUN_NOME) values (2, 5, 'OUTRA LOJA');
insert into CADTIPOVENDA (LOJ_CODIGO, TPV_CODIGO, TPV_DESCRICAOPRODUCAO) values (1, 21, 'BALCÃO');
)";
const char kChaveValor[] = R"(
insert into CONFIGGERAL (LOJ_CODIGO, CFG_HABILITACAO, CFG_TIPO, CFG_TAMANHO, CFG_VALOR) values (1, 'CFG_A', 'CHAR', 1, 'S');
insert into CONFIGGERAL (LOJ_CODIGO, CFG_HABILITACAO, CFG_TIPO, CFG_TAMANHO, CFG_VALOR) values (1, 'CFG_B', 'CHAR', 1, 'S');
)";

// This is the ASCII escape character, so the printer codes read ESC W1, ESC E and ESC F.
const QString kEsc = QString(QChar(27));

class CabecalhoDaProducao : public MDGlobalTeste {
 protected:
  QStringList ScriptsExtras() const override { return {kDados, kChaveValor}; }
  void SetUp() override {
    MDGlobalTeste::SetUp();
    md->iLOJ_CODIGO = 1;
    md->iPDV_CODIGO = 2;
    Configurar({});
    // The print table needs the CamposImpressao fields before Pedido can append to it.
    md->cdsImpressao.CreateDataSet(CamposImpressao());
    imp.AExpandido = kEsc + "W1";
    imp.ANegrito = kEsc + "E";
    imp.DNegrito = kEsc + "F";
    // With "N" the lines carry no prefix; the expected lists show AExpandido only on the entry
    // line.
    imp.ExpandLinha = "N";
  }

  // Each call starts again from the five defaults, so a change made by an earlier call is undone
  // unless it is repeated, and a key not among the five is ignored.
  void Configurar(const std::vector<std::pair<QString, QString>>& mudancas) {
    std::vector<std::pair<QString, QString>> chaves{{"CFG_MOBITRABFINAPAPAFILA", "N"}, {"CFG_MESAREAEXPANDIDA", "N"},
                                                    {"CFG_CARPEGARINF", "N"},          {"CFG_BALVIAGEM", "N"},
                                                    {"CFG_CARINFLEGENDA", "OBS:"}};
    for (const auto& [chave, valor] : mudancas)
      for (auto& par : chaves)
        if (par.first == chave) par.second = valor;
    configuracao_teste::Definir(*md, chaves);
  }

  // The order's row of the request item table (a counter sale of site 21 unless changed).
  void Pedido(const Campos& campos) {
    // Appends without clearing, so tests with several cases empty the table first. The given
    // fields are set after the defaults and can override Tipo or the site.
    TTabelaMemoria& t = md->cdsImpressao;
    t.Append();
    t.SetAsInteger("Tipo", 1);
    t.SetAsInteger("LOJ_CODIGO", 1);
    t.SetAsInteger("VIT_TIPOVENDASITE", 21);
    for (const auto& [nome, valor] : campos) t.SetValor(nome, valor);
    t.Post();
  }

  // Runs the header on a file port and gives back its lines: the first is what went on the current
  // line, the date line (checked against the clock around the call) reads "<DT>".
  QStringList Imprimir(const QString& titulo, int garcom, bool secaoGarcom, int controle, bool venda, bool totem,
                       QString& linhaFinal) {
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath("porta.txt");
    ArquivoPorta f;
    f.Abrir(caminho);
    int linha = 0;
    // The date is read before and after the call, so a minute turning over during printing still
    // matches one of them.
    const QString antes = Data();
    ImprimirCabecalhoProducao(titulo, f, linha, imp, linhaFinal, garcom, secaoGarcom, controle, venda, totem,
                              LerAjustesCabecalhoProducao());
    const QString depois = Data();
    f.Fechar();
    QStringList linhas = DeAnsi(LerArquivo(caminho)).split("\r\n");
    // No break follows the last line, so there is one more piece than breaks: 11 pieces and linha
    // 10 in the first test.
    EXPECT_EQ(linha, linhas.size() - 1) << "the current line follows the lines written";
    for (QString& l : linhas)
      if (l == Prefixo() + antes || l == Prefixo() + depois) l = Prefixo() + "<DT>";
    return linhas;
  }
  QStringList Imprimir(const QString& titulo, int garcom, int controle, bool venda, bool totem = false) {
    QString linhaFinal = "antiga";
    return Imprimir(titulo, garcom, false, controle, venda, totem, linhaFinal);
  }

  static QString Data() {
    const QDateTime agora = QDateTime::currentDateTime();
    return "DT: " + FormatarDataHora("dd/mm/yyyy", agora) + " HR: " + FormatarDataHora("hh:nn", agora);
  }
  // L adds the expanded prefix only when ExpandLinha is "S", N also wraps the text in the bold
  // codes, and Tracos is the 24-column rule whose width the title and cut lines fit.
  QString Prefixo() const { return imp.ExpandLinha == "S" ? imp.AExpandido : QString(); }
  QString L(const QString& texto) const { return Prefixo() + texto; }
  QString N(const QString& texto) const { return Prefixo() + imp.ANegrito + texto + imp.DNegrito; }
  QString Tracos() const { return L(QString(24, '-')); }

  tImpressora imp;
};

TEST_F(CabecalhoDaProducao, CounterSaleWithCustomerAndTakeAway) {
  // Lowercase "s" still turns on the take-away banner, as the logged setting shows.
  Configurar({{"CFG_BALVIAGEM", "s"}});
  Pedido({{"VEN_INFADICIONAL", QString("JANELA")}, {"VEN_NOMECLI", QString("ANA")}, {"VBA_CTRLALEAT", Decimal{57, 0}},
          {"VBA_VIAGEM", QString("V")}});
  // Counter sale at site 21: information and customer print without the kiosk flag, the title is
  // centred in 24 columns (8 spaces before 7 letters), the label reads BALCAO with VBA_CTRLALEAT
  // 57, and waiter 3 resolves to JOSE.
  EXPECT_EQ(Imprimir("COZINHA", 3, 0, true),
            QStringList({imp.AExpandido, L("        COZINHA"), L("JANELA"), L("CLIENTE: ANA"), N("BALCAO: 57"),
                         L("<DT>"), L("GAR: JOSE"), L("QTD PRODUTO"), Tracos(), L("* * *  V I A G E M  * * * "),
                         Tracos()}));
  EXPECT_TRUE(MainLog().contains("CFG_BALVIAGEM = s | Viagem = V"));
}

TEST_F(CabecalhoDaProducao, EveryLineStartsExpandedWhenThePrinterAsks) {
  imp.ExpandLinha = "S";
  Pedido({{"VBA_CTRLALEAT", Decimal{57, 0}}});
  // Written out here, not through the fixture's helpers: ESC W1 in front of every line.
  const QString x = kEsc + "W1";
  // The title " BAR " is trimmed and centred with (24 - 3) / 2 = 10 spaces. Waiter 0 prints no GAR
  // line.
  EXPECT_EQ(Imprimir(" BAR ", 0, 0, true),
            QStringList({x, x + "          BAR", x + kEsc + "EBALCAO: 57" + kEsc + "F", x + "<DT>", x + "QTD PRODUTO",
                         x + QString(24, '-')}));
}

TEST_F(CabecalhoDaProducao, PrintControlNumberGoesInBoldAndTheOrdersControlToTheEnd) {
  struct Caso {
    const char* nome;
    Campos campos;
    bool venda;
    QString linhaFinal;
  };
  // SENHA takes the bold identification slot, and the order's identification moves to linhaFinal.
  // For pre-sales PRV_CTRLALEAT wins over PRV_CONTROLE, and a counter sale carrying PRV_CONTROLE
  // takes the pre-sale label. A plain counter sale gets "BALCAO: " with no number.
  const Caso casos[] = {
      {"counter sale: no pre-sale control", {{"VBA_CTRLALEAT", Decimal{57, 0}}}, true, "BALCAO: "},
      {"pre-sale: its random control", {{"PRV_CONTROLE", Decimal{300, 0}}, {"PRV_CTRLALEAT", Decimal{555, 0}}}, false,
       "PRE-VENDA: 555"},
      {"pre-sale without random control: its control", {{"PRV_CONTROLE", Decimal{300, 0}}}, false, "PRE-VENDA: 300"},
      {"counter sale born as a pre-sale: the pre-sale label", {{"PRV_CONTROLE", Decimal{300, 0}}}, true,
       "PRE-VENDA: 300"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    md->cdsImpressao.EmptyDataSet();
    Pedido(caso.campos);
    QString linhaFinal = "antiga";
    const QStringList linhas = Imprimir("COZINHA", 0, false, 12, caso.venda, false, linhaFinal);
    EXPECT_EQ(linhas.mid(2, 2), QStringList({N("SENHA: 12"), L("<DT>")}));
    EXPECT_EQ(linhaFinal, caso.linhaFinal);
  }
}

TEST_F(CabecalhoDaProducao, PreSaleIdentificationAndTheKiosksInformation) {
  Pedido({{"PRV_CONTROLE", Decimal{300, 0}}, {"PRV_CTRLALEAT", Decimal{555, 0}}, {"VBA_CTRLALEAT", Decimal{57, 0}},
          {"VEN_INFADICIONAL", QString(30, 'i')}, {"VEN_NOMECLI", QString("ANA")}});
  // From the kiosk: information (its first 25 characters) and customer.
  EXPECT_EQ(Imprimir("COZINHA", 0, 0, false, true).mid(1, 4),
            QStringList({L("        COZINHA"), L(QString(25, 'i')), L("CLIENTE: ANA"), N("PRE-VENDA: 555")}));
  // From any other origin: neither.
  EXPECT_EQ(Imprimir("COZINHA", 0, 0, false).mid(1, 3), QStringList({L("        COZINHA"), N("PRE-VENDA: 555"), L("<DT>")}));
  // Working with the queue's paper control: the counter's random control.
  Configurar({{"CFG_MOBITRABFINAPAPAFILA", "S"}});
  // With CFG_MOBITRABFINAPAPAFILA at "S" the pre-sale shows VBA_CTRLALEAT 57 instead of 555.
  // Lowercase "s" does not switch it, unlike CFG_BALVIAGEM.
  EXPECT_EQ(Imprimir("COZINHA", 0, 0, false).at(2), N("PRE-VENDA: 57"));
  Configurar({{"CFG_MOBITRABFINAPAPAFILA", "s"}});
  EXPECT_EQ(Imprimir("COZINHA", 0, 0, false).at(2), N("PRE-VENDA: 555")) << "compared exactly";
}

TEST_F(CabecalhoDaProducao, TableWithItsAreaInBothForms) {
  Pedido({{"Tipo", Decimal{3, 0}}, {"MES_CODIGO", Decimal{15, 0}}, {"MES_AREA", QString("TERRACO")},
          {"VME_CONTROLE", Decimal{880, 0}}, {"VIT_TIPOVENDASITE", Decimal{31, 0}}});
  // Expanded area (lowercase "s" counts) moves the area to its own bold line and leaves the table
  // line plain. Without expansion, the area joins the table code after a hyphen.
  // bCFG_MESPOSICAOCLI changes the heading to "PO QT PRODUTO".
  md->bCFG_MESAREA = true;
  Configurar({{"CFG_MESAREAEXPANDIDA", "s"}});
  EXPECT_EQ(Imprimir("COZINHA", 0, 0, true).mid(2),
            QStringList({L("MESA: 15 CTRL: 880"), N("TERRACO"), L("<DT>"), L("QTD PRODUTO"), Tracos()}));
  Configurar({});
  EXPECT_EQ(Imprimir("COZINHA", 0, 0, true).mid(2, 2), QStringList({N("MESA: 15-TERRACO CTRL: 880"), L("<DT>")}));
  md->bCFG_MESAREA = false;
  md->bCFG_MESPOSICAOCLI = true;
  EXPECT_EQ(Imprimir("COZINHA", 0, 0, true).mid(2), QStringList({N("MESA: 15 CTRL: 880"), L("<DT>"), L("PO QT PRODUTO"), Tracos()}));
}

TEST_F(CabecalhoDaProducao, CardWithItsInformationLine) {
  // The legend plus VEN_INFADICIONAL is cut to 24 columns: 18 for "RETIRAR NO BALCAO:", a space,
  // then "ANA M". VEN_NOMECLI does not print for a card.
  Configurar({{"CFG_CARPEGARINF", "s"}, {"CFG_CARINFLEGENDA", "RETIRAR NO BALCAO:"}});
  Pedido({{"Tipo", Decimal{4, 0}}, {"CAR_CODIGO", Decimal{30, 0}}, {"VCA_CONTROLE", Decimal{990, 0}},
          {"VEN_INFADICIONAL", QString("ANA MARIA")}, {"VEN_NOMECLI", QString("NAO SAI")},
          {"VIT_TIPOVENDASITE", Decimal{41, 0}}});
  EXPECT_EQ(Imprimir("COZINHA", 0, 0, true).mid(1),
            QStringList({L("        COZINHA"), L("RETIRAR NO BALCAO: ANA M"), N("CARTAO: 30 CTRL: 990"), L("<DT>"),
                         L("QTD PRODUTO"), Tracos()}));
}

TEST_F(CabecalhoDaProducao, LongTitleAndLongWaiterName) {
  Pedido({{"VBA_CTRLALEAT", Decimal{57, 0}}});
  // A 30-character title prints as an empty line, and waiter 4's name is cut so that "GAR: " plus
  // the name fills 24 columns.
  const QStringList linhas = Imprimir(QString(30, 'T'), 4, 0, true);
  EXPECT_EQ(linhas.at(1), L(""));
  EXPECT_EQ(linhas.at(4), L("GAR: MARIA APARECIDA DOS"));
  // Waiter 5 belongs to store 2, so no name is found for store 1.
  EXPECT_EQ(Imprimir("COZINHA", 5, 0, true).at(4), L("GAR: ")) << "a waiter of another store";
}

TEST_F(CabecalhoDaProducao, WaiterSectionWithinATableTicket) {
  Configurar({{"CFG_BALVIAGEM", "S"}});
  md->bCFG_MESPOSICAOCLI = true;
  Pedido({{"Tipo", Decimal{3, 0}}, {"MES_CODIGO", Decimal{15, 0}}, {"VBA_VIAGEM", QString("V")}});
  QString linhaFinal = "PRE-VENDA: 555";
  // In the waiter section one empty line replaces the title, identification and date, and the
  // heading follows the waiter. linhaFinal is left as passed.
  EXPECT_EQ(Imprimir("COZINHA", 3, true, 12, true, false, linhaFinal),
            QStringList({imp.AExpandido, L(""), L("GAR: JOSE"), L("PO QT PRODUTO"), Tracos(),
                         L("* * *  V I A G E M  * * * "), Tracos()}));
  EXPECT_EQ(linhaFinal, "PRE-VENDA: 555") << "the ticket's closing line is kept";
}

TEST_F(CabecalhoDaProducao, TakeAwayBannerOnlyForAnUpperCaseV) {
  Configurar({{"CFG_BALVIAGEM", "S"}});
  // A lowercase "v" leaves out the banner, giving six lines that end at the dashes.
  Pedido({{"VBA_VIAGEM", QString("v")}});
  EXPECT_EQ(Imprimir("COZINHA", 0, 0, true).last(), Tracos());
  EXPECT_EQ(Imprimir("COZINHA", 0, 0, true).size(), 6);
}

class CabecalhoProducaoLegado : public CabecalhoDaProducao {
 protected:
  QStringList ScriptsExtras() const override {
    return {kDados, banco_teste::ConfiguracaoLegada(), "insert into CONFIGGERAL (LOJ_CODIGO) values (1);"};
  }
};

TEST_F(CabecalhoProducaoLegado, FixedLabelsOfTheOlderLayout) {
  // In the older layout a counter sale shows PRE-VENDA with VBA_CTRLALEAT, and a table without
  // VME_CONTROLE shows CTRL: 0.
  const std::pair<Campos, QString> casos[] = {
      {{{"VBA_CTRLALEAT", Decimal{57, 0}}}, N("PRE-VENDA: 57")},
      {{{"Tipo", Decimal{3, 0}}, {"MES_CODIGO", Decimal{15, 0}}}, N("MESA: 15 CTRL: 0")},
      {{{"Tipo", Decimal{4, 0}}, {"CAR_CODIGO", Decimal{30, 0}}, {"VCA_CONTROLE", Decimal{990, 0}}},
       N("CARTAO: 30 CTRL: 990")},
  };
  for (const auto& [campos, identificacao] : casos) {
    md->cdsImpressao.EmptyDataSet();
    Pedido(campos);
    EXPECT_EQ(Imprimir("COZINHA", 0, 0, true).at(2), identificacao);
  }
}

}  // namespace
