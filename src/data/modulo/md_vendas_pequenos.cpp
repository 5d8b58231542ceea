// The global instances of the small sale data modules (set by the program entry).
#include "data/modulo/md_cliente.h"
#include "data/modulo/md_delivery.h"
#include "data/modulo/md_mesa.h"

TmdMesa* mdMesa = nullptr;
TmdDelivery* mdDelivery = nullptr;
TmdCliente* mdCliente = nullptr;

TmdDelivery::TmdDelivery() { mdDelivery = this; }

TmdDelivery::~TmdDelivery() {
  if (mdDelivery == this) mdDelivery = nullptr;
}
