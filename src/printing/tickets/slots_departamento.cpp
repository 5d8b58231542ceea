/*
 * Fills department slots in arrival order; departamentos_ and itens_ grow together, so slot n
 * indexes both at n-1.
 */
#include "printing/tickets/slots_departamento.h"

#include "data/excecao.h"

int TSlotsDepartamento::Acrescentar(const QString& departamento) {
  if (departamentos_.size() >= kMaximo) {
    throw Excecao(QString("Mais de %1 departamentos de produção na impressão (departamento %2).")
                      .arg(kMaximo)
                      .arg(departamento));
  }
  departamentos_ << departamento;
  itens_ << QString();
  return Quantidade();
}

void TSlotsDepartamento::AcrescentarItens(int slot, const QStringList& numeros) {
  // The slot must be between 1 and Quantidade().
  QString& lista = itens_[slot - 1];
  const QString novos = numeros.join(u',');
  // A list of blanks alone is replaced: "" plus ["6","9"] gives "6,9", while "4" plus ["6","9"]
  // gives "4,6,9".
  lista = lista.trimmed().isEmpty() ? novos : lista + u',' + novos;
}
