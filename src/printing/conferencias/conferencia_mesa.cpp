/*
 * Prints the table pre-bill of one sale, looked up by its cash date and control number.
 * ConferenciaDaMesa reads everything into a DadosMesa through a pooled transaction that
 * RecursosConferencia takes and gives back. It then picks the printer and groups the sale's items.
 * Only after that does it hand the sheet to ImprimirFolha, whose callback ImprimirMesa lays out
 * the header, items, charges, total and footer from DadosMesa alone. ImprimirConferenciaMesa turns
 * every std::exception on this path into a logged failure and false.
 */
#include "printing/conferencias/conferencia_mesa.h"

#include <memory>

#include "data/banco/data_sql.h"
#include "data/excecao.h"
#include "data/funcoes/funcoes_texto.h"
#include "data/modulo/md.h"
#include "platform/regional.h"
#include "printing/ajuste_configuracao.h"
#include "printing/impressoras/cabecalho_rodape.h"
#include "printing/impressoras/carregar_impressora.h"
#include "printing/impressoras/check_impressora.h"
#include "printing/data_caixa.h"
#include "printing/impressoras/descricao_tipo_venda_producao.h"
#include "printing/conferencias/falha_conferencia.h"
#include "printing/conferencias/folha_conferencia.h"
#include "printing/leiaute_configuracao.h"
#include "printing/tipos_venda.h"

namespace {

// The pooled transaction of one pre-bill and the receipt groups it fills, given back on every path.
class RecursosConferencia {
 public:
  // Takes a slot from the data module's transaction pool. The destructor gives the same slot back,
  // so the object must outlive every query made through Transacao().
  RecursosConferencia() : slot_(MD->CriarTransacao()) {}
  // Runs on every exit, throwing or not: it closes cdsItemAgrupado first and then frees the slot.
  ~RecursosConferencia() {
    MD->cdsItemAgrupado.Close();
    MD->LiberarTransacao(slot_);
  }
  RecursosConferencia(const RecursosConferencia&) = delete;
  RecursosConferencia& operator=(const RecursosConferencia&) = delete;
  // The transaction number the queries use is the slot offset by 10, so slot 0 is transaction 10.
  quint8 Transacao() const { return static_cast<quint8>(slot_ + 10); }

