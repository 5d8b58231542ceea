#pragma once
// A pooled transaction of the data module for one operation of the print road: taken and started
// when made (TMD::CriarTransacao raises when the pool has no free slot), released when it goes or
// at Liberar (an active transaction commits as it is released), so that no path keeps the slot, not
// even a start the server refuses.
#include <QtGlobal>

#include "data/modulo/md.h"

class TTransacaoPool {
 public:
  TTransacaoPool() : slot_(MD->CriarTransacao()) {
    try {
      MD->IniciarTransacao(Componente());
    } catch (...) {
      Liberar();  // not made, so not destroyed: the slot goes back here
      throw;
    }
  }
  ~TTransacaoPool() { Liberar(); }
  TTransacaoPool(const TTransacaoPool&) = delete;
  TTransacaoPool& operator=(const TTransacaoPool&) = delete;

  // The transaction selector of the slot.
  quint8 Componente() const { return static_cast<quint8>(slot_ + 10); }
  void Liberar() {
    if (slot_ > 0) MD->LiberarTransacao(slot_);
    slot_ = 0;
  }

 private:
  int slot_;
};
