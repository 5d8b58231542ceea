/*
 * Prints one department slot's production ticket. It filters and orders the ticket groups table to
 * the slot's items and copies its rows into TLinhaGrupoProducao values. It then passes them to
 * ImprimirTicketDepartamento, together with the sale's cash date and number, the ticket settings
 * and the step functions.
 */
#include "printing/tickets/imprime_itens_por_depto.h"

#include <QSet>
#include <vector>

#include "data/modulo/md.h"
#include "printing/tickets/cabecalho_producao.h"
#include "printing/descricao_composicao_producao.h"
#include "printing/observacoes_item.h"
#include "printing/tickets/pdv_por_tipo_venda.h"
#include "printing/tickets/selecao_ticket_producao.h"
#include "printing/tickets/ticket_producao.h"

namespace {

// The filter is switched off before the new one is set and on again after it. With espera, a named
// index puts VIT_ESPERAPROD ahead of the item and department order.
void Selecionar(TTabelaMemoria& t, const QList<int>& numeros, bool espera) {
  t.SetFiltered(false);
  t.DefinirFiltro(FiltroTicketProducao(numeros));
  t.SetFiltered(true);
  t.SetIndexFieldNames(QStringLiteral("VIT_NUMLANCTO;DPI_CODIGO"));
  if (espera) {
    t.ClearIndexDefs();
    t.SetIndexName(QString());
    t.AddIndex(QStringLiteral("EsperaProducao"), QStringLiteral("VIT_ESPERAPROD;VIT_NUMLANCTO;DPI_CODIGO"));
    t.SetIndexName(QStringLiteral("EsperaProducao"));
  }
}

}  // namespace

ResultadoTicketProducao ImprimeItensPorDepto(const QString& Departamento, const QString& ListaItens,
                                             int ControleImpressao, const QString& NomeTipoVenda, bool Venda) {
  TTabelaMemoria& grupos = MD->cdsVendaItemAgrupado;
  const TAjustesCupomProducao ajustes = LerAjustesCupomProducao();
  Selecionar(grupos, NumerosDaLista(ListaItens), ajustes.Espera);

  std::vector<TLinhaGrupoProducao> linhas;
  for (grupos.First(); !grupos.Eof(); grupos.Next()) linhas.push_back(LerLinhaGrupoProducao(grupos));
  // The table goes back to its first row, where the selection stays for the caller.
  grupos.First();

  const TTabelaMemoria& itens = MD->cdsImpressao;
  // The sale's date and number come from the current row of cdsImpressao, not from the group rows.
  const QDate caixa = itens.FieldByName(QStringLiteral("CAI_DATA")).AsDateTime().date();
  const int venda = itens.FieldByName(QStringLiteral("VEN_CONTROLE")).AsInteger();

  // The header, sale-type terminal, composition text and observation steps reach the ticket code
  // as functions in TEtapasTicketProducao.
  TEtapasTicketProducao etapas;
  etapas.Cabecalho = &ImprimirCabecalhoProducao;
  etapas.PdvPorTipoVenda = &PdvPorTipoVenda;
  etapas.DescricaoComposicao = &DescricaoComposicaoProducao;
  etapas.Observacoes = &ObservacoesDoItem;
  return ImprimirTicketDepartamento(Departamento, linhas, ControleImpressao, NomeTipoVenda, Venda, caixa, venda,
                                    ajustes, etapas);
}