 private:
  int slot_;
};

// Runs sql on the given transaction and hands the caller ownership of the query.
std::unique_ptr<TConsulta> ConsultaNaTransacao(const QString& sql, quint8 transacao) {
  std::unique_ptr<TConsulta> q;
  MD->Consultar(sql, q, transacao);
  return q;
}

// What the pre-bill prints, all read before the port is opened: a configuration refresh while the
// pre-bill waits on its printer changes none of its lines.
struct DadosMesa {
  QDateTime data;
  QString legenda;
  int tipoVenda = 0;
  Moeda desconto;
  QString controleMesa;  // VME_CONTROLE and MES_CODIGO as text: empty without a table row
  QString mesa;
  Moeda taxaServico;
  int qtdeCouvert = 0;
  Moeda totalCouvert;
  int qtdeVeiculos = 0;
  Moeda totalEstacionamento;
  QString area;
  int garcomConferencia = 0;
  QString nomeGarcomConferencia;
  Moeda credito;
  QString nomeGarcom;
  Moeda totalItens;
  QString rotulo;
  bool comArea = false;  // bCFG_MESAREA on and the table has an area
  bool areaExpandida = false;
  QStringList mensagens;
  QString simbolo;  // sMOE_SIMBOLO
  QString mascaraQuantidade;
  TDadosLoja loja;
};

// In key-value configuration mode the caption comes from the loaded setting; otherwise it is read
// from the store's CONFIGGERAL row in the given transaction. It is then trimmed and uppercased.
// When nothing is left it is built from the rate, so CFG_MESTAXASERVICO "10" gives "TX. DE SERVICO
// 10%".
QString LegendaTaxaServico(quint8 transacao) {
  QString legenda;
  if (ConfiguracaoChaveValor()) {
    legenda = MD->sCFG_MESLEGTXSERVICO;
  } else {
    legenda = ConsultaNaTransacao("SELECT  CFG_MESLEGTXSERVICO FROM  CONFIGGERAL WHERE  LOJ_CODIGO = " +
                                      QString::number(MD->iLOJ_CODIGO),
                                  transacao)
                  ->FieldByName(QStringLiteral("CFG_MESLEGTXSERVICO"))
                  .AsString();
  }
  legenda = legenda.trimmed().toUpper();
  if (legenda.isEmpty()) legenda = "TX. DE SERVICO " + ValorConfiguracao("CFG_MESTAXASERVICO") + "%";
  return legenda;
}

// Fills the sale, table and credit parts of d with three queries on the store, cash date and
// control number. A sale without a VENDAMESA row still goes on. Throws when the sale is missing or
// its type has no receipt report (RelatorioDoTipoVenda gives 0), so the pre-bill stops before a
// printer is looked up.
void LerVenda(DadosMesa& d, int controle, quint8 transacao) {
  const QString loja = QString::number(MD->iLOJ_CODIGO);
  // Shared tail of the VENDA and VENDACREDITO filters. It starts with AND because each query puts
  // the store condition first.
  const QString fim = " AND    CAI_DATA     = " + DataTextoSQL(d.data) + " AND    VEN_CONTROLE = " + QString::number(controle);
  const auto venda = ConsultaNaTransacao(
      "select    VEN_TIPOVENDA,    VEN_VLRBRUTO,    VEN_VLRDESCTO,    VEN_VLRPAGO,    VEN_TROCO,    VEN_GORJETA,"
      "    VEN_DIFERENCA,    VEN_VLRCVALE,    VEN_VLRTRANSFCTACL from    VENDA where    LOJ_CODIGO   = " + loja + fim,
      transacao);
  const auto mesa = ConsultaNaTransacao(
      "SELECT    VM.VME_CONTROLE,    VM.MES_CODIGO,    VM.VME_VLRTXSERV,    VM.VME_QTDCOUVERT,    VM.VME_TOTCOUVERT,"
      "    VM.VME_QTDVEIC,    VM.VME_TOTESTACIONA,    VM.VME_AREA,    VM.GAR_CODIGOCONFERENCIA FROM    VENDAMESA VM"
      "      INNER JOIN VENDA V ON         (VM.LOJ_CODIGO = V.LOJ_CODIGO AND VM.CAI_DATA = V.CAI_DATA AND"
      " VM.VEN_CONTROLE = V.VEN_CONTROLE) where    V.LOJ_CODIGO   = " + loja + " AND    V.CAI_DATA     = " +
          DataTextoSQL(d.data) + " AND    V.VEN_CONTROLE = " + QString::number(controle),
      transacao);
  const auto credito = ConsultaNaTransacao(
      "SELECT    SUM(VCR_VALOR) AS CREDITO FROM    VENDACREDITO where    LOJ_CODIGO   = " + loja + fim, transacao);

  // Only an active query with no row counts as a missing sale.
  if (venda->Active() && venda->IsEmpty()) {
    throw Excecao("Venda não encontrada: data " + FormatarDataHora("dd/mm/yyyy", d.data) + ", controle " +
                  QString::number(controle));
  }
  d.tipoVenda = venda->FieldByName("VEN_TIPOVENDA").AsInteger();
  d.desconto = venda->FieldByName("VEN_VLRDESCTO").AsCurrency();
  d.controleMesa = mesa->FieldByName("VME_CONTROLE").AsString();
  d.mesa = mesa->FieldByName("MES_CODIGO").AsString();
  d.taxaServico = mesa->FieldByName("VME_VLRTXSERV").AsCurrency();
  d.qtdeCouvert = mesa->FieldByName("VME_QTDCOUVERT").AsInteger();
  d.totalCouvert = mesa->FieldByName("VME_TOTCOUVERT").AsCurrency();
  d.qtdeVeiculos = mesa->FieldByName("VME_QTDVEIC").AsInteger();
  d.totalEstacionamento = mesa->FieldByName("VME_TOTESTACIONA").AsCurrency();
  d.area = mesa->FieldByName("VME_AREA").AsString();
  d.garcomConferencia = mesa->FieldByName("GAR_CODIGOCONFERENCIA").AsInteger();
  d.credito = credito->FieldByName("CREDITO").AsCurrency();
  if (RelatorioDoTipoVenda(d.tipoVenda) == 0)
    throw Excecao(FalhaTipoVendaSemConferencia(d.tipoVenda, QString::number(controle)));
}

// The FUN_NOME of the current row of sql, run on the given transaction.
QString NomeFuncionario(const QString& sql, quint8 transacao) {
  return ConsultaNaTransacao(sql, transacao)->FieldByName(QStringLiteral("FUN_NOME")).AsString();
}

// The report printer; a master printer in its place when the installation works with one and the
// report printer has no port or fails its status check.
tImpressora EscolherImpressora(int tipoVenda) {
  const std::int16_t relatorio = RelatorioDoTipoVenda(tipoVenda);
  tImpressora imp;
  CarregarImpressora(relatorio, imp);
  // Only an empty report port leads to the master printer. That needs CFG_TRABIMPRMESTRA to be
  // exactly "S" and the master to load with a port; otherwise it throws. A report printer with a
  // port keeps its other settings, and only its port goes through PortaOuImpressoraMestre.
  if (EstaVazio(imp.Porta)) {
    const bool usaMestra = ValorConfiguracao("CFG_TRABIMPRMESTRA") == u"S";
    tImpressora mestra;
    if (usaMestra && CarregarImpressoraMestre(mestra) && !EstaVazio(mestra.Porta)) return mestra;
    throw Excecao(FalhaSemImpressora(relatorio, usaMestra));
  }
  imp.Porta = PortaOuImpressoraMestre(imp.Porta);
  return imp;
}

// Writes lines through folha one after another, so the order of the calls is the order on paper.
// Service charge, couvert, parking and credit are printed and counted only for table sales; the
// discount applies to every type.
void ImprimirMesa(FolhaConferencia& folha, const DadosMesa& d, qint16 Pocket, qint16 Pessoas) {
  const tImpressora& imp = folha.Impressora();
  // Left margin of the total lines: 13 spaces on a wide sheet, 5 otherwise. Each total line is
  // then the margin, a 24-character label, a space and a 10-character value.
  const QString margem(folha.Larga() ? 13 : 5, u' ');
  const bool mesa = d.tipoVenda == kTipoMesa;

  // Only a printer whose Termica is exactly "S" gets the store header.
  if (imp.Termica == u"S") ImprimirCabecalhoLoja(folha.Arquivo(), folha.LinhaAtual(), imp, folha.Loja());
  ImprimirLinhasPkt(folha, Pocket, QStringLiteral(" GAR: "), d.nomeGarcom, d.data,
                    ConfiguracaoRegional().FormatoHoraLonga, !mesa);
  // The table line has three layouts. With an area and no expanded setting, the table and area are
  // joined in a 6-wide field. With the expanded setting, the table stands alone and the area goes
  // on the next line. Without an area, the table is 4 wide and the control number 6 wide.
  if (mesa) {
    if (d.comArea && !d.areaExpandida) {
      folha.MesmaLinha(imp.AExpandido + d.rotulo + " " + TextoDireita((d.mesa + "-" + d.area).trimmed(), 6) +
                       imp.DExpandido + " CT: " + TextoDireita(d.controleMesa, 4));
    } else if (d.comArea) {
      folha.MesmaLinha(imp.AExpandido + d.rotulo + " " + TextoDireita(d.mesa, 6) + imp.DExpandido + " CT: " +
                       TextoDireita(d.controleMesa, 4));
      folha.Linha(d.area);
    } else {
      folha.MesmaLinha(imp.AExpandido + d.rotulo + " " + TextoDireita(d.mesa, 4) + imp.DExpandido + " CT: " +
                       TextoDireita(d.controleMesa, 6));
    }
  }
  folha.Tracos();
  folha.CabecalhoColunas();
  ImprimirItensAgrupados(folha, QString(), d.simbolo, false, d.mascaraQuantidade);
  folha.Tracos();

  // cortar picks TextoEsquerda for the 24-wide label; the per-unit couvert and parking labels pass
  // false and go through AlinharTexto instead.
  const auto total = [&](const QString& rotulo, Moeda valor, bool cortar = true) {
    folha.Linha(margem + (cortar ? TextoEsquerda(rotulo, 24) : AlinharTexto(rotulo, u'E', 24, false)) + " " +
                AlinharTexto(F14(valor), u'D', 10, false));
  };
  Moeda aPagar = d.totalItens;
  const Moeda zero;
  // SUBTOTAL appears when the discount or a table charge is above zero; a credit alone does not
  // bring it.
  if (d.desconto > zero || d.taxaServico > zero || d.totalCouvert > zero || d.totalEstacionamento > zero) {
    total(QStringLiteral("SUBTOTAL"), d.totalItens);
  }
  if (mesa) {
    if (d.taxaServico > zero) {
      total("(+) " + d.legenda, d.taxaServico);
      aPagar += d.taxaServico;
    }
    if (d.totalCouvert > zero) {
      total(RotuloPorUnidade(QStringLiteral("(+) COUVERT "), d.qtdeCouvert, 3, d.totalCouvert), d.totalCouvert, false);
      aPagar += d.totalCouvert;
    }
    if (d.totalEstacionamento > zero) {
      total(RotuloPorUnidade(QStringLiteral("(+) ESTAC.  "), d.qtdeVeiculos, 3, d.totalEstacionamento),
            d.totalEstacionamento, false);
      aPagar += d.totalEstacionamento;
    }
    if (d.credito > zero) {
      total(QStringLiteral("(-) CREDITO           "), d.credito);
      aPagar -= d.credito;
    }
  }
  if (d.desconto > zero) {
    total(QStringLiteral("(-) DESCONTO"), d.desconto);
    aPagar -= d.desconto;
  }
  // The rule under the charges appears only when the total changed. Items 100 with a charge of 10
  // and a discount of 5 give 105 and a rule; a charge of 5 and a discount of 5 give 100 and no
  // rule.
  if (aPagar != d.totalItens) folha.Linha(margem + QString(24, u' ') + " " + QString(10, u'-'));
  folha.Linha(margem + TextoEsquerda(QStringLiteral("TOTAL A PAGAR"), 20) + " " + imp.AExpandido +
              AlinharTexto(F7(aPagar.ComoReal()), u'D', 7, false) + imp.DExpandido);

  // The total is split evenly among the people: 105 among 3 prints " 3 PESSOAS" and the 35 that
  // ValorPorPessoa formats.
  if (Pessoas > 1) {
    folha.Tracos();
    const double porPessoa = aPagar.ComoReal() / Pessoas;
    folha.Linha(AlinharTexto(QString::number(Pessoas), u'D', 2, true) + " PESSOAS - VLR. IND. R$ " +
                ValorPorPessoa(folha, porPessoa));
  }
  // The waiter recorded for the pre-bill, printed only on table sales and cut to the sheet width.
  if (mesa && d.garcomConferencia > 0) {
    folha.Tracos();
    folha.Linha(("Garcom: " + QString::number(d.garcomConferencia) + " " + d.nomeGarcomConferencia.trimmed())
                    .left(folha.Largura()));
  }
  ImprimirRodape(folha.Arquivo(), folha.LinhaAtual(), imp, folha.Loja());
  // Only table sales get the three configured footer messages.
  if (mesa) ImprimirMensagensRodape(folha, d.mensagens);
  ImprimirFimBobina(folha);
}

// The date is parsed before the transaction is taken. The sale and printer are settled before
// AgruparVendaItem runs. So a bad date, a missing sale or a missing printer fails before any item
// is grouped or any line printed.
bool ConferenciaDaMesa(const QString& Data, int VEN_CONTROLE, qint16 Pocket, qint16 Garcom, qint16 Pessoas) {
  DadosMesa d;
  d.data = DataCaixaExata(Data);
  RecursosConferencia recursos;
  const quint8 transacao = recursos.Transacao();
  const QString loja = QString::number(MD->iLOJ_CODIGO);
  d.legenda = LegendaTaxaServico(transacao);
  LerVenda(d, VEN_CONTROLE, transacao);
  if (Garcom > 0) {
    d.nomeGarcom = NomeFuncionario("SELECT    FUN_NOME FROM    CADFUNCIONARIO where    LOJ_CODIGO = " + loja +
                                       " AND    FUN_CODIGO = " + QString::number(Garcom),
                                   transacao);
  }
  const tImpressora imp = EscolherImpressora(d.tipoVenda);

  // Starts at 0 and holds whatever AgruparVendaItem leaves in it; it chooses the table label
  // below.
  int tipoVendaSite = 0;
  MD->AgruparVendaItem(MD->iLOJ_CODIGO, d.data, VEN_CONTROLE, tipoVendaSite);
  d.totalItens = MD->TotalVendaItem(MD->iLOJ_CODIGO, d.data, VEN_CONTROLE);
  if (d.tipoVenda == kTipoMesa) {
    d.rotulo = DescricaoTipoVendaProducao(kTipoMesa, tipoVendaSite);
    // comArea needs both the bCFG_MESAREA setting and a non-blank area. The expanded setting is
    // read only then, and uppercased, so "s" also counts.
    d.comArea = MD->bCFG_MESAREA && !EstaVazio(d.area);
    if (d.comArea) d.areaExpandida = ValorConfiguracao("CFG_MESAREAEXPANDIDA").toUpper() == u"S";
    // This name is read in the main transaction, kTransacaoPrincipal, not in the pooled one.
    if (d.garcomConferencia > 0) {
      d.nomeGarcomConferencia = NomeFuncionario("SELECT    FUN_NOME FROM    CADFUNCIONARIO WHERE    LOJ_CODIGO = " +
                                                    loja + " AND    FUN_CODIGO = " +
                                                    QString::number(d.garcomConferencia),
                                                kTransacaoPrincipal);
    }
    d.mensagens = {ValorConfiguracao("CFG_MENSRODAVENDMESA1"), ValorConfiguracao("CFG_MENSRODAVENDMESA2"),
                   ValorConfiguracao("CFG_MENSRODAVENDMESA3")};
  }
  d.simbolo = MD->sMOE_SIMBOLO;
  d.mascaraQuantidade = MascaraQuantidade();
  d.loja = LerDadosLoja();

  // The lambda holds d by reference; d and the pooled transaction are locals here and stay alive
  // until ImprimirFolha returns.
  return ImprimirFolha(imp, d.loja, [&](FolhaConferencia& folha) { ImprimirMesa(folha, d, Pocket, Pessoas); });
}

}  // namespace

// Every std::exception from reading, choosing the printer or printing is recorded through
// GravarFalhaConferencia under this function's name and returned as false.
bool ImprimirConferenciaMesa(const QString& Data, int VEN_CONTROLE, qint16 Pocket, qint16 Garcom, qint16 Pessoas) {
  try {
    return ConferenciaDaMesa(Data, VEN_CONTROLE, Pocket, Garcom, Pessoas);
  } catch (const std::exception& erro) {
    GravarFalhaConferencia(QStringLiteral("ImprimirConferenciaMesa"), MensagemDoErro(erro));
    return false;
  }
}
