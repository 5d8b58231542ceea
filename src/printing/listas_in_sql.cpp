/*
 * Example: 3200 numbers give lists of 1500, 1500 and 200; no numbers give no list.
 */
#include "printing/listas_in_sql.h"

QStringList ListasInSQL(const QStringList& Itens) {
  QStringList listas;
  for (qsizetype inicio = 0; inicio < Itens.size(); inicio += kMaximoValoresIn)
    listas << Itens.mid(inicio, kMaximoValoresIn).join(u',');
  return listas;
}
