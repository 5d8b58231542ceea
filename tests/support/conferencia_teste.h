/*
 * Sets up a pre-bill printing fixture: ConferenciaTeste, on top of MDGlobalTeste, supplies the
 * store, its settings and a subclass's sale scripts through ScriptsExtras. SetUp makes the folder
 * for the port files, swaps in a fixed clock and a no-op wait for printing, points the data module
 * at store 1, terminal 1 and R$, and loads the configuration. TearDown takes the print hooks back
 * out before the base cleans up. Tests compare Impresso, the raw bytes of a port file, with
 * Documento built from expected lines padded with Tracos and B.
 */
#pragma once
// A store with four receipt printers on file ports, one per terminal (1 thermal 48 columns with a
// cutter, 2 thermal 40, 3 not thermal 48, 4 not thermal 40 with a cutter), printable command
// strings ("{" expanded on, "}" expanded off, "^V" cut), a fixed print clock and the products the
// pre-bill sales use. The printed documents are read back from the ports byte for byte.
#include <QDir>
#include <QStringList>

#include "data/funcoes/casas_decimais.h"
#include "platform/win1252.h"
#include "printing/hora_impressao.h"
#include "printing/impressoras/saida_impressora.h"
#include "support/arquivos_teste.h"
#include "support/dialogos_gravados.h"
#include "support/janela_gravada.h"
#include "support/md_global_teste.h"
#include "support/texto_teste.h"

