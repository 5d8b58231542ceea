#include "printing/tickets/marcar_ticket_producao.h"

#include "data/funcoes/funcoes_texto.h"
#include "printing/tickets/marcacao_impressos.h"

QSet<int> MarcarTicketProducao(const std::vector<TLinhaGrupoProducao>& Linhas, int Departamento, bool Venda,
                          const QDate& CaixaImpressao, int VendaImpressao) {
  TMarcacaoImpressos marcacao;
  for (const TLinhaGrupoProducao& r : Linhas) {
    if (r.DPI_CODIGO != Departamento) continue;  // a control department's copy
    const bool preVenda = r.Tipo == 1 && !Venda;
    if (preVenda && !EstaVazio(r.PRV_CONTROLE)) {
      marcacao.PreVenda(r.PRV_CONTROLE, r.VIT_NUMLANCTOIMPRESSAO);
    } else if (preVenda || EstaVazio(r.VIT_ESPERAPROD) || r.VIT_ESPERAPROD == u"N") {
      marcacao.Venda(CaixaImpressao, VendaImpressao, r.VIT_NUMLANCTOIMPRESSAO);
    }  // else held for production
  }
  return marcacao.Gravar();
}
