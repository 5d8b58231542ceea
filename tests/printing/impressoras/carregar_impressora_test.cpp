/*
 * These tests check how printer settings get from the database into a tImpressora.
 * CarregarImpressora finds the printer linked to a report for the current store and terminal.
 * CarregarImpressoraMestre builds the master printer from the configuration cache and the printer
 * it names. SetUp fixes store 1 and terminal 2 and fills the cache that these lookups read.
 * ReceiptFrame runs the header and footer routines on a file port and compares the exact bytes
 * written.
 */
#include "printing/impressoras/carregar_impressora.h"

#include <QTemporaryDir>

#include "printing/impressoras/cabecalho_rodape.h"
#include "support/md_global_teste.h"

namespace {

// Printer 5 has every column filled, and report 8 prints on it. Printer 6 has only a
// start-expanded command with an empty element, and report 14 prints on it; both links are for
// terminal 2. Stored commands are decimal codes separated by commas, each becoming one character.
// The master printer settings name port COM3 and printer 5.
const char kImpressoras[] = R"(
insert into CADIMPRESSORA (LOJ_CODIGO, IMP_CODIGO, IMP_TERMICA, IMP_TIPOCOLUNA, IMP_COLUNACOMPRIMIDA, IMP_AEXPANDIDO,
  IMP_DEXPANDIDO, IMP_EXPANDLINHA, IMP_ANEGRITO, IMP_DNEGRITO, IMP_ACOMPRIMIDO, IMP_DCOMPRIMIDO, IMP_AJUSTBOB,
  IMP_WINDOWS, IMP_VERIFICACAO, IMP_BEEP, IMP_CMDGUILHOTINA)
  values (1, 5, 'S', 2, 64, '27,87,1', '27,87,0', 'S', '27,69', '27,70', '15', '18', 3, 'S', 1, '7', '29,86,0,');
insert into CADIMPRESSORA (LOJ_CODIGO, IMP_CODIGO, IMP_AEXPANDIDO) values (1, 6, '27,,87');
insert into RELIMPRPDV (LOJ_CODIGO, IMP_CODIGO, PDV_CODIGO, IMP_PORTA) values (1, 5, 2, '\\localhost\CAIXA');
insert into RELIMPRPDV (LOJ_CODIGO, IMP_CODIGO, PDV_CODIGO, IMP_PORTA) values (1, 6, 2, 'LPT1');
insert into CADRELATORIO (LOJ_CODIGO, REL_CODIGO, REL_ARQUIVO, REL_PREVIEW) values (1, 8, 'mesa.rtm', 'S');
insert into CADRELATORIO (LOJ_CODIGO, REL_CODIGO, REL_ARQUIVO, REL_PREVIEW) values (1, 14, 'cartao.rtm', 's');
insert into RELIMPRRELA (LOJ_CODIGO, REL_CODIGO, PDV_CODIGO, IMP_CODIGO) values (1, 8, 2, 5);
insert into RELIMPRRELA (LOJ_CODIGO, REL_CODIGO, PDV_CODIGO, IMP_CODIGO) values (1, 14, 2, 6);
insert into CONFIGGERAL (LOJ_CODIGO, CFG_HABILITACAO, CFG_TIPO, CFG_TAMANHO, CFG_VALOR) values (1, 'CFG_IMPRMESTPORTA', 'VARCHAR', 100, 'COM3');
insert into CONFIGGERAL (LOJ_CODIGO, CFG_HABILITACAO, CFG_TIPO, CFG_TAMANHO, CFG_VALOR) values (1, 'CFG_IMPRMESTMODELO', 'INTEGER', 0, '5');
insert into CONFIGGERAL (LOJ_CODIGO, CFG_HABILITACAO, CFG_TIPO, CFG_TAMANHO, CFG_VALOR) values (1, 'CFG_CABIMPRIMIRDADOSLOJA', 'CHAR', 1, 's');
)";

class PrinterLookup : public MDGlobalTeste {
 protected:
  QStringList ScriptsExtras() const override { return {kImpressoras}; }
  void SetUp() override {
    MDGlobalTeste::SetUp();
    md->iLOJ_CODIGO = 1;
    md->iPDV_CODIGO = 2;
    // CarregarConfig fills the cache that CarregarImpressoraMestre and the header and footer
    // routines read.
    md->CarregarConfig();
  }
  // This changes a setting only in the in-memory cache; the table is left as it is.
  void Configurar(const QString& chave, const QString& valor) {
    md->cdsConfiguracoes.AtribuirTexto(chave, valor);
  }
};

