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
    RegistrarFalhaImpressao(FalhaImpressao::EP999, texto, texto);
    ResultadoTicketProducao falha;
    falha.Falhou = true;  // the configuration's, not a fault that passes
    falha.Titulo = impressora.Titulo;
    return falha;
  }

  TAjustesCupomProducao ajustes = Ajustes;
  // The store header that ends a ticket on a printer that is not thermal is read now, so that a
  // missing setting fails the slot before the port is opened, not in the middle of a ticket.
  if (ajustes.RodapeLoja && impressora.Imp.Termica != u"S") ajustes.Loja = LerDadosLoja();

  const int departamento = Departamento.toInt();
  // Each ticket claims the marks of its department's own rows once its port is open.
  const auto reservar = [&](std::size_t inicio, std::size_t fim) {
    return MarcacaoTicketProducao(Linhas, inicio, fim, departamento, Venda, CaixaImpressao, VendaImpressao)
        .Reservar();
  };
  TCupomProducao cupom(impressora, ajustes,
                       {Etapas.Cabecalho, Etapas.DescricaoComposicao, Etapas.Observacoes, reservar});
  ResultadoTicketProducao resultado = cupom.Imprimir(Linhas, ControleImpressao, Venda, NomeTipoVenda == kNomeTotem);
  resultado.Titulo = impressora.Titulo;

  // What the department printed of its own: the copies a control department prints of other
  // departments' rows do not count for their items.
  QSet<int> proprios;
  for (const TLinhaGrupoProducao& r : Linhas) {
    if (r.DPI_CODIGO != departamento) continue;
    for (int numero : NumerosDaLista(r.VIT_NUMLANCTOIMPRESSAO)) proprios.insert(numero);
  }
  resultado.ItensImpressos.removeIf([&proprios](int numero) { return !proprios.contains(numero); });
  return resultado;
}
