/*
 * Checks how DestinoDaPorta splits a printer port text into a queue on a host or a path, and
 * whether it marks that path as a device. HostLocal decides which host names stand for this
 * machine, whose queues get an empty host.
 */
#include "platform/destino_porta.h"

#include <gtest/gtest.h>

#include <QHostInfo>

TEST(DestinoPorta, PortTextsOfTheInstallation) {
  struct Caso {
    QString porta;
    DestinoPorta::Tipo tipo;
    QString host, fila, caminho;
    bool dispositivo;
  };
  using T = DestinoPorta::Tipo;
  const Caso casos[] = {
      {R"(\\localhost\COZINHA)", T::Fila, "", "COZINHA", "", false},
      {R"(\\LocalHost\Bar)", T::Fila, "", "Bar", "", false},
      {R"(\\127.0.0.1\Bar)", T::Fila, "", "Bar", "", false},
      {R"(\\servidor\COPA)", T::Fila, "servidor", "COPA", "", false},
      {R"(  \\servidor\COPA  )", T::Fila, "servidor", "COPA", "", false},
      {"COM1", T::Caminho, "", "", "/dev/ttyS0", true},
      {"com3:", T::Caminho, "", "", "/dev/ttyS2", true},
      {"LPT1", T::Caminho, "", "", "/dev/lp0", true},
      {"lpt2:", T::Caminho, "", "", "/dev/lp1", true},
      {"/dev/usb/lp0", T::Caminho, "", "", "/dev/usb/lp0", true},
      {"/tmp/ticket.txt", T::Caminho, "", "", "/tmp/ticket.txt", false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.porta.toStdString());
    const DestinoPorta d = DestinoDaPorta(c.porta);
    EXPECT_EQ(d.tipo, c.tipo);
    EXPECT_EQ(d.host, c.host);
    EXPECT_EQ(d.fila, c.fila);
    // Only path rows check caminho, because queue rows leave it empty.
    if (c.tipo == T::Caminho) {
      EXPECT_EQ(d.caminho, c.caminho);
    }
    EXPECT_EQ(d.dispositivo, c.dispositivo);
  }
}

TEST(DestinoPorta, NamesThatAreNoQueueNorDevice) {
  // A file on a share has more than a queue name after the host; COM0 names no device.
  for (const QString& porta : {QStringLiteral(R"(\\servidor\share\ticket.txt)"), QStringLiteral("COM0"),
                              QStringLiteral("COMANDA")}) {
    SCOPED_TRACE(porta.toStdString());
    const DestinoPorta d = DestinoDaPorta(porta);
    EXPECT_EQ(d.tipo, DestinoPorta::Tipo::Caminho);
    EXPECT_FALSE(d.dispositivo);
  }
}

TEST(DestinoPorta, ThisMachinesOwnNameIsLocal) {
  // Needs the machine to have a host name. The uppercase form checks that the match ignores case.
  const QString proprio = QHostInfo::localHostName();
  ASSERT_FALSE(proprio.isEmpty());
  EXPECT_TRUE(HostLocal(proprio.toUpper()));
  EXPECT_TRUE(DestinoDaPorta(R"(\\)" + proprio + R"(\FILA)").host.isEmpty());
  EXPECT_FALSE(HostLocal(QStringLiteral("outra-maquina-que-nao-existe")));
}
