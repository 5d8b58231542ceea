/*
 * Two predicates that choose the marking table. The flag is trimmed first, so a flag of blanks
 * alone means not held.
 */
#include "printing/tickets/marcas_producao.h"

#include "data/funcoes/funcoes_texto.h"

bool ItemDePreVenda(int Tipo, bool Venda) { return Tipo == 1 && !Venda; }

bool RetidoParaProducao(const QString& VIT_ESPERAPROD) {
  const QString espera = Aparar(VIT_ESPERAPROD);
  return !espera.isEmpty() && espera != u"N";
}
