#pragma once
// The lock table of the handhelds: one row per table, card or pre-sale that a handheld ("pocket")
// holds locked, with the pool slot of the transaction that holds it. Owned by the data module and
// used only under its lock.
#include <QDateTime>
#include <QString>
#include <QtGlobal>
#include <vector>

#include "platform/espera_sem_trava.h"

struct RegistroTravamento {
  qint16 Pocket = 0;      // number of the handheld that holds the lock
  QString Tipo;           // 1 character: "M" table, "C" card, "P" pre-sale
  qint32 Controle = 0;    // table number, card number or the pre-sale's random control number
  qint16 Transacao = 0;   // pool slot (1 to 50); its selector is slot + 10
  QDateTime Inicio;       // when the lock was taken
};

class TTabelaTravamento {
 public:
  // The row of a kind and number, or null. At most one row exists per kind and number.
  const RegistroTravamento* Localizar(const QString& Tipo, qint32 Controle) const;
  // Copies of every row of a pocket, in the order they were added.
  std::vector<RegistroTravamento> DoPocket(qint16 Pocket) const;
  // Adds a row (Tipo cut to 1 character); a row of the same kind and number is replaced.
  void Acrescentar(RegistroTravamento registro);
  // Deletes the row of a kind and number; false when there is none.
  bool Apagar(const QString& Tipo, qint32 Controle);
  void Limpar();
  int RecordCount() const { return static_cast<int>(registros_.size()); }
  const std::vector<RegistroTravamento>& Registros() const { return registros_; }

  // The lock the table's writes need (the data module's); none until set.
  TravaExigida travaExigida;

 private:
  std::vector<RegistroTravamento> registros_;
};
