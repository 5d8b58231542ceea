#include "printing/marcar_ticket_producao.h"

#include "data/data_sql.h"
#include "data/funcoes_texto.h"
#include "data/md.h"

void MarcarTicketProducao(const std::vector<TLinhaGrupoProducao>& Linhas, bool Venda, const QDate& CaixaImpressao,
                          int VendaImpressao) {
  const int slot = MD->CriarTransacao();
  const auto seletor = static_cast<quint8>(slot + 10);
  try {
    MD->IniciarTransacao(seletor);
    const QString loja = QString::number(MD->iLOJ_CODIGO);
    for (const TLinhaGrupoProducao& r : Linhas) {
      const bool preVenda = r.Tipo == 1 && !Venda;
      QString sql;
      if (preVenda && !EstaVazio(r.PRV_CONTROLE)) {
        sql = "UPDATE PREVENDAITEM SET PVI_IMPR = 'S' WHERE    LOJ_CODIGO    = " + loja + " AND " +
              "   PRV_CONTROLE  = " + r.PRV_CONTROLE + " AND " + "   PVI_NUMLANCTO IN ( " + r.VIT_NUMLANCTOIMPRESSAO +
              ")";
      } else if (preVenda || EstaVazio(r.VIT_ESPERAPROD) || r.VIT_ESPERAPROD == u"N") {
        sql = "UPDATE VENDAITEM    SET VIT_IMPR = 'S'  WHERE LOJ_CODIGO = " + loja +
              "   AND CAI_DATA = " + DataTextoSQL(CaixaImpressao.startOfDay()) +
              "   AND VEN_CONTROLE = " + QString::number(VendaImpressao) + "   AND VIT_NUMLANCTO IN ( " +
              r.VIT_NUMLANCTOIMPRESSAO + ")";
      } else {
        continue;
      }
      MD->ExecutarSQL(sql, 0, seletor);
    }
    MD->ConfirmarTransacao(seletor);
  } catch (...) {
    MD->LiberarTransacao(slot);
    throw;
  }
  MD->LiberarTransacao(slot);
}