namespace conferencia_teste {

// One store with four printers, each tied to the terminal of the same code through RELIMPRPDV. The
// RELIMPRRELA cross join gives every one of the four reports to every printer, with the terminal
// code equal to the printer code, so 4 x 4 = 16 rows. CADPDV and CAIXA likewise get one row per
// printer code, making terminals 1 to 4, each with a cash open. Sale type 3 here is the one that
// kVendaMesa's sale uses.
inline const char kLoja[] = R"(
insert into CADIMPRESSORA (LOJ_CODIGO, IMP_CODIGO, IMP_TERMICA, IMP_TIPOCOLUNA, IMP_AEXPANDIDO, IMP_DEXPANDIDO, IMP_AJUSTBOB, IMP_CMDGUILHOTINA)
  values (1, 1, 'S', 2, '123', '125', 3, '94,86');
insert into CADIMPRESSORA (LOJ_CODIGO, IMP_CODIGO, IMP_TERMICA, IMP_TIPOCOLUNA, IMP_AEXPANDIDO, IMP_DEXPANDIDO, IMP_AJUSTBOB, IMP_CMDGUILHOTINA)
  values (1, 2, 'S', 1, '123', '125', 2, '');
insert into CADIMPRESSORA (LOJ_CODIGO, IMP_CODIGO, IMP_TERMICA, IMP_TIPOCOLUNA, IMP_AEXPANDIDO, IMP_DEXPANDIDO, IMP_AJUSTBOB, IMP_CMDGUILHOTINA)
  values (1, 3, 'N', 2, '123', '125', 2, '');
insert into CADIMPRESSORA (LOJ_CODIGO, IMP_CODIGO, IMP_TERMICA, IMP_TIPOCOLUNA, IMP_AEXPANDIDO, IMP_DEXPANDIDO, IMP_AJUSTBOB, IMP_CMDGUILHOTINA)
  values (1, 4, 'N', 1, '123', '125', 1, '94,86');
insert into RELIMPRPDV (LOJ_CODIGO, IMP_CODIGO, PDV_CODIGO, IMP_PORTA) values (1, 1, 1, 'C:\conf\t48.txt');
insert into RELIMPRPDV (LOJ_CODIGO, IMP_CODIGO, PDV_CODIGO, IMP_PORTA) values (1, 2, 2, 'C:\conf\t40.txt');
insert into RELIMPRPDV (LOJ_CODIGO, IMP_CODIGO, PDV_CODIGO, IMP_PORTA) values (1, 3, 3, 'C:\conf\n48.txt');
insert into RELIMPRPDV (LOJ_CODIGO, IMP_CODIGO, PDV_CODIGO, IMP_PORTA) values (1, 4, 4, 'C:\conf\n40.txt');
insert into CADRELATORIO (LOJ_CODIGO, REL_CODIGO) values (1, 1);
insert into CADRELATORIO (LOJ_CODIGO, REL_CODIGO) values (1, 4);
insert into CADRELATORIO (LOJ_CODIGO, REL_CODIGO) values (1, 8);
insert into CADRELATORIO (LOJ_CODIGO, REL_CODIGO) values (1, 14);
insert into RELIMPRRELA (LOJ_CODIGO, REL_CODIGO, PDV_CODIGO, IMP_CODIGO) select 1, R.REL_CODIGO, P.IMP_CODIGO, P.IMP_CODIGO from CADRELATORIO R cross join CADIMPRESSORA P;
insert into CADPDV (LOJ_CODIGO, PDV_CODIGO, PDV_TIPOEMISSAOMID) select 1, IMP_CODIGO, 0 from CADIMPRESSORA;
insert into CAIXASITUACAO (LOJ_CODIGO, CAI_DATA, CAI_ABERTO) values (1, '2024-03-05', 'S');
insert into CAIXA (LOJ_CODIGO, CAI_DATA, PDV_CODIGO, CAI_ABERTURA, CAI_SITUACAO) select 1, '2024-03-05', IMP_CODIGO, 3, 'A' from CADIMPRESSORA;
insert into CADTIPOVENDA (LOJ_CODIGO, TPV_CODIGO, TPV_DESCRICAOPRODUCAO) values (1, 3, 'SALÃO');
insert into CADFUNCIONARIO (LOJ_CODIGO, FUN_CODIGO, FUN_NOME) values (1, 3, 'JOSÉ CARLOS DA SILVA');
insert into CADFUNCIONARIO (LOJ_CODIGO, FUN_CODIGO, FUN_NOME) values (1, 5, ' ANA ');
insert into CADPRODUTO (LOJ_CODIGO, PRO_CODIGO, PRO_DESCRICAO, PRO_UNIDADE) values (1, 1, 'PICANHA NA CHAPA', 'UN');
insert into CADPRODUTONIVEL (LOJ_CODIGO, PRO_CODIGO, PNI_NIVEL, PNI_DESCRICAO) values (1, 1, 1, '');
insert into CADPRODUTO (LOJ_CODIGO, PRO_CODIGO, PRO_DESCRICAO, PRO_UNIDADE) values (1, 2, 'CHOPP', 'UN');
insert into CADPRODUTONIVEL (LOJ_CODIGO, PRO_CODIGO, PNI_NIVEL, PNI_DESCRICAO) values (1, 2, 1, '');
insert into CADPRODUTO (LOJ_CODIGO, PRO_CODIGO, PRO_DESCRICAO, PRO_UNIDADE) values (1, 3, 'PIZZA MEIO A MEIO', 'UN');
insert into CADPRODUTONIVEL (LOJ_CODIGO, PRO_CODIGO, PNI_NIVEL, PNI_DESCRICAO) values (1, 3, 1, '');
insert into CADPRODUTO (LOJ_CODIGO, PRO_CODIGO, PRO_DESCRICAO, PRO_UNIDADE) values (1, 4, 'FEIJÃO TROPEIRO', 'POR');
insert into CADPRODUTONIVEL (LOJ_CODIGO, PRO_CODIGO, PNI_NIVEL, PNI_DESCRICAO) values (1, 4, 1, '');
)";