// Gaveta is set before the load and survives it, so the load writes only the fields it reads. The
// trailing comma in '29,86,0,' adds no character. Column type 2 gives a width of 48.
TEST_F(PrinterLookup, ReportPrinterOfThisTerminal) {
  tImpressora imp;
  imp.Gaveta = "gaveta";
  CarregarImpressora(kRelatorioMesa, imp);
  EXPECT_EQ(imp.Porta, R"(\\localhost\CAIXA)");
  EXPECT_EQ(imp.Termica, "S");
  EXPECT_EQ(imp.TipoColuna, 2);
  EXPECT_EQ(imp.ColunaComprimida, 64);
  EXPECT_EQ(imp.AExpandido, QString("\x1B" "W\x01"));
  EXPECT_EQ(imp.DExpandido, QString(QChar(27)) + "W" + QChar(0));
  EXPECT_EQ(imp.ExpandLinha, "S");
  EXPECT_EQ(imp.ANegrito, "\x1B" "E");
  EXPECT_EQ(imp.AComprimido, "\x0F");
  EXPECT_EQ(imp.AjusteBobina, 3);
  EXPECT_EQ(imp.Verificacao, 1);
  EXPECT_TRUE(imp.ImpWindows);
  EXPECT_EQ(imp.Beep, "\x07");
  EXPECT_EQ(imp.CMDGuilhotina, QString("\x1D" "V") + QChar(0));
  EXPECT_EQ(imp.ImpArquivo, "mesa.rtm");
  EXPECT_TRUE(imp.ImpPreview);
  EXPECT_TRUE(imp.ImpressoraSelecionada);
  EXPECT_EQ(imp.Gaveta, "gaveta");
  EXPECT_EQ(LarguraImpressora(imp), 48);
}

// The counter report has no printer here, so the old port is cleared rather than kept, and the
// printer is marked not selected. After switching to terminal 3, the table report finds no printer
// either.
TEST_F(PrinterLookup, ReportWithoutPrinterGivesNoPort) {
  tImpressora imp;
  imp.Porta = "antiga";
  CarregarImpressora(kRelatorioBalcao, imp);
  EXPECT_EQ(imp.Porta, "");
  EXPECT_FALSE(imp.ImpressoraSelecionada);
  md->iPDV_CODIGO = 3;  // the table report's printer belongs to terminal 2 only
  CarregarImpressora(kRelatorioMesa, imp);
  EXPECT_FALSE(imp.ImpressoraSelecionada);
}

// Printer 6's '27,,87' does not decode, and the ErroConversao reaches the caller.
TEST_F(PrinterLookup, StoredCommandThatDoesNotDecodeReachesTheCaller) {
  tImpressora imp;
  EXPECT_THROW(CarregarImpressora(kRelatorioCartao, imp), ErroConversao);
}

// The port comes from CFG_IMPRMESTPORTA and the commands come from printer 5. ImpArquivo is kept,
// and a printer that is found logs nothing.
TEST_F(PrinterLookup, MasterPrinterTakesTheConfiguredPort) {
  tImpressora imp;
  imp.ImpArquivo = "mantido";
  EXPECT_TRUE(CarregarImpressoraMestre(imp));
  EXPECT_EQ(imp.Porta, "COM3");
  EXPECT_EQ(imp.ANegrito, "\x1B" "E");
  EXPECT_EQ(imp.ImpArquivo, "mantido");
  EXPECT_FALSE(imp.ImpressoraSelecionada);
  EXPECT_EQ(MainLog(), "");

  // An empty configured port still returns true, but it writes a log line.
  Configurar("CFG_IMPRMESTPORTA", "");
  tImpressora semPorta;
  EXPECT_TRUE(CarregarImpressoraMestre(semPorta));
  EXPECT_TRUE(MainLog().endsWith(" Sem porta definida.\r\n"));
}

// Terminal 9 has no port row for the master printer, so the call returns false and leaves every
// field as given.
TEST_F(PrinterLookup, MasterPrinterMissingForThisTerminalLeavesTheRecord) {
  md->iPDV_CODIGO = 9;
  tImpressora imp;
  imp.Porta = "LPT2";
  imp.Termica = "N";
  EXPECT_FALSE(CarregarImpressoraMestre(imp));
  EXPECT_EQ(imp.Porta, "LPT2");
  EXPECT_EQ(imp.Termica, "N");
  EXPECT_EQ(MainLog(), "");
}

// Once the cache is closed, reading the setting throws ErroDataset out of the lookup.
TEST_F(PrinterLookup, MissingSettingRaisesTheCachesError) {
  md->cdsConfiguracoes.Fechar();
  tImpressora imp;
  EXPECT_THROW(CarregarImpressoraMestre(imp), ErroDataset);
}

