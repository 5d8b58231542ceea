#pragma once
// The delivery-sale data module: it holds the general observation lines of a delivery order.
#include <QStringList>

class TmdDelivery {
 public:
  // Makes itself the global mdDelivery.
  TmdDelivery();
  // Clears mdDelivery when it still names this module.
  ~TmdDelivery();
  TmdDelivery(const TmdDelivery&) = delete;
  TmdDelivery& operator=(const TmdDelivery&) = delete;

  QStringList slVDE_OBSGERAL;
};

extern TmdDelivery* mdDelivery;