// Key/value settings of the pre-bills; the store data of the header and footer off.
inline const char kConfiguracao[] = R"(
insert into CONFIGGERAL (LOJ_CODIGO, CFG_HABILITACAO, CFG_TIPO, CFG_TAMANHO, CFG_VALOR, CFG_ATIVO) values (1, 'CFG_CABIMPRIMIRDADOSLOJA', 'CHAR', 1, 'N', 'S');
insert into CONFIGGERAL (LOJ_CODIGO, CFG_HABILITACAO, CFG_TIPO, CFG_TAMANHO, CFG_VALOR, CFG_ATIVO) values (1, 'CFG_TRABIMPRMESTRA', 'CHAR', 1, 'N', 'S');
insert into CONFIGGERAL (LOJ_CODIGO, CFG_HABILITACAO, CFG_TIPO, CFG_TAMANHO, CFG_VALOR, CFG_ATIVO) values (1, 'CFG_IMPRMESTPORTA', 'VARCHAR', 255, 'C:\conf\mestra.txt', 'S');
insert into CONFIGGERAL (LOJ_CODIGO, CFG_HABILITACAO, CFG_TIPO, CFG_TAMANHO, CFG_VALOR, CFG_ATIVO) values (1, 'CFG_IMPRMESTMODELO', 'INTEGER', 4, '1', 'S');
insert into CONFIGGERAL (LOJ_CODIGO, CFG_HABILITACAO, CFG_TIPO, CFG_TAMANHO, CFG_VALOR, CFG_ATIVO) values (1, 'CFG_MESTAXASERVICO', 'VARCHAR', 5, '10', 'S');
insert into CONFIGGERAL (LOJ_CODIGO, CFG_HABILITACAO, CFG_TIPO, CFG_TAMANHO, CFG_VALOR, CFG_ATIVO) values (1, 'CFG_MESLEGTXSERVICO', 'VARCHAR', 30, '', 'S');
insert into CONFIGGERAL (LOJ_CODIGO, CFG_HABILITACAO, CFG_TIPO, CFG_TAMANHO, CFG_VALOR, CFG_ATIVO) values (1, 'CFG_MESAREA', 'CHAR', 1, 'N', 'S');
insert into CONFIGGERAL (LOJ_CODIGO, CFG_HABILITACAO, CFG_TIPO, CFG_TAMANHO, CFG_VALOR, CFG_ATIVO) values (1, 'CFG_MESAREAEXPANDIDA', 'CHAR', 1, 'N', 'S');
insert into CONFIGGERAL (LOJ_CODIGO, CFG_HABILITACAO, CFG_TIPO, CFG_TAMANHO, CFG_VALOR, CFG_ATIVO) values (1, 'CFG_MENSRODAVENDMESA1', 'VARCHAR', 48, 'OBRIGADO', 'S');
insert into CONFIGGERAL (LOJ_CODIGO, CFG_HABILITACAO, CFG_TIPO, CFG_TAMANHO, CFG_VALOR, CFG_ATIVO) values (1, 'CFG_MENSRODAVENDMESA2', 'VARCHAR', 48, ' ', 'S');
insert into CONFIGGERAL (LOJ_CODIGO, CFG_HABILITACAO, CFG_TIPO, CFG_TAMANHO, CFG_VALOR, CFG_ATIVO) values (1, 'CFG_MENSRODAVENDMESA3', 'VARCHAR', 48, 'VOLTE SEMPRE', 'S');
insert into CONFIGGERAL (LOJ_CODIGO, CFG_HABILITACAO, CFG_TIPO, CFG_TAMANHO, CFG_VALOR, CFG_ATIVO) values (1, 'CFG_MENSRODAVENDCART1', 'VARCHAR', 48, 'APRESENTE NO CAIXA', 'S');
insert into CONFIGGERAL (LOJ_CODIGO, CFG_HABILITACAO, CFG_TIPO, CFG_TAMANHO, CFG_VALOR, CFG_ATIVO) values (1, 'CFG_MENSRODAVENDCART2', 'VARCHAR', 48, '', 'S');
insert into CONFIGGERAL (LOJ_CODIGO, CFG_HABILITACAO, CFG_TIPO, CFG_TAMANHO, CFG_VALOR, CFG_ATIVO) values (1, 'CFG_MENSRODAVENDCART3', 'VARCHAR', 48, '', 'S');
insert into CONFIGGERAL (LOJ_CODIGO, CFG_HABILITACAO, CFG_TIPO, CFG_TAMANHO, CFG_VALOR, CFG_ATIVO) values (1, 'CFG_CARLEGTXSERVICO', 'VARCHAR', 30, '', 'S');
insert into CONFIGGERAL (LOJ_CODIGO, CFG_HABILITACAO, CFG_TIPO, CFG_TAMANHO, CFG_VALOR, CFG_ATIVO) values (1, 'CFG_DESCTORATEITEM', 'CHAR', 1, 'S', 'S');
insert into CONFIGGERAL (LOJ_CODIGO, CFG_HABILITACAO, CFG_TIPO, CFG_TAMANHO, CFG_VALOR, CFG_ATIVO) values (1, 'CFG_MESDESCTO', 'CHAR', 1, 'S', 'S');
insert into CONFIGGERAL (LOJ_CODIGO, CFG_HABILITACAO, CFG_TIPO, CFG_TAMANHO, CFG_VALOR, CFG_ATIVO) values (1, 'CFG_CARTXSERV', 'CHAR', 1, 'N', 'S');
insert into CONFIGGERAL (LOJ_CODIGO, CFG_HABILITACAO, CFG_TIPO, CFG_TAMANHO, CFG_VALOR, CFG_ATIVO) values (1, 'CFG_CARTXSERVPERG', 'CHAR', 1, 'N', 'S');
insert into CONFIGGERAL (LOJ_CODIGO, CFG_HABILITACAO, CFG_TIPO, CFG_TAMANHO, CFG_VALOR, CFG_ATIVO) values (1, 'CFG_CARDESCTO', 'CHAR', 1, 'N', 'S');
insert into CONFIGGERAL (LOJ_CODIGO, CFG_HABILITACAO, CFG_TIPO, CFG_TAMANHO, CFG_VALOR, CFG_ATIVO) values (1, 'CFG_CARALTERARTXSERV', 'CHAR', 1, 'N', 'S');
insert into CONFIGGERAL (LOJ_CODIGO, CFG_HABILITACAO, CFG_TIPO, CFG_TAMANHO, CFG_VALOR, CFG_ATIVO) values (1, 'CFG_CARALTERARTXSERVFECHATO', 'CHAR', 1, 'N', 'S');
insert into CONFIGGERAL (LOJ_CODIGO, CFG_HABILITACAO, CFG_TIPO, CFG_TAMANHO, CFG_VALOR, CFG_ATIVO) values (1, 'CFG_CARAREA', 'CHAR', 1, 'N', 'S');
insert into CONFIGGERAL (LOJ_CODIGO, CFG_HABILITACAO, CFG_TIPO, CFG_TAMANHO, CFG_VALOR, CFG_ATIVO) values (1, 'CFG_CARAREATIPO', 'VARCHAR', 10, '', 'S');
insert into CONFIGGERAL (LOJ_CODIGO, CFG_HABILITACAO, CFG_TIPO, CFG_TAMANHO, CFG_VALOR, CFG_ATIVO) values (1, 'CFG_CARJUNCAOENTRARFECHATO', 'CHAR', 1, 'N', 'S');
insert into CONFIGGERAL (LOJ_CODIGO, CFG_HABILITACAO, CFG_TIPO, CFG_TAMANHO, CFG_VALOR, CFG_ATIVO) values (1, 'CFG_CARAREALEGENDA', 'VARCHAR', 20, 'Área', 'S');
insert into CONFIGGERAL (LOJ_CODIGO, CFG_HABILITACAO, CFG_TIPO, CFG_TAMANHO, CFG_VALOR, CFG_ATIVO) values (1, 'CFG_TVSCARTAO', 'INTEGER', 4, '4', 'S');
insert into CONFIGGERAL (LOJ_CODIGO, CFG_HABILITACAO, CFG_TIPO, CFG_TAMANHO, CFG_VALOR, CFG_ATIVO) values (1, 'CFG_TIPOVENDAPDV', 'CHAR', 1, 'N', 'S');
insert into CONFIGGERAL (LOJ_CODIGO, CFG_HABILITACAO, CFG_TIPO, CFG_TAMANHO, CFG_VALOR, CFG_ATIVO) values (1, 'CFG_TIPOVENDAABERTURA', 'CHAR', 1, 'N', 'S');
)";

