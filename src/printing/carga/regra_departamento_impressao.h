#pragma once
// The production department of the loaded sale items: the rows of a composite or combined item take
// the department of the group's first row in item-number order, whatever department their own
// products have; a plain row keeps its own.
class TRegraDepartamento {
 public:
  // The department of the next row of the item statement, given its group numbers (0 or below: none)
  // and its own product's department.
  int Departamento(int VIT_COMPOSTO, int VIT_COMBINADO, int DPI_CODIGO);

 private:
  int atual_ = 0;
  int ultimoComposto_ = -1;
  int ultimoCombinado_ = -1;
};
