/*
 * Picks the production label of a sale type. In the key/value layout, the store's CADTIPOVENDA
 * description is looked up once per request and kept under a key built from the site code. In the
 * legacy layout, or with no row, the answer is a fixed label by kind.
 */
#include "printing/impressoras/descricao_tipo_venda_producao.h"

#include <memory>
#include <optional>

#include "data/modulo/md.h"
#include "printing/impressoras/funcoes_compartilhadas.h"
#include "printing/leiaute_configuracao.h"
#include "printing/memoria_requisicao.h"

namespace {

// The sale type's production label; none when the look-up fails or finds no row.
std::optional<QString> DescricaoConfigurada(int TipoVendaSite) {
  std::unique_ptr<TConsulta> q;
  const QString sql = "SELECT TPV_DESCRICAOPRODUCAO FROM CADTIPOVENDA WHERE LOJ_CODIGO = " +
                      QString::number(MD->iLOJ_CODIGO) + "  AND TPV_CODIGO = " + QString::number(TipoVendaSite);
  // A failed query and an empty result both give none, so the fixed labels take over. A row with a
  // null description still wins and gives ":".
  if (MD->Consultar(sql, q, kTransacaoPrincipal) == kSqlConcluido && !q->IsEmpty()) {
    return RemoverAcentos(q->FieldByName(QStringLiteral("TPV_DESCRICAOPRODUCAO")).AsString()) + u':';
  }
  return std::nullopt;
}

}  // namespace

QString DescricaoTipoVendaProducao(int Tipo, int TipoVendaSite) {
  if (ConfiguracaoChaveValor()) {
    const std::optional<QString> descricao =
        UmaVezPorRequisicao("DescricaoTipoVendaProducao " + QString::number(TipoVendaSite),
                            [TipoVendaSite] { return DescricaoConfigurada(TipoVendaSite); });
    if (descricao) return *descricao;
  }
  switch (Tipo) {
    case 1: return QStringLiteral("PRE-VENDA:");
    case 3: return QStringLiteral("MESA:");
    case 4: return QStringLiteral("CARTAO:");
    default: return {};
  }
}