// Table sale 10 (table 12, control 501): 2 x 35.00 and 1 x 30.00, item total 100.00.
inline const char kVendaMesa[] = R"(
insert into VENDA (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VEN_TIPOVENDA, VEN_VLRBRUTO) values (1, '2024-03-05', 10, 3, 100);
insert into VENDAMESA (LOJ_CODIGO, CAI_DATA, VME_CONTROLE, VEN_CONTROLE, MES_CODIGO) values (1, '2024-03-05', 501, 10, 12);
insert into VENDAITEM (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, PRO_CODIGO, VIT_VLRUNIT, VIT_QTDE, VIT_SUBTOTAL, VIT_TIPOVENDASITE)
  values (1, '2024-03-05', 10, 1, 1, 35, 2, 70, 3);
insert into VENDAITEM (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, PRO_CODIGO, VIT_VLRUNIT, VIT_QTDE, VIT_SUBTOTAL, VIT_TIPOVENDASITE)
  values (1, '2024-03-05', 10, 2, 2, 30, 1, 30, 3);
)";

// Card 101: sale 40 (card control 701), 2 x 35.00 and 1 x 30.00 = 100.00.
inline const char kVendaCartao[] = R"(
insert into VENDA (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VEN_TIPOVENDA, VEN_SITUACAO, VEN_VLRBRUTO, VEN_TIPOVENDASITE) values (1, '2024-03-05', 40, 4, 'A', 100, 4);
insert into VENDACARTAO (LOJ_CODIGO, CAI_DATA, VCA_CONTROLE, CAR_CODIGO, VEN_CONTROLE) values (1, '2024-03-05', 701, 101, 40);
insert into VENDAITEM (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, PRO_CODIGO, VIT_VLRUNIT, VIT_QTDE, VIT_SUBTOTAL, VIT_TIPOVENDASITE)
  values (1, '2024-03-05', 40, 1, 1, 35, 2, 70, 4);
