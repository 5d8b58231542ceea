// The data module's currency conversion. It lives with the receipt functions because it rounds the
// converted amount through Arredondar, one of them.
#include "data/md.h"
#include "printing/funcoes_compartilhadas.h"

bool TMD::ConverterRealParaMoeda(int MOE_CODIGO, const QDateTime& Data, Moeda ValorReal, Moeda& ValorMoeda) {
  double fm = 0;
  double valor = 0;
  if (!CotacaoMoeda(MOE_CODIGO, Data, fm, valor)) return false;
  if (valor <= 0) {
    ValorMoeda = Moeda();
    return false;
  }
  const Moeda convertido = Moeda::Proporcao(ValorReal, Moeda::DeReal(fm), Moeda::DeReal(valor));
  ValorMoeda = Moeda::DeReal(Arredondar(-2, false, convertido));
  return true;
}
