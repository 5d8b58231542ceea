/*
 * Walks Linhas[Inicio, Fim), also bounded by the vector's size. It adds each of the department's
 * own rows' items to the pre-sale statement when the row is a pre-sale item with a pre-sale
 * number. Otherwise it adds them to the sale's statement, unless the row is held for production.
 */
#include "printing/tickets/marcar_ticket_producao.h"

#include "data/funcoes/funcoes_texto.h"
#include "printing/tickets/marcas_producao.h"

TMarcacaoImpressos MarcacaoTicketProducao(const std::vector<TLinhaGrupoProducao>& Linhas, std::size_t Inicio,
                                          std::size_t Fim, int Departamento, bool Venda, const QDate& CaixaImpressao,
                                          int VendaImpressao) {
  TMarcacaoImpressos marcacao;
  for (std::size_t i = Inicio; i < Fim && i < Linhas.size(); ++i) {
    const TLinhaGrupoProducao& r = Linhas[i];
    if (r.DPI_CODIGO != Departamento) continue;  // a control department's copy
    const bool preVenda = ItemDePreVenda(r.Tipo, Venda);
    if (preVenda && !EstaVazio(r.PRV_CONTROLE)) {
      marcacao.PreVenda(r.PRV_CONTROLE, r.VIT_NUMLANCTOIMPRESSAO);
    } else if (preVenda || !RetidoParaProducao(r.VIT_ESPERAPROD)) {
      marcacao.Venda(CaixaImpressao, VendaImpressao, r.VIT_NUMLANCTOIMPRESSAO);
    }
  }
  return marcacao;
}