insert into VENDAITEM (LOJ_CODIGO, CAI_DATA, VEN_CONTROLE, VIT_NUMLANCTO, PRO_CODIGO, VIT_VLRUNIT, VIT_QTDE, VIT_SUBTOTAL, VIT_TIPOVENDASITE)
  values (1, '2024-03-05', 40, 2, 2, 30, 1, 30, 4);
)";

// Replaces the print wait: it ignores the requested amount and returns at once.
inline void SemEspera(int) {}
// The print clock while a test runs, so every printed time reads 20:15:42, on the same day as the
// cash opened in kLoja.
inline QDateTime HoraFixa() { return QDateTime(QDate(2024, 3, 5), QTime(20, 15, 42)); }

// The pre-bill fixture: the store above, its settings loaded, the terminal 1 and the currency R$.
class ConferenciaTeste : public MDGlobalTeste {
 protected:
  // Store first, then its settings, then the subclass's sale rows, in the order the scripts are
  // given.
  QStringList ScriptsExtras() const override {
    QStringList scripts{kLoja, kConfiguracao};
    scripts << ScriptsDaVenda();
    return scripts;
  }
  // The sales of the test program.
  virtual QStringList ScriptsDaVenda() const { return {}; }

  // The base SetUp runs first, since md is used below; CarregarConfig comes last so the load runs
  // with the store, terminal and currency already set.
  void SetUp() override {
    MDGlobalTeste::SetUp();
    // Impresso reads the port files back from this folder, which is made before any test body
    // runs.
    QDir().mkpath(pasta.Raiz() + "/c/conf");
    DefinirRelogioImpressao(&HoraFixa);
    DefinirEsperaImpressao(&SemEspera);
    DefinirQuantidadeCasasDecimais(0);
    // Store code and default store are both 1, matching LOJ_CODIGO 1 in every row of the scripts.
    md->iLOJ_CODIGO = 1;
    md->iLojaPadrao = 1;
    // Terminal 1 is bound to printer 1 in kLoja, so its output lands in t48, read back as
    // Impresso(1).
    md->iPDV_CODIGO = 1;
    md->sMOE_SIMBOLO = "R$";
    md->CarregarConfig();
  }
  // The print hooks are cleared before the base TearDown, so no later test keeps this fixture's
  // clock or wait.
  void TearDown() override {
    DefinirRelogioImpressao(nullptr);
    DefinirEsperaImpressao(nullptr);
    MDGlobalTeste::TearDown();
  }

  // Changes one loaded setting in the configuration cache without reloading, e.g.
  // Configurar("CFG_MESTAXASERVICO", "0") after SetUp.
  void Configurar(const QString& chave, const QString& valor) { md->cdsConfiguracoes.AtribuirTexto(chave, valor); }

  // What the port file of a terminal's printer (or the master printer's) holds.
  QByteArray Impresso(int pdv) const {
    // Index 0 is the master printer's file, named in CFG_IMPRMESTPORTA, and 1 to 4 are the
    // terminals' ports in kLoja, so pdv must lie in 0..4; e.g. Impresso(3) reads n48.txt.
    static const char* const kArquivos[] = {"mestra", "t48", "t40", "n48", "n40"};
    return LerArquivo(pasta.Raiz() + "/c/conf/" + kArquivos[pdv] + ".txt");
  }
  // Joins the lines with CR LF and adds no trailing break, then converts with ParaAnsi, so {"A",
  // "B"} gives A, CR, LF, B.
  static QByteArray Documento(const QStringList& linhas) { return ParaAnsi(linhas.join("\r\n")); }
  // Tracos(4) is "----" and B(4) is four blanks, for building fixed-width expected lines.
  static QString Tracos(int n) { return QString(n, u'-'); }
  static QString B(int n) { return QString(n, u' '); }

  // Its root stands for the C: drive of the port paths: C:\conf\t48.txt is read as
  // <root>/c/conf/t48.txt.
  PastaDeTeste pasta;
  JanelaGravada janela;
  // Installs itself as the message boxes when constructed and removes itself when the fixture is
  // destroyed, so every box shown during the test is recorded.
  DialogosGravados dialogos;
};

}  // namespace conferencia_teste
