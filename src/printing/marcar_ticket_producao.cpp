/*
 * Marks production rows as printed. The rows' item numbers are first grouped into the sale's group
 * or one group per pre-sale. Each group is then updated by one UPDATE inside a transaction on a
 * slot of its own. All the updates are committed together, and the slot is released on both the
 * normal and the raising path.
 */
#include "printing/marcar_ticket_producao.h"

#include <QStringList>
#include <algorithm>
#include <utility>

#include "data/data_sql.h"
#include "data/funcoes_texto.h"
#include "data/md.h"

namespace {

// The item lists of one statement, in the order of the rows.
struct Marcacao {
  QString PreVenda;  // empty: the request's sale
  QStringList Itens;
};

}  // namespace

void MarcarTicketProducao(const std::vector<TLinhaGrupoProducao>& Linhas, bool Venda, const QDate& CaixaImpressao,
                          int VendaImpressao) {
  // The rows of one pre-sale, and those of the sale, are marked by one statement each.
  std::vector<Marcacao> marcacoes;
  for (const TLinhaGrupoProducao& r : Linhas) {
    // Rows of type 1 count as pre-sale items only when the request is not a sale.
    const bool preVenda = r.Tipo == 1 && !Venda;
    QString chave;
    if (preVenda && !EstaVazio(r.PRV_CONTROLE))
      chave = r.PRV_CONTROLE;
    else if (!preVenda && !EstaVazio(r.VIT_ESPERAPROD) && r.VIT_ESPERAPROD != u"N")
      continue;  // held for production
    // Groups are searched linearly, so they keep the order in which their first row appeared.
    auto m = std::find_if(marcacoes.begin(), marcacoes.end(), [&](const Marcacao& x) { return x.PreVenda == chave; });
    if (m == marcacoes.end()) m = marcacoes.insert(marcacoes.end(), Marcacao{chave, {}});
    m->Itens << r.VIT_NUMLANCTOIMPRESSAO;
  }

  const int slot = MD->CriarTransacao();
  // The transaction is addressed by its slot plus 10, the same form the screen look-ups use for
  // their transaction.
  const auto seletor = static_cast<quint8>(slot + 10);
  try {
    MD->IniciarTransacao(seletor);
    const QString loja = QString::number(MD->iLOJ_CODIGO);
    for (const Marcacao& m : marcacoes) {
      const QString itens = m.Itens.join(u',');
      const QString sql =
          m.PreVenda.isEmpty()
              ? "UPDATE VENDAITEM    SET VIT_IMPR = 'S'  WHERE LOJ_CODIGO = " + loja +
                    "   AND CAI_DATA = " + DataTextoSQL(CaixaImpressao.startOfDay()) +
                    "   AND VEN_CONTROLE = " + QString::number(VendaImpressao) + "   AND VIT_NUMLANCTO IN ( " + itens + ")"
              : "UPDATE PREVENDAITEM SET PVI_IMPR = 'S' WHERE    LOJ_CODIGO    = " + loja + " AND " +
                    "   PRV_CONTROLE  = " + m.PreVenda + " AND " + "   PVI_NUMLANCTO IN ( " + itens + ")";
      MD->ExecutarSQL(sql, 0, seletor);
    }
    // Every group commits at once: a statement that raises skips the commit.
    MD->ConfirmarTransacao(seletor);
  } catch (...) {
    // The slot is released before the exception is rethrown, so a failed marking does not hold the
    // slot.
    MD->LiberarTransacao(slot);
    throw;
  }
  MD->LiberarTransacao(slot);
}
