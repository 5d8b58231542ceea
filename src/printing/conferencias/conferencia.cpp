/*
 * Prints a sale's check receipt on the printer of the sale type's report. ImprimirConferencia
 * picks the report and printer, reads every value into a DadosConferencia through Ler and its
 * helpers, then hands ImprimirFolha a writer that lays out the lines from that struct alone, and
 * records the emission only when printing succeeded. The readers use the data module's current
 * sale tables and configuration cache and run a few lookups in the main transaction. Totals start
 * at the gross value, add each positive charge, and subtract the discount and, for tables, the
 * credit.
 */
#include "printing/conferencias/conferencia.h"

#include <memory>
#include <vector>

#include "data/banco/data_sql.h"
#include "data/excecao.h"
#include "data/funcoes/funcoes_texto.h"
#include "data/modulo/md.h"
#include "data/modulo/md_cartao.h"
#include "platform/conversao_inteiro.h"
#include "platform/win1252.h"
#include "printing/ajuste_configuracao.h"
#include "printing/impressoras/cabecalho_rodape.h"
#include "printing/impressoras/carregar_impressora.h"
#include "printing/conferencias/falha_conferencia.h"
#include "printing/conferencias/folha_conferencia.h"
#include "printing/impressoras/funcoes_compartilhadas.h"
#include "printing/conferencias/registro_emissao.h"

