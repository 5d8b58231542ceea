// The global instances of the small sale data modules (set by the program entry).
#include "data/md_cliente.h"
#include "data/md_delivery.h"
#include "data/md_mesa.h"

TmdMesa* mdMesa = nullptr;
TmdDelivery* mdDelivery = nullptr;
TmdCliente* mdCliente = nullptr;

TmdDelivery::TmdDelivery() { mdDelivery = this; }

TmdDelivery::~TmdDelivery() {
  if (mdDelivery == this) mdDelivery = nullptr;
}
