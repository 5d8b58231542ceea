/*
 * Tests how a device URI is turned into a port name, and checks that the CUPS scheduler's queues
 * are listed and opened as installed printers.
 */
#include "platform/impressoras_instaladas.h"

#include <gtest/gtest.h>

#include "support/cups_teste.h"

TEST(ImpressorasInstaladas, PortNameOfADeviceUri) {
  // The default port 9100 is dropped. Serial and parallel paths lose their options and gain a
  // colon, and usb and ipp give only their scheme.
  const std::pair<QString, QString> casos[] = {
      {"socket://192.168.0.10", "IP_192.168.0.10"},
      {"socket://192.168.0.10:9100", "IP_192.168.0.10"},
      {"socket://192.168.0.10:9101/", "IP_192.168.0.10_9101"},
      {"serial:/dev/ttyS0?baud=9600+bits=8", "/dev/ttyS0:"},
      {"serial:COM3", "COM3:"},
      {"parallel:/dev/lp0", "/dev/lp0:"},
      {"usb://EPSON/TM-T20?serial=X1.2", "USB"},
      {"ipp://servidor.local:631/printers/bar", "IPP"},
      {"", ""},
  };
  for (const auto& [uri, porta] : casos) EXPECT_EQ(PortaDoUriDispositivo(uri), porta) << uri.toStdString();
}

TEST(ImpressorasInstaladas, QueuesOfTheSchedulerAreTheInstalledPrinters) {
  FilaCupsTeste fila(QStringLiteral("Balcao"), QStringLiteral("socket://10.1.2.3:9101"));
  EXPECT_TRUE(ImpressorasInstaladas().contains(fila.Nome()));
  // Opening by the name in capitals finds the queue, so names match without case.
  const ImpressoraAberta aberta = AbrirImpressora(fila.Nome().toUpper());
  EXPECT_EQ(aberta.uriDispositivo, QStringLiteral("socket://10.1.2.3:9101"));
  EXPECT_THROW(AbrirImpressora(QStringLiteral("FilaQueNaoExiste")), ErroImpressora);
}