namespace {

Campo De(const TTabelaVenda& tabela, const char* campo) { return tabela.FieldByName(QString::fromLatin1(campo)); }

// A total line: its label (cut to 24 unless it holds an amount of its own) and its amount.
struct LinhaTotal {
  QString rotulo;
  Moeda valor;
  // Set false by the charge lines whose label comes from RotuloPorUnidade (couvert, parking,
  // table).
  bool cortarRotulo = true;
};

// What the receipt prints, all read before the port is opened: a configuration refresh while the
// receipt waits on its printer changes none of its lines.
struct DadosConferencia {
  int terminal = 0;  // iPDV_CODIGO
  int abertura = 0;  // iCAI_ABERTURA, loaded for the request
  QString simbolo;   // sMOE_SIMBOLO
  QString mascaraQuantidade;
  int tipoVenda = 0;
  std::int16_t relatorio = 0;
  int controle = 0;
  QDateTime data;
  QString rotulo;
  QStringList identificacao;         // the lines of the sale's identification
  bool identificacaoNaHora = false;  // its first line continues the time's line
  QString observacao;
  bool comCliente = false;
  QString cliente;  // what follows "Cliente: "
  bool blocoSubtotal = false;
  Moeda subtotal;
  std::vector<LinhaTotal> totais;
  Moeda total;
  std::vector<std::pair<QString, Moeda>> outrasMoedas;
  int garcom = 0;
  QString nomeGarcom;
  QStringList mensagens;
  TDadosLoja loja;
};

// The query's result is not checked here; callers test it with TemLinha, which treats an inactive
// query like an empty one.
std::unique_ptr<TConsulta> Consulta(const QString& sql) {
  std::unique_ptr<TConsulta> q;
  MD->Consultar(sql, q, kTransacaoPrincipal);
  return q;
}

bool TemLinha(const std::unique_ptr<TConsulta>& q) { return q->Active() && !q->IsEmpty(); }

void LerIdentificacao(DadosConferencia& d, const tImpressora& imp) {
  const QString& ae = imp.AExpandido;
  const QString& de = imp.DExpandido;
  // The layout depends on the sale type: 1 reads the counter table, 2 delivery, 3 table, 4 card;
  // any other type prints no identification.
  switch (d.tipoVenda) {
    case 1:
      d.identificacao << ae + d.rotulo + TextoDireita(De(MD->cdsVendaBalcao, "VBA_CTRLALEAT").AsString(), 6) + de;
      break;
    case 2: {
      const QString prePedido = De(MD->cdsVendaDelivery, "VDE_PREPEDIDO").AsString();
      const QString numero = De(MD->cdsVendaDelivery, "VDE_NUMPEDIDO").AsString();
      // A delivery with a pre-order number shows that number first and its order number on a
      // second CONTROLE line; without one, the order number alone.
      const QString pedido = prePedido.isEmpty() ? numero : prePedido;
      d.identificacao << ae + d.rotulo + AlinharTexto(pedido, u'D', 5, false) + de;
      if (!prePedido.isEmpty()) d.identificacao << ae + "CONTROLE: " + TextoDireita(numero, 5) + de;
      break;
    }
    case 3: {
      const QString mesa = De(MD->cdsVendaMesa, "MES_CODIGO").AsString();
      const QString controle = De(MD->cdsVendaMesa, "VME_CONTROLE").AsString();
      const QString area = De(MD->cdsVendaMesa, "VME_AREA").AsString();
      // The area shows only when CFG_MESAREA is S and the area is not blank; CFG_MESAREAEXPANDIDA
      // then picks the three-entry layout whose first line continues the time's line.
      const bool comArea = ValorConfiguracao("CFG_MESAREA").toUpper() == u"S" && !EstaVazio(area);
      if (comArea && ValorConfiguracao("CFG_MESAREAEXPANDIDA").toUpper() == u"S") {
        d.identificacaoNaHora = true;
        // Three entries: expanded table with its control, an empty line, then the area.
        d.identificacao << ae + d.rotulo + TextoDireita(mesa, 6) + de + " CT: " + TextoDireita(controle, 4)
                        << QString() << area;
      } else if (comArea) {
        // The area sits on the same line, next to the table number, with the control in 4 columns.
        d.identificacao << ae + d.rotulo + TextoDireita(mesa + "-", 4) + TextoEsquerda(area, 2) + de + " CT: " +
                               TextoDireita(controle, 4);
      } else {
        d.identificacao << ae + d.rotulo + TextoDireita(mesa, 4) + de + " CT: " + TextoDireita(controle, 6);
      }
      break;
    }
    case 4: {
      const QString cartao = De(MD->cdsVendaCartao, "CAR_CODIGO").AsString().trimmed();
      const QString controle = De(MD->cdsVendaCartao, "VCA_CONTROLE").AsString();
      const QString area = De(MD->cdsVendaCartao, "VCA_AREA").AsString();
      // mdCartao may be absent; then, or without an area, the card uses the one-line form.
      if (mdCartao && mdCartao->bCFG_CARAREA && !EstaVazio(area)) {
        d.identificacaoNaHora = true;
        d.identificacao << ae + d.rotulo + cartao + de << QString()
                        << ae + mdCartao->sCFG_CARAREALEGENDA + " " + area + de + " CTRL: " + controle;
      } else {
        d.identificacao << ae + d.rotulo + cartao + de + " CT: " + controle.trimmed();
      }
      break;
    }
    default: break;
  }
}

void LerCliente(DadosConferencia& d, int largura) {
  const int vcl = De(MD->cdsVenda, "VCL_CONTROLE").AsInteger();
  // No customer line unless the sale links a customer control above 0; comCliente is set even when
  // the lookup finds no row, so "Cliente: " then prints with nothing after it.
  if (vcl <= 0) return;
  d.comCliente = true;
  const auto q = Consulta("SELECT VC.CLI_CODIGO, C.CLI_NOME FROM CADCLIENTE C INNER JOIN VENDACLIENTE VC ON"
                          " (VC.LOJ_CODIGO = C.LOJ_CODIGO AND VC.CLI_CODIGO = C.CLI_CODIGO) WHERE VC.LOJ_CODIGO = " +
                          QString::number(MD->iLojaPadrao) + " AND VC.VCL_CONTROLE = " + QString::number(vcl));
  if (TemLinha(q)) {
    // The name is cut to the printer width less 16, the room taken by "Cliente: ", the 6-column
    // code and a space.
    d.cliente = TextoDireita(q->FieldByName("CLI_CODIGO").AsString(), 6) + " " +
                TextoEsquerda(q->FieldByName("CLI_NOME").AsString(), largura - 16);
  }
}

// Adds a charge above 0 to the total lines and to the total.
void Somar(DadosConferencia& d, const QString& rotulo, Moeda valor, bool cortarRotulo = true) {
  if (valor <= Moeda()) return;
  d.totais.push_back({rotulo, valor, cortarRotulo});
  d.total += valor;
}

void LerEncargosMesa(DadosConferencia& d, Moeda credito) {
  const TTabelaVenda& mesa = MD->cdsVendaMesa;
  QString legenda = ValorConfiguracao("CFG_MESLEGTXSERVICO").trimmed().toUpper();
  // A blank legend falls back to the configured rate; for example CFG_MESTAXASERVICO 10 gives "TX.
  // DE SERVICO 10 %".
  if (legenda.isEmpty()) legenda = "TX. DE SERVICO " + ValorConfiguracao("CFG_MESTAXASERVICO") + " %";
  Somar(d, "(+) " + legenda, De(mesa, "VME_VLRTXSERV").AsCurrency());
  const Moeda couvert = De(mesa, "VME_TOTCOUVERT").AsCurrency();
  Somar(d, RotuloPorUnidade("(+) COUVERT ", De(mesa, "VME_QTDCOUVERT").AsInteger(), 3, couvert), couvert, false);
  const Moeda estacionamento = De(mesa, "VME_TOTESTACIONA").AsCurrency();
  Somar(d, RotuloPorUnidade("(+) ESTAC.  ", De(mesa, "VME_QTDVEIC").AsInteger(), 3, estacionamento), estacionamento,
        false);
  // Credit lowers the total only for tables; for the other types it only counts toward printing
  // the subtotal block.
  if (credito > Moeda()) {
    d.total -= credito;
    d.totais.push_back({QStringLiteral("(-) CREDITO           "), credito, true});
  }
}

void LerEncargosCartao(DadosConferencia& d) {
  const TTabelaVenda& cartao = MD->cdsVendaCartao;
  QString legenda = ValorConfiguracao("CFG_CARLEGTXSERVICO").trimmed().toUpper();
  if (legenda.isEmpty()) legenda = QStringLiteral("TX. DE SERVICO 10%");
  Moeda consumacao = De(cartao, "VCA_CONSUMACAOREAL").AsCurrency();
  Moeda portaria = De(cartao, "VCA_VLRPORTARIA").AsCurrency();
  Moeda servico = De(cartao, "VCA_VLRTXSERV").AsCurrency();
  // The cards joined to this one add their consumption, entrance and service charge.
  const auto juntos = Consulta(
      "SELECT COALESCE(SUM(VCA_CONSUMACAOREAL), 0.00) AS VCA_CONSUMACAOREAL,"
      " COALESCE(SUM(VCA_VLRPORTARIA), 0.00) AS VCA_VLRPORTARIA, COALESCE(SUM(VCA_VLRTXSERV), 0.00) AS VCA_VLRTXSERV"
      " FROM VENDACARTAO WHERE LOJ_CODIGO = " + QString::number(MD->iLojaPadrao) + " AND CAI_DATA = " +
      DataTextoSQL(d.data) + " AND VCA_CARPRINCIPAL = 'N' AND VCA_CONTROLE_PRINCIPAL = " +
      QString::number(De(cartao, "VCA_CONTROLE").AsInteger()));
  // The sums come back as one row of 0.00 when no card is joined; a failed query leaves the main
  // card's values as they are.
  if (TemLinha(juntos)) {
    consumacao += juntos->FieldByName("VCA_CONSUMACAOREAL").AsCurrency();
    portaria += juntos->FieldByName("VCA_VLRPORTARIA").AsCurrency();
    servico += juntos->FieldByName("VCA_VLRTXSERV").AsCurrency();
  }
  Somar(d, "(+) " + legenda, servico);
  Somar(d, QStringLiteral("(+) CONSUMACAO"), consumacao);
  Somar(d, QStringLiteral("(+) PORTARIA"), portaria);
  const Moeda mesa = De(cartao, "VCA_TOTMESA").AsCurrency();
  // The table charge label gives its count 2 columns, couvert and parking 3.
  Somar(d, RotuloPorUnidade("(+) VLR MESA ", De(cartao, "VCA_QTDMESA").AsInteger(), 2, mesa), mesa, false);
  const Moeda couvert = De(cartao, "VCA_TOTCOUVERT").AsCurrency();
  Somar(d, RotuloPorUnidade("(+) COUVERT ", De(cartao, "VCA_QTDCOUVERT").AsInteger(), 3, couvert), couvert, false);
  const Moeda estacionamento = De(cartao, "VCA_TOTESTACIONA").AsCurrency();
  Somar(d, RotuloPorUnidade("(+) ESTAC.  ", De(cartao, "VCA_QTDVEIC").AsInteger(), 3, estacionamento),
        estacionamento, false);
}

void LerTotais(DadosConferencia& d) {
  const TTabelaVenda& venda = MD->cdsVenda;
  // The subtotal is the gross value; each Somar adds to d.total from there.
  d.subtotal = De(venda, "VEN_VLRBRUTO").AsCurrency();
  Moeda desconto = De(venda, "VEN_VLRDESCTO").AsCurrency();
  // When the item discount is spread over items, the automatic item discount joins the sale
  // discount.
  if (DescontoItemRateado()) desconto += De(venda, "VEN_VLRDESCTOITEMAUTO").AsCurrency();
  Moeda credito;
  TTabelaVenda& creditos = MD->cdsVendaCredito;
  for (creditos.First(); !creditos.Eof(); creditos.Next()) credito += De(creditos, "VCR_VALOR").AsCurrency();
  // Leaves the credit table on its first row for whoever reads it next.
  creditos.First();
  d.total = d.subtotal;

  const Moeda zero;
  const auto positivo = [&](const TTabelaVenda& t, const char* campo) { return De(t, campo).AsCurrency() > zero; };
  // The subtotal block prints when anything changes the gross value, or when a card's minimum
  // consumption exceeds it; the other types' tables are read whatever the sale type.
  d.blocoSubtotal = desconto > zero || positivo(MD->cdsVendaDelivery, "VDE_VLRTXENTR") ||
                    positivo(MD->cdsVendaMesa, "VME_VLRTXSERV") || positivo(MD->cdsVendaMesa, "VME_TOTCOUVERT") ||
                    positivo(MD->cdsVendaMesa, "VME_TOTESTACIONA") || positivo(MD->cdsVendaCartao, "VCA_TOTMESA") ||
                    positivo(MD->cdsVendaCartao, "VCA_VLRPORTARIA") ||
                    De(MD->cdsVendaCartao, "VCA_VLRCONSUMACAO").AsCurrency() > d.subtotal || credito > zero;

  if (d.tipoVenda == 2) Somar(d, QStringLiteral("(+) TAXA DE ENTREGA"), De(MD->cdsVendaDelivery, "VDE_VLRTXENTR").AsCurrency());
  if (d.tipoVenda == 3) LerEncargosMesa(d, credito);
  if (d.tipoVenda == 4) LerEncargosCartao(d);
  // The discount is subtracted after all charges, so its line is the last of the totals.
  if (desconto > zero) {
    d.total -= desconto;
    d.totais.push_back({QStringLiteral("(-) DESCONTO"), desconto, true});
  }

  // Each currency marked for the receipt, other than the sale's own, gets the total converted with
  // MD->dCAI_DATA; a result of 0 or less is not printed.
  for (const auto& [codigo, simbolo] : MD->aMOE_EXIBIRTOTALCupom) {
    if (simbolo == d.simbolo) continue;
    Moeda convertido;
    MD->ConverterRealParaMoeda(static_cast<int>(TextoParaInteiro(codigo)), MD->dCAI_DATA, d.total, convertido);
    if (convertido > zero) d.outrasMoedas.emplace_back(simbolo, convertido);
  }
}

// TipoVenda is the sale's type and Relatorio its receipt report, both already known to the caller.
DadosConferencia Ler(int TipoVenda, std::int16_t Relatorio, const tImpressora& imp, bool ImprimirTitulo) {
  DadosConferencia d;
  const TTabelaVenda& venda = MD->cdsVenda;
  d.terminal = MD->iPDV_CODIGO;
  d.abertura = MD->iCAI_ABERTURA;
  d.simbolo = MD->sMOE_SIMBOLO;
  d.mascaraQuantidade = MascaraQuantidade();
  d.tipoVenda = TipoVenda;
  d.relatorio = Relatorio;
  d.controle = De(venda, "VEN_CONTROLE").AsInteger();
  d.data = De(venda, "CAI_DATA").AsDateTime();
  // The label is the sale type's description without accents, taken with the current item row's
  // site sale type.
  d.rotulo = RemoverAcentos(ObterDescricaoTipoVenda(
      static_cast<qint16>(De(MD->cdsVendaItem, "VIT_TIPOVENDASITE").AsInteger()), static_cast<qint16>(d.tipoVenda), 0));
  LerIdentificacao(d, imp);
  d.observacao = De(MD->cdsVendaDelivery, "VDE_OBSGERAL").AsString();
  LerCliente(d, LarguraImpressora(imp));

  int tipoVendaSite = De(venda, "VEN_TIPOVENDASITE").AsInteger();
  MD->AgruparVendaItem(MD->iLOJ_CODIGO, d.data, d.controle, tipoVendaSite);
  LerTotais(d);

  // Tables take the conferring waiter and the three table footer messages; other types get the
  // three card messages only with the title.
  if (d.tipoVenda == 3) {
    d.garcom = De(MD->cdsVendaMesa, "GAR_CODIGOCONFERENCIA").AsInteger();
    if (d.garcom > 0) {
      const auto q = Consulta("SELECT    FUN_NOME FROM    CADFUNCIONARIO WHERE    LOJ_CODIGO = " +
                              QString::number(MD->iLojaPadrao) + " AND    FUN_CODIGO = " + QString::number(d.garcom));
      if (TemLinha(q)) d.nomeGarcom = q->FieldByName("FUN_NOME").AsString();
    }
    d.mensagens = QStringList{ValorConfiguracao("CFG_MENSRODAVENDMESA1"), ValorConfiguracao("CFG_MENSRODAVENDMESA2"),
                              ValorConfiguracao("CFG_MENSRODAVENDMESA3")};
  } else if (ImprimirTitulo) {
    d.mensagens = QStringList{ValorConfiguracao("CFG_MENSRODAVENDCART1"), ValorConfiguracao("CFG_MENSRODAVENDCART2"),
                              ValorConfiguracao("CFG_MENSRODAVENDCART3")};
  }
  d.loja = LerDadosLoja();
  return d;
}

void Imprimir(FolhaConferencia& folha, const DadosConferencia& d, qint16 QtdePessoas, bool ImprimirTitulo) {
  const tImpressora& imp = folha.Impressora();
  // A wide sheet indents the total lines by 9 spaces, a narrow one by 1.
  const QString margem(folha.Larga() ? 9 : 1, u' ');
  const QString& sym = d.simbolo;
  const QString semValorFiscal = imp.AExpandido + AlinharTexto(QStringLiteral("SEM VALOR FISCAL"), u'C', 24, true) + imp.DExpandido;

  folha.Linha(semValorFiscal);
  // The store header prints here only on thermal printers.
  if (imp.Termica == u"S") ImprimirCabecalhoLoja(folha.Arquivo(), folha.LinhaAtual(), imp, folha.Loja());
  if (ImprimirTitulo) {
    folha.Linha(imp.AExpandido + AlinharTexto(QStringLiteral("CONFERENCIA"), u'C', 24, true) + imp.DExpandido);
    folha.Tracos();
  }
  // This service has no operator: the operator column stays blank.
  ImprimirLinhasPkt(folha, d.terminal, " ABER: " + QString::number(d.abertura) + " OPE: ", QString(), d.data,
                    QStringLiteral("hh:nn:ss"), d.tipoVenda != 3);
  for (qsizetype i = 0; i < d.identificacao.size(); ++i) {
    if (i == 0 && d.identificacaoNaHora) folha.MesmaLinha(d.identificacao[i]);
    else folha.Linha(d.identificacao[i]);
  }
  if (!EstaVazio(d.observacao)) ImprimirObservacaoGeral(folha, d.observacao);
  if (d.comCliente) {
    folha.Linha("Cliente: " + d.cliente);
    folha.Tracos();
  }
  folha.CabecalhoColunas();
  ImprimirItensAgrupados(folha, sym, sym, true, d.mascaraQuantidade);
  folha.Tracos();

  const auto total = [&](const LinhaTotal& linha) {
    const QString rotulo =
        linha.cortarRotulo ? TextoEsquerda(linha.rotulo, 24) : AlinharTexto(linha.rotulo, u'E', 24, false);
    // Each total line: margin, 24-column label, a space, the symbol in 4 columns and the amount
    // right-aligned in 10.
    folha.Linha(margem + rotulo + " " + TextoEsquerda(sym, 4) + AlinharTexto(F14(linha.valor), u'D', 10, false));
  };
  if (d.blocoSubtotal) {
    folha.Linha(semValorFiscal);
    folha.Tracos();
    total({QStringLiteral("SUBTOTAL"), d.subtotal, true});
  }
  for (const LinhaTotal& linha : d.totais) total(linha);
  // The rule under the amounts prints only when the total differs from the subtotal, as after a
  // charge, a discount or a table credit.
  if (d.total != d.subtotal) folha.Linha(margem + QString(24, u' ') + " " + QString(14, u'-'));
  // TOTAL PEDIDO prints expanded with its amount in 7 columns; the other currencies follow below
  // it in the same layout.
  folha.Linha(margem + TextoEsquerda(QStringLiteral("TOTAL PEDIDO"), 16) + " " + imp.AExpandido + TextoEsquerda(sym, 4) +
              AlinharTexto(F7(d.total.ComoReal()), u'D', 7, false) + imp.DExpandido);
  for (const auto& [simbolo, valor] : d.outrasMoedas) {
    folha.Linha(margem + QString(16, u' ') + " " + imp.AExpandido + TextoEsquerda(simbolo, 4) +
                AlinharTexto(F7(valor.ComoReal()), u'D', 7, false) + imp.DExpandido);
  }
  if (QtdePessoas > 1) {
    folha.Tracos();
    // For example a total of 100.00 over 3 people gives 33.333..., which ValorPorPessoa formats.
    const double porPessoa = d.total.ComoReal() / QtdePessoas;
    folha.Linha(AlinharTexto(QString::number(QtdePessoas), u'D', 2, true) + " PESSOAS - VLR. IND.  " +
                TextoEsquerda(sym, 4) + " " + ValorPorPessoa(folha, porPessoa));
  }
  if (d.garcom > 0) {
    folha.Tracos();
    // The waiter line is cut to the sheet's width.
    folha.Linha(("Garcom: " + QString::number(d.garcom) + " " + d.nomeGarcom.trimmed()).left(folha.Largura()));
  }

  ImprimirRodape(folha.Arquivo(), folha.LinhaAtual(), imp, folha.Loja());
  ImprimirMensagensRodape(folha, d.mensagens);
  ImprimirFimBobina(folha);
}

}  // namespace

