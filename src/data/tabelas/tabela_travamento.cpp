/*
 * Keeps the handheld locks in a plain vector searched linearly. Acrescentar deletes any row of the
 * same kind and number before appending, which keeps at most one row per pair. Each write first
 * checks that the caller holds the table's lock.
 */
#include "data/tabelas/tabela_travamento.h"

#include <algorithm>

const RegistroTravamento* TTabelaTravamento::Localizar(const QString& Tipo, qint32 Controle) const {
  for (const RegistroTravamento& r : registros_) {
    if (r.Tipo == Tipo && r.Controle == Controle) return &r;
  }
  return nullptr;
}

std::vector<RegistroTravamento> TTabelaTravamento::DoPocket(qint16 Pocket) const {
  std::vector<RegistroTravamento> linhas;
  for (const RegistroTravamento& r : registros_) {
    if (r.Pocket == Pocket) linhas.push_back(r);
  }
  return linhas;
}

void TTabelaTravamento::Acrescentar(RegistroTravamento registro) {
  travaExigida.Exigir("TTabelaTravamento::Acrescentar");
  // Tipo is cut before the delete, so the replacement is matched the way rows are stored.
  registro.Tipo = registro.Tipo.left(1);
  Apagar(registro.Tipo, registro.Controle);
  registros_.push_back(std::move(registro));
}

bool TTabelaTravamento::Apagar(const QString& Tipo, qint32 Controle) {
  travaExigida.Exigir("TTabelaTravamento::Apagar");
  // remove_if keeps the remaining rows in the order they were added, which DoPocket relies on.
  const auto fim = std::remove_if(registros_.begin(), registros_.end(), [&](const RegistroTravamento& r) {
    return r.Tipo == Tipo && r.Controle == Controle;
  });
  const bool achou = fim != registros_.end();
  registros_.erase(fim, registros_.end());
  return achou;
}

void TTabelaTravamento::Limpar() {
  travaExigida.Exigir("TTabelaTravamento::Limpar");
  registros_.clear();
}
