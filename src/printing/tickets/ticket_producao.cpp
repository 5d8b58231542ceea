#include "printing/tickets/ticket_producao.h"

#include <QSet>

#include "data/excecao.h"
#include "data/funcoes/funcoes_log.h"
#include "data/modulo/md.h"
#include "printing/ajuste_configuracao.h"
#include "printing/impressoras/cabecalho_rodape.h"
#include "printing/falha_impressao.h"
#include "printing/tickets/impressora_departamento.h"
#include "printing/tickets/marcar_ticket_producao.h"
#include "printing/tickets/selecao_ticket_producao.h"

namespace {

const QString kNomeTotem = QStringLiteral("AA Olvo");

}  // namespace

TAjustesCupomProducao LerAjustesCupomProducao() {
  TAjustesCupomProducao a;
  a.Espera = ValorConfiguracao("CFG_ENVIITEMESPEPROD") == u"S";
  a.LinhaComposicao = ValorConfiguracao("CFG_COMPIMPRLINHAPRODUCAO") == u"S";
  a.LinhaCombinacao = MD->bCFG_COMBIMPLINHADPI;
  a.RodapeLoja = MD->sCFG_RODAPEPRODUCAO == u"S";
  a.ImprimirQuantidade = MD->gb_CFGVOIMPRIMIRQTDEPRODUCAO;
  a.Agrupar = MD->bCFG_AGRUPARPRODUTODEPTO;
  a.Cabecalho = LerAjustesCabecalhoProducao();
  return a;
}

ResultadoTicketProducao ImprimirTicketDepartamento(const QString& Departamento,
                                                   const std::vector<TLinhaGrupoProducao>& Linhas,
                                                   int ControleImpressao, const QString& NomeTipoVenda, bool Venda,
                                                   const QDate& CaixaImpressao, int VendaImpressao,
                                                   const TAjustesCupomProducao& Ajustes,
                                                   const TEtapasTicketProducao& Etapas) {
  if (Linhas.empty()) return {};
  const int terminal = TerminalImpressoraProducao(Linhas.front(), Venda, Etapas.PdvPorTipoVenda);
  TImpressoraDepartamento impressora = CarregarImpressoraDepartamento(Departamento, terminal);
  AplicarImpressoraMestre(impressora);

  if (impressora.Imp.Porta.isEmpty()) {
    const QString texto = "Nenhuma impressora definida para o departamento " + Departamento + " no PDV " +
                          QString::number(terminal);
    GravarLog("[EP999] ImprimeItensPorDepto - " + texto);
    GravaLogMemoFalhaImpressao(QStringLiteral("EP999"), texto);
    ResultadoTicketProducao falha;
    falha.Falhou = true;
    return falha;
  }

  TAjustesCupomProducao ajustes = Ajustes;
  // The store header that ends a ticket on a printer that is not thermal is read now, so that a
  // missing setting fails the slot before the port is opened, not in the middle of a ticket.
  if (ajustes.RodapeLoja && impressora.Imp.Termica != u"S") ajustes.Loja = LerDadosLoja();

  TCupomProducao cupom(impressora, ajustes, {Etapas.Cabecalho, Etapas.DescricaoComposicao, Etapas.Observacoes});
  ResultadoTicketProducao resultado = cupom.Imprimir(Linhas, ControleImpressao, Venda, NomeTipoVenda == kNomeTotem);

  // What the department printed of its own: the copies a control department prints of other
  // departments' rows do not count for their items.
  const int departamento = Departamento.toInt();
  QSet<int> proprios;
  for (const TLinhaGrupoProducao& r : Linhas) {
    if (r.DPI_CODIGO != departamento) continue;
    for (int numero : NumerosDaLista(r.VIT_NUMLANCTOIMPRESSAO)) proprios.insert(numero);
  }
  resultado.ItensImpressos.removeIf([&proprios](int numero) { return !proprios.contains(numero); });

  if (!impressora.PorItem && !resultado.Falhou) {
    try {
      resultado.ItensMarcados = MarcarTicketProducao(Linhas, departamento, Venda, CaixaImpressao, VendaImpressao);
    } catch (const std::exception& erro) {
      // The ticket printed: its items stay counted as printed, for the distribution's closing pass
      // to mark; the slot reports the failure.
      RegistrarFalhaImprimirDepto(MensagemDoErro(erro));
      resultado.Falhou = true;
    }
  }
  return resultado;
}