bool DescontoItemRateado() {
  // True only when both settings are S and MD->gb_PDVTrabNotaFiscCons is false.
  return ValorConfiguracao("CFG_DESCTORATEITEM") == u"S" && ValorConfiguracao("CFG_MESDESCTO") == u"S" &&
         !MD->gb_PDVTrabNotaFiscCons;
}

void ImprimirObservacaoGeral(FolhaConferencia& folha, const QString& Texto) {
  // The text goes through Windows-1252 so that RemoverCaracteresEspeciais works on bytes;
  // characters without a byte become '?' first.
  const QString texto = "Obs.: " + DeAnsi(RemoverCaracteresEspeciais(ParaAnsi(Texto), false, false));
  const int w = folha.Largura();
  // Split into lines of the sheet's width; for example 90 characters on a 40-column sheet give
  // lines of 40, 40 and 10.
  for (qsizetype i = 0; i < texto.size(); i += w) folha.Linha(texto.mid(i, w));
  folha.Tracos();
}

bool ImprimirConferencia(qint16 QtdePessoas, bool ImprimirTitulo) {
  // A sale without items prints nothing and counts as success.
  if (MD->cdsVendaItem.IsEmpty()) return true;
  const int tipoVenda = De(MD->cdsVenda, "VEN_TIPOVENDA").AsInteger();
  const std::int16_t relatorio = RelatorioDoTipoVenda(tipoVenda);
  // A sale type without a report raises, naming the type and the sale's control.
  if (relatorio == 0) {
    throw Excecao(FalhaTipoVendaSemConferencia(tipoVenda, De(MD->cdsVenda, "VEN_CONTROLE").AsString()));
  }
  tImpressora imp;
  CarregarImpressora(relatorio, imp);
  if (!imp.ImpressoraSelecionada || EstaVazio(imp.Porta)) throw Excecao(FalhaSemImpressora(relatorio, false));
  // The receipt groups are closed on every path.
  struct FecharGrupos {
    ~FecharGrupos() { MD->cdsItemAgrupado.Close(); }
  } fecharGrupos;
  // Read after the guard exists, so the item groups are closed even when reading throws.
  const DadosConferencia d = Ler(tipoVenda, relatorio, imp, ImprimirTitulo);

  // A false from ImprimirFolha returns false without recording the emission.
  if (!ImprimirFolha(imp, d.loja, [&](FolhaConferencia& folha) { Imprimir(folha, d, QtdePessoas, ImprimirTitulo); })) {
    return false;
  }
  RegistrarImpressaoRelatorio(d.relatorio, d.controle);
  return true;
}
