/*
 * Finds the item in the observation table through its VIT_NumLancto index and reads forward while
 * the number matches. This changes the index and the cursor of the shared table.
 */
#include "printing/observacoes_item.h"

#include "data/modulo/md.h"

QStringList ObservacoesDoItem(int VIT_NumLancto) {
  TTabelaMemoria& obs = MD->cdsImpressaoObs;
  obs.SetIndexFieldNames(QStringLiteral("VIT_NumLancto"));
  QStringList textos;
  // For an item with no observations the list is returned empty.
  if (!obs.FindKey({Decimal{VIT_NumLancto, 0}})) return textos;
  for (; !obs.Eof() && obs.FieldByName(QStringLiteral("VIT_NumLancto")).AsInteger() == VIT_NumLancto; obs.Next())
    textos << obs.FieldByName(QStringLiteral("OBS_DESCRICAO")).AsString();
  return textos;
}
