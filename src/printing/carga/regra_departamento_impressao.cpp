/*
 * A group follows its first row seen: rows with composite 5 and departments 2 then 3 both get 2,
 * while a plain row takes its own.
 */
#include "printing/carga/regra_departamento_impressao.h"

int TRegraDepartamento::Departamento(int VIT_COMPOSTO, int VIT_COMBINADO, int DPI_CODIGO) {
  const bool grupo = VIT_COMPOSTO > 0 || VIT_COMBINADO > 0;
  if (!grupo) {
    atual_ = DPI_CODIGO;
  } else if (VIT_COMPOSTO != ultimoComposto_ || VIT_COMBINADO != ultimoCombinado_) {
    atual_ = DPI_CODIGO;
    ultimoComposto_ = VIT_COMPOSTO;
    ultimoCombinado_ = VIT_COMBINADO;
  }
  return atual_;
}
