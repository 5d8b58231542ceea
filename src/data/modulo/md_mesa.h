#pragma once
// The table-sale data module; this program reads only the table's area text, which nothing sets.
#include <QString>

class TmdMesa {
 public:
  TmdMesa() = default;
  bool gb_MapaTransferecia = false;
  QString sMESA_AREA;
};

extern TmdMesa* mdMesa;