// Header and footer, byte for byte, on a file port.
class ReceiptFrame : public PrinterLookup {
 protected:
  // The store data as the data module holds it.
  QByteArray Imprimir(void (*rotina)(ArquivoPorta&, int&, const tImpressora&, const TDadosLoja&),
                      const tImpressora& imp) {
    const QString caminho = pasta.filePath("porta.txt");
    ArquivoPorta f;
    f.Abrir(caminho);
    // The line counter starts at zero and is passed by reference, so the routine can advance it.
    int linha = 0;
    rotina(f, linha, imp, LerDadosLoja());
    f.Fechar();
    QFile lido(caminho);
    EXPECT_TRUE(lido.open(QIODevice::ReadOnly));
    return lido.readAll();
  }
  // The printer carries only what these routines read: 40 columns map to column type 1 and any
  // other count maps to 2. Every output below begins with the end-expanded command.
  static tImpressora Impressora(const char* termica, int colunas, int ajuste) {
    tImpressora imp;
    imp.Termica = termica;
    imp.TipoColuna = static_cast<std::int16_t>(colunas == 40 ? 1 : 2);
    imp.AjusteBobina = static_cast<std::int16_t>(ajuste);
    imp.DExpandido = "\x1B" "W0";
    return imp;
  }
  QTemporaryDir pasta;
};

// Lines are centred by halving the spare columns and rounding down. The 21-character name gets 9
// spaces in 40 columns ((40-21)/2 = 9.5) and 13 spaces in 48. The thermal printer gets no leading
// blank lines. A blank message prints neither its line nor the dashes around it.
TEST_F(ReceiptFrame, HeaderWithStoreData) {
  md->sLOJ_RAZAOSOCIAL = QString::fromUtf8("Restaurante São Jorge");
  md->sLOJ_ENDERECO = "Rua das Flores, 10";
  md->sCFG_M1CABECCUP = "Bem-vindo";
  const QByteArray h40(40, '-');
  EXPECT_EQ(Imprimir(ImprimirCabecalhoLoja, Impressora("N", 40, 2)),
            "\x1BW0\r\n\r\n\r\n         Restaurante S\xE3o Jorge\r\n           Rua das Flores, 10\r\n" + h40 +
                "\r\n               Bem-vindo\r\n" + h40);
  const QByteArray h48(48, '-');
  md->sCFG_M1CABECCUP = " ";
  EXPECT_EQ(Imprimir(ImprimirCabecalhoLoja, Impressora("S", 48, 2)),
            "\x1BW0\r\n             Restaurante S\xE3o Jorge\r\n               Rua das Flores, 10\r\n" + h48);
}

// With the store data switched off, the non-thermal printer still gets its line feeds, while the
// thermal printer gets only the command.
TEST_F(ReceiptFrame, HeaderWithoutStoreData) {
  Configurar("CFG_CABIMPRIMIRDADOSLOJA", "N");
  EXPECT_EQ(Imprimir(ImprimirCabecalhoLoja, Impressora("N", 40, 3)), "\x1BW0\r\n\r\n\r\n");
  EXPECT_EQ(Imprimir(ImprimirCabecalhoLoja, Impressora("S", 40, 3)), "\x1BW0");
}

// A 56-character message is cut at column 40 ("...ao no") rather than wrapped. An empty second
// message adds nothing. With the store data off, only the first dashed line prints.
TEST_F(ReceiptFrame, Footer) {
  md->sCFG_EMPRESARODCUP = "Quorin Sistemas";
  const QByteArray h40(40, '-');
  EXPECT_EQ(Imprimir(ImprimirRodape, Impressora("N", 40, 0)),
            "\x1BW0\r\n" + h40 + "\r\n            Quorin Sistemas\r\n" + h40);
  md->sCFG_M1RODCUP = "Obrigado pela visita, volte sempre ao nosso restaurante";
  md->sCFG_M2RODCUP = "";
  EXPECT_EQ(Imprimir(ImprimirRodape, Impressora("N", 40, 0)),
            "\x1BW0\r\n" + h40 + "\r\nObrigado pela visita, volte sempre ao no\r\n" + h40 +
                "\r\n            Quorin Sistemas\r\n" + h40);
  Configurar("CFG_CABIMPRIMIRDADOSLOJA", "N");
  EXPECT_EQ(Imprimir(ImprimirRodape, Impressora("N", 48, 0)), "\x1BW0\r\n" + QByteArray(48, '-'));
}

}  // namespace
