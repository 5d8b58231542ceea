/*
 * Asks the CONFIGGERAL row count once per request and treats more than one row as the key/value
 * layout.
 */
#include "printing/leiaute_configuracao.h"

#include "data/modulo/md.h"
#include "printing/memoria_requisicao.h"

bool ConfiguracaoChaveValor() {
  return UmaVezPorRequisicao(QStringLiteral("QtdeRegConfigGeral"), [] { return MD->QtdeRegConfigGeral(); }) > 1;
}
