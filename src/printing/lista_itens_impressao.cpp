/*
 * Checks each entry of the list and rebuilds the list from the trimmed entries, so only digits and
 * commas are returned.
 */
#include "printing/lista_itens_impressao.h"

#include <QStringList>

std::optional<QString> ListaItensValidada(const QString& sItens) {
  const QStringList entradas = sItens.split(u',');
  if (entradas.size() > kMaximoValoresIn) return std::nullopt;
  QStringList numeros;
  for (const QString& entrada : entradas) {
    const QString numero = entrada.trimmed();
    // An empty text splits into one empty entry, so it is refused here, as is "1,,2".
    if (numero.isEmpty()) return std::nullopt;
    for (const QChar c : numero) {
      if (c < u'0' || c > u'9') return std::nullopt;
    }
    numeros << numero;
  }
  return numeros.join(u',');
}
