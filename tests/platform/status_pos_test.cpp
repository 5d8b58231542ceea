/*
 * Tests the POS printer status reader. Four status bytes are decoded into a set of StatusPos
 * flags, and LeitorStatusPos fetches those bytes from a port given as text. A "TCP:" port reaches
 * a fake network printer, and a terminal path reaches a fake serial printer on a pseudo-terminal
 * pair. Any other name yields only stNaoSerial without raising. A printer that is reached but
 * gives no usable answer, or a port that cannot be reached, raises ErroEntradaSaida.
 */
#include "platform/status_pos.h"

#include <gtest/gtest.h>

#include "platform/erro_entrada_saida.h"
#include "support/impressora_pos_teste.h"
#include "support/pty_teste.h"

namespace {

// Builds the expected set from a list so that each case can name its flags. An empty list gives
// the empty set.
ConjuntoStatusPos Conjunto(std::initializer_list<StatusPos> flags) {
  ConjuntoStatusPos s;
  for (StatusPos f : flags) s.Incluir(f);
  return s;
}

// A fresh reader for every read, with its port set before the read, so nothing carries over
// between cases.
ConjuntoStatusPos Ler(const QString& porta) {
  LeitorStatusPos leitor;
  leitor.DefinirPorta(porta);
  return leitor.LerStatusImpressora();
}

}  // namespace

// An all-0x12 answer gives no flag, and every other row is read against it. One flag can come from
// several bytes: stErro comes from the second byte or from the third.
TEST(StatusPos, StatusBitsGiveTheirFlags) {
  using S = StatusPos;
  struct Caso {
    std::uint8_t bytes[4];
    ConjuntoStatusPos esperado;
  };
  const Caso casos[] = {
      {{0x12, 0x12, 0x12, 0x12}, {}},
      {{0x16, 0x12, 0x12, 0x12}, Conjunto({S::stGavetaAberta})},
      {{0x1A, 0x32, 0x12, 0x72}, Conjunto({S::stSemPapel, S::stOffLine})},
      {{0x1A, 0x16, 0x12, 0x12}, Conjunto({S::stOffLine, S::stTampaAberta})},
      {{0x12, 0x52, 0x12, 0x12}, Conjunto({S::stErro})},
      {{0x12, 0x12, 0x1A, 0x12}, Conjunto({S::stErro})},
      {{0x12, 0x12, 0x32, 0x12}, Conjunto({S::stErro})},
      {{0x12, 0x12, 0x52, 0x12}, Conjunto({S::stErro})},
      {{0x12, 0x12, 0x12, 0x1E}, Conjunto({S::stPoucoPapel})},
      {{0x12, 0x12, 0x12, 0x7E}, Conjunto({S::stPoucoPapel, S::stSemPapel})},
  };
  for (const Caso& c : casos) {
    // The bytes are copied into ints because raw uint8_t values would print as characters.
    SCOPED_TRACE(testing::PrintToString(std::vector<int>(c.bytes, c.bytes + 4)));
    EXPECT_EQ(InterpretarStatusPos(c.bytes), c.esperado);
  }
}

// Both ':' and '_' are accepted between the host and the port of a TCP name.
TEST(StatusPos, NetworkPrinterAnswers) {
  ImpressoraPosTcp pronta(kPosPronta);
  EXPECT_TRUE(Ler(QStringLiteral("TCP:127.0.0.1:%1").arg(pronta.Porta())).Vazio());
  EXPECT_TRUE(Ler(QStringLiteral("TCP:127.0.0.1_%1").arg(pronta.Porta())).Vazio());

  ImpressoraPosTcp semPapel({0x1A, 0x32, 0x12, 0x72});
  EXPECT_EQ(Ler(QStringLiteral("TCP:127.0.0.1:%1").arg(semPapel.Porta())),
            Conjunto({StatusPos::stSemPapel, StatusPos::stOffLine}));
}

// Each of these ends in an exception, not in an empty or partial set. The cases are: fake printers
// whose second answer differs from the ready printer's, a port where nothing listens, a terminal
// with nobody on the other side, and a device path that does not exist.
TEST(StatusPos, PrinterThatDoesNotAnswerFailsTheRead) {
  ImpressoraPosTcp muda({0x12, -1, 0x12, 0x12});
  ImpressoraPosTcp confusa({0x12, 0x00, 0x12, 0x12});
  ParPtyTeste linhaSemImpressora;
  const QString portas[] = {QStringLiteral("TCP:127.0.0.1:%1").arg(muda.Porta()),
                            QStringLiteral("TCP:127.0.0.1:%1").arg(confusa.Porta()),
                            QStringLiteral("TCP:127.0.0.1:1"),  // nothing listens there
                            linhaSemImpressora.Terminal(), QStringLiteral("/dev/quorin-serial-ausente")};
  for (const QString& porta : portas) {
    SCOPED_TRACE(porta.toStdString());
    EXPECT_THROW(Ler(porta), ErroEntradaSaida);
  }
}

// The fake printer answers on the master side while the reader opens the terminal side as its
// serial port.
TEST(StatusPos, SerialPrinterOnATerminalLine) {
  ParPtyTeste par;
  ImpressoraPosSerial impressora(par.Mestre(), {0x12, 0x16, 0x12, 0x12});
  EXPECT_EQ(Ler(par.Terminal()), Conjunto({StatusPos::stTampaAberta}));
}

TEST(StatusPos, PortsThatAreNeitherSerialNorNetworkAreNotAsked) {
  // /dev/null opens but is no terminal line; the others are not even opened.
  for (const QString& porta : {QStringLiteral("LPT1"), QStringLiteral("USB001"), QStringLiteral("COZINHA"),
                               QStringLiteral("/dev/null"), QString()}) {
    SCOPED_TRACE(porta.toStdString());
    // Even the empty name reads as stNaoSerial, without throwing.
    EXPECT_EQ(Ler(porta), Conjunto({StatusPos::stNaoSerial}));
  }
}
