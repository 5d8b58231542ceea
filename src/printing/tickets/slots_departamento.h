#pragma once
// The department slots of one distribution: up to 12 departments, each with the list of item
// numbers its production ticket prints (decimal numbers joined by "," without blanks). Slot n
// (from 1) holds the n-th department of the list.
#include <QString>
#include <QStringList>

class TSlotsDepartamento {
 public:
  static constexpr int kMaximo = 12;

  // The slot of a department (compared as text), from 1; 0 when it has none.
  int Slot(const QString& departamento) const { return static_cast<int>(departamentos_.indexOf(departamento)) + 1; }
  // Gives the department the next slot and returns it; raises Excecao when the 12 slots are taken.
  int Acrescentar(const QString& departamento);
  // Adds item numbers to a slot's list: the list when it is blank, else "," and the list after it.
  void AcrescentarItens(int slot, const QStringList& numeros);

  int Quantidade() const { return static_cast<int>(departamentos_.size()); }
  const QString& Departamento(int slot) const { return departamentos_[slot - 1]; }
  const QString& Itens(int slot) const { return itens_[slot - 1]; }

 private:
  QStringList departamentos_;
  QStringList itens_;
};
