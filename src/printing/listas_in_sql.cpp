#include "printing/listas_in_sql.h"

namespace {

constexpr qsizetype kItensPorLista = 1000;

}  // namespace

QStringList ListasInSQL(const QStringList& Itens) {
  QStringList listas;
  for (qsizetype inicio = 0; inicio < Itens.size(); inicio += kItensPorLista)
    listas << Itens.mid(inicio, kItensPorLista).join(u',');
  return listas;
}
