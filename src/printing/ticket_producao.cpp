/*
 * Prints one department's production ticket. The settings are read into TAjustesCupomProducao, and
 * the terminal comes from the first line. The department printer is then loaded and adjusted by
 * AplicarImpressoraMestre, TCupomProducao prints the lines, and the lines are marked as printed
 * unless the printer prints per item.
 */
#include "printing/ticket_producao.h"

#include "data/funcoes_log.h"
#include "data/md.h"
#include "printing/ajuste_configuracao.h"
#include "printing/falha_impressao.h"
#include "printing/impressora_departamento.h"
#include "printing/marcar_ticket_producao.h"

namespace {

const QString kNomeTotem = QStringLiteral("AA Olvo");

}  // namespace

TAjustesCupomProducao LerAjustesCupomProducao() {
  TAjustesCupomProducao a;
  // Only exactly "S" counts, with case kept.
  a.Espera = ValorConfiguracao("CFG_ENVIITEMESPEPROD") == u"S";
  a.LinhaComposicao = ValorConfiguracao("CFG_COMPIMPRLINHAPRODUCAO") == u"S";
  a.LinhaCombinacao = MD->bCFG_COMBIMPLINHADPI;
  a.RodapeLoja = MD->sCFG_RODAPEPRODUCAO == u"S";
  a.PosicaoCliente = MD->bCFG_MESPOSICAOCLI;
  a.ImprimirQuantidade = MD->gb_CFGVOIMPRIMIRQTDEPRODUCAO;
  a.Agrupar = MD->bCFG_AGRUPARPRODUTODEPTO;
  return a;
}

ResultadoTicketProducao ImprimirTicketDepartamento(const QString& Departamento,
                                                   const std::vector<TLinhaGrupoProducao>& Linhas,
                                                   int ControleImpressao, const QString& NomeTipoVenda, bool Venda,
                                                   const QDate& CaixaImpressao, int VendaImpressao,
                                                   const TAjustesCupomProducao& Ajustes,
                                                   const TEtapasTicketProducao& Etapas) {
  // An empty line list returns a default result without loading any printer.
  if (Linhas.empty()) return {};
  // The terminal comes from the first line only, so every line of this call uses the same printer.
  const int terminal = TerminalImpressoraProducao(Linhas.front(), Venda, Etapas.PdvPorTipoVenda);
  TImpressoraDepartamento impressora = CarregarImpressoraDepartamento(Departamento, terminal);
  AplicarImpressoraMestre(impressora);

  // With no port, the failure is logged as EP999 and shown on screen, and the result is marked
  // failed with nothing printed.
  if (impressora.Imp.Porta.isEmpty()) {
    const QString texto = "Nenhuma impressora definida para o departamento " + Departamento + " no PDV " +
                          QString::number(terminal);
    GravarLog("[EP999] ImprimeItensPorDepto - " + texto);
    GravaLogMemoFalhaImpressao(QStringLiteral("EP999"), texto);
    ResultadoTicketProducao falha;
    falha.Falhou = true;
    return falha;
  }

  TCupomProducao cupom(impressora, Ajustes, {Etapas.Cabecalho, Etapas.DescricaoComposicao, Etapas.Observacoes});
  // The last argument is true only when the sale-type name equals kNomeTotem exactly.
  ResultadoTicketProducao resultado = cupom.Imprimir(Linhas, ControleImpressao, Venda, NomeTipoVenda == kNomeTotem);
  // Marking is skipped for per-item printers and after a failed print. toInt gives 0 for a
  // department code that is not a number.
  if (!impressora.PorItem && !resultado.Falhou)
    resultado.ItensMarcados = MarcarTicketProducao(Linhas, Departamento.toInt(), Venda, CaixaImpressao, VendaImpressao);
  return resultado;
}
