/*
 * Collects the mark-printed UPDATE statements and runs them as a claim. Venda and PreVenda add
 * items under a statement prefix, and Acrescentar merges equal prefixes and repeated numbers.
 * Reservar runs each prefix with its items cut into IN lists inside a new transaction owned by the
 * returned TReservaImpressos; Gravar reserves and commits in one step. A claim is rolled back when
 * destroyed or move-assigned over unless Confirmar ran first.
 */
#include "printing/tickets/marcacao_impressos.h"

#include <algorithm>
#include <utility>

#include "data/banco/data_sql.h"
#include "data/modulo/md.h"
#include "printing/listas_in_sql.h"
#include "printing/sql_itens_impressao.h"

namespace {

// The rows the item loading read: store 1, whatever the configured store.
QString Loja() { return QString::number(kLojaImpressao); }

}  // namespace

void TMarcacaoImpressos::Venda(const QDate& CAI_DATA, int VEN_CONTROLE, const QString& Itens) {
  Acrescentar("UPDATE VENDAITEM    SET VIT_IMPR = 'S'  WHERE LOJ_CODIGO = " + Loja() +
                  "   AND CAI_DATA = " + DataTextoSQL(CAI_DATA.startOfDay()) +
                  "   AND VEN_CONTROLE = " + QString::number(VEN_CONTROLE) + "   AND VIT_NUMLANCTO IN ( ",
              Itens);
}

void TMarcacaoImpressos::PreVenda(const QString& PRV_CONTROLE, const QString& Itens) {
  Acrescentar("UPDATE PREVENDAITEM SET PVI_IMPR = 'S' WHERE    LOJ_CODIGO    = " + Loja() + " AND " +
                  "   PRV_CONTROLE  = " + PRV_CONTROLE + " AND " + "   PVI_NUMLANCTO IN ( ",
              Itens);
}

void TMarcacaoImpressos::Acrescentar(const QString& inicio, const QString& itens) {
  // Statements are matched by their exact prefix text, so the items of one sale share a statement,
  // and the vector keeps first-arrival order. Items "4,6" then "6,9" give 4,6,9.
  auto c = std::find_if(comandos_.begin(), comandos_.end(), [&](const Comando& x) { return x.inicio == inicio; });
  if (c == comandos_.end()) c = comandos_.insert(comandos_.end(), Comando{inicio, {}, {}});
  for (const QString& numero : itens.split(u',', Qt::SkipEmptyParts)) {
    if (!c->vistos.contains(numero)) {
      c->vistos.insert(numero);
      c->itens << numero;
    }
  }
}

TReservaImpressos::TReservaImpressos() = default;
TReservaImpressos::TReservaImpressos(TReservaImpressos&&) noexcept = default;

TReservaImpressos& TReservaImpressos::operator=(TReservaImpressos&& outra) noexcept {
  if (this != &outra) {
    // The claim this object held before is rolled back before the other's is taken.
    Desfazer();
    transacao_ = std::move(outra.transacao_);
    itens_ = std::move(outra.itens_);
  }
  return *this;
}

TReservaImpressos::~TReservaImpressos() { Desfazer(); }

void TReservaImpressos::Desfazer() noexcept {
  if (!transacao_) return;
  try {
    transacao_->Cancelar();
  } catch (const std::exception&) {
    // A transaction the server can no longer roll back ends with the connection; its rows stay
    // unmarked.
  }
  // The state is cleared even after a failed rollback, so the destructor's later Desfazer does
  // nothing.
  transacao_.reset();
  itens_.clear();
}

QSet<int> TReservaImpressos::Confirmar() {
  if (transacao_) {
    transacao_->Confirmar();
    transacao_.reset();
  }
  // The set is left empty, so a second Confirmar returns nothing.
  return std::exchange(itens_, {});
}

TReservaImpressos TMarcacaoImpressos::Reservar() const {
  TReservaImpressos reserva;
  if (comandos_.empty()) return reserva;
  FbConexao& conexao = MD->ibdConexaoImpressao;
  reserva.transacao_ = std::make_unique<FbTransacao>(conexao);
  for (const Comando& c : comandos_) {
    for (const QString& lista : ListasInSQL(c.itens)) {
      const QString sql = c.inicio + lista + ")";
      try {
        FbExecutar(conexao, *reserva.transacao_, sql, nullptr);
      } catch (const ErroBanco& erro) {
        TMD::RegistrarErroSQL("ExecutarSQL", erro, sql);
        throw ErroMarcacaoImpressos("Itens não marcados como impressos: " + lista, erro);  // the claim rolls back
      }
      // Numbers are recorded only after their statement succeeded; on a throw, the local reserva's
      // destructor rolls back the earlier ones.
      for (const QString& numero : lista.split(u',')) reserva.itens_.insert(numero.toInt());
    }
  }
  return reserva;
}

QSet<int> TMarcacaoImpressos::Gravar() const {
  try {
    // The temporary claim is committed within the same expression; on failure, the connection
    // check runs and the same exception is rethrown.
    return Reservar().Confirmar();
  } catch (const ErroMarcacaoImpressos& erro) {
    MD->VerificarConexaoPerdida(erro.Erro());
    throw;
  } catch (const ErroBanco& erro) {
    MD->VerificarConexaoPerdida(erro);
    throw;
  }
}
