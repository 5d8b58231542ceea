/*
 * Tests the checker that CriarCheckImpressora builds from a printer name. Each test first sets up
 * a print queue with FilaCupsTeste, then asks the factory for a checker and reads its name, port
 * and mode, or runs VerificarStatus on it. The network cases point the queue at a local fake POS
 * printer whose replies are fixed per case, and the serial case uses a pseudo-terminal pair. The
 * factory takes its error text by reference, so the tests check whether that text was left alone
 * or filled in. The last test checks that ImpressoraPronta leaves a lock held by the calling
 * thread free while it waits on the printer.
 */
#include "printing/impressoras/check_impressora.h"

#include <cups/cups.h>
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <thread>

#include "platform/espera_sem_trava.h"

#include "support/cups_teste.h"
#include "support/impressora_pos_teste.h"
#include "support/pty_teste.h"
#include "support/servidor_tcp_teste.h"

namespace {

// Builds a raw socket URI on the loopback address, so the queue sends straight to the port where
// the fake printer listens.
QString UriDe(const ImpressoraPosTcp& impressora) {
  return QStringLiteral("socket://127.0.0.1:%1").arg(impressora.Porta());
}

}  // namespace

TEST(CheckImpressora, NameRulesFindTheInstalledPrinter) {
  FilaCupsTeste copa(QStringLiteral("Copa"), QStringLiteral("socket://127.0.0.1:9"));
  FilaCupsTeste comanda(QStringLiteral("COMANDA"), QStringLiteral("socket://127.0.0.1:9"));
  // The queue's real name is read back instead of the literal "Copa", and the cases build their
  // variants from it.
  const QString n = copa.Nome();
  struct Caso {
    QString nomeImpressora;
    QString achada;  // empty: no checker
  };
  const Caso casos[] = {
      {R"(\\localhost\)" + n, n},
      {R"(\\LOCALHOST\)" + n.toUpper(), n},
      {R"(x\\LocalHost\)" + n.toLower(), ""},  // only the localhost part goes: "x" and the name
      {R"(\\servidor\)" + n, n},
      {n.toLower(), n},
      {comanda.Nome(), comanda.Nome()},
      {R"(\\servidor\)" + comanda.Nome(), ""},  // contains COM: looked up unchanged
      {R"(\\localhost\)" + comanda.Nome(), comanda.Nome()},
      {"ImpressoraQueNaoExiste", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nomeImpressora.toStdString());
    // The marker shows that the factory leaves erro untouched, both when it finds the printer and
    // when it finds none.
    QString erro = QStringLiteral("antes");
    const auto check = CriarCheckImpressora(c.nomeImpressora, QString(), erro);
    EXPECT_EQ(erro, QStringLiteral("antes"));
    if (c.achada.isEmpty()) {
      EXPECT_EQ(check, nullptr);
    } else {
      ASSERT_NE(check, nullptr);
      EXPECT_EQ(check->Nome(), c.achada);
      // A successful lookup also makes the queue it found the current printer.
      EXPECT_EQ(ImpressoraAtual(), c.achada);
      EXPECT_EQ(check->Modo(), TPortMode::tp_ethernet);
      EXPECT_EQ(check->Porta(), QStringLiteral("127.0.0.1_9"));
    }
  }
}

TEST(CheckImpressora, PortAndModeFromTheWindowsPortName) {
  struct Caso {
    QString portaWindows, portaTcp, porta;
    TPortMode modo;
  };
  using M = TPortMode;
  // An IP_ prefix is dropped whatever its case. A trailing _1 is dropped only when there was no
  // IP_ prefix. A TCP port is appended after a colon only for network ports. A trailing colon
  // marks a COM, LPT or device port and is removed. Anything else is a spooler port, and its TCP
  // port is ignored.
  const Caso casos[] = {
      {"IP_192.168.0.10", "", "192.168.0.10", M::tp_ethernet},
      {"ip_192.168.0.10", "9100", "192.168.0.10:9100", M::tp_ethernet},
      {"192.168.0.10_1", "", "192.168.0.10", M::tp_ethernet},
      {"IP_192.168.0.10_1", "", "192.168.0.10_1", M::tp_ethernet},
      {"COM3:", "9100", "COM3", M::tp_com},
      {"LPT1:", "", "LPT1", M::tp_com},
      {"/dev/ttyS0:", "", "/dev/ttyS0", M::tp_com},
      {"USB001", "9100", "USB001", M::tp_spooler},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.portaWindows.toStdString());
    TCheckImpressora check;
    DefinirPortaEModo(check, c.portaWindows, c.portaTcp);
    EXPECT_EQ(check.Porta(), c.porta);
    EXPECT_EQ(check.Modo(), c.modo);
  }
}

TEST(CheckImpressora, StatusOfANetworkPrinter) {
  struct Caso {
    const char* nome;
    RespostasPos respostas;
    bool pronta;
    QString mensagem;
  };
  // Each case gives the fake printer's four replies. A failed condition adds its name followed by
  // ", ". A ready printer leaves the message as it was, and with every reply -1 the message ends
  // empty.
  const Caso casos[] = {
      {"pronta", kPosPronta, true, "antes"},
      {"sem papel e fora de linha", {0x1A, 0x32, 0x12, 0x72}, false, "stSemPapel, stOffLine, "},
      {"tampa aberta", {0x1A, 0x16, 0x12, 0x12}, false, "stOffLine, stTampaAberta, "},
      {"sem resposta", {-1, -1, -1, -1}, false, ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    ImpressoraPosTcp impressora(c.respostas);
    FilaCupsTeste fila(QStringLiteral("Bar"), UriDe(impressora));
    QString mensagem = QStringLiteral("antes");
    const auto check = CriarCheckImpressora(R"(\\localhost\)" + fila.Nome(), QString(), mensagem);
    ASSERT_NE(check, nullptr);
    // Local() is false on a fresh checker and true after VerificarStatus, whatever the outcome,
    // including a printer that never replies.
    EXPECT_FALSE(check->Local());
    EXPECT_EQ(check->VerificarStatus(mensagem), c.pronta);
    EXPECT_EQ(mensagem, c.mensagem);
    EXPECT_TRUE(check->Local());
  }
}

TEST(CheckImpressora, StatusOfASerialPrinter) {
  ParPtyTeste par;
  // The fake printer answers on the master side of the pty, while the queue prints to its terminal
  // path.
  ImpressoraPosSerial impressora(par.Mestre(), {0x12, 0x12, 0x12, 0x7E});
  FilaCupsTeste fila(QStringLiteral("Serial"), QStringLiteral("serial:") + par.Terminal() + "?baud=9600");
  QString mensagem;
  const auto check = CriarCheckImpressora(fila.Nome(), QString(), mensagem);
  ASSERT_NE(check, nullptr);
  EXPECT_EQ(check->Modo(), TPortMode::tp_com);
  // The port is the terminal path from the serial: URI, without its query.
  EXPECT_EQ(check->Porta(), par.Terminal());
  EXPECT_FALSE(check->VerificarStatus(mensagem));
  EXPECT_EQ(mensagem, QStringLiteral("stPoucoPapel, stSemPapel, "));
}

TEST(CheckImpressora, SpoolerAndParallelPrintersAreNeverReady) {
  // Neither an lpd spooler queue nor a parallel queue can be asked for its status: VerificarStatus
  // returns false and adds stNaoSerial.
  for (const QString& uri : {QStringLiteral("lpd://servidor/fila"), QStringLiteral("parallel:LPT1")}) {
    SCOPED_TRACE(uri.toStdString());
    FilaCupsTeste fila(QStringLiteral("Spool"), uri);
    QString mensagem;
    const auto check = CriarCheckImpressora(fila.Nome(), QString(), mensagem);
    ASSERT_NE(check, nullptr);
    EXPECT_FALSE(check->VerificarStatus(mensagem));
    EXPECT_EQ(mensagem, QStringLiteral("stNaoSerial, "));
  }
}

TEST(CheckImpressora, EmptyPortIsNotReadyAndKeepsTheMessage) {
  // A default-built checker has an empty port, so the check fails without touching the message and
  // without marking the checker local.
  TCheckImpressora check;
  QString mensagem = QStringLiteral("antes");
  EXPECT_FALSE(check.VerificarStatus(mensagem));
  EXPECT_EQ(mensagem, QStringLiteral("antes"));
  EXPECT_FALSE(check.Local());
}

TEST(CheckImpressora, UnreachablePrintSystemGivesItsMessage) {
  // On a thread of its own the print-system client can be pointed at a scheduler that is not there.
  std::unique_ptr<TCheckImpressora> check;
  QString erro;
  std::thread([&] {
    cupsSetServer("/nonexistent/quorin/cups.sock");
    check = CriarCheckImpressora(QStringLiteral("Qualquer"), QString(), erro);
  }).join();
  EXPECT_EQ(check, nullptr);
  // When the print system cannot be reached, the factory returns null and fills erro, unlike an
  // unknown printer, which leaves erro alone.
  EXPECT_FALSE(erro.isEmpty());
}

// The readiness check asks the print system and the printer outside the lock of its thread: a
// printer that accepts and does not answer finds the lock free while it is being asked, and the
// thread has its lock again once the check is over.
TEST(CheckImpressora, TheReadinessCheckWaitsOnThePrinterOutsideTheLockOfItsThread) {
  std::mutex trava;
  std::atomic<int> livre{0};   // checks that found the lock free
  std::atomic<int> retida{0};  // checks that found it held while the checker was still connected
  // The fake printer accepts the connection and notes whether the test's lock was free at that
  // moment. It then drains, without blocking, whatever the checker sent.
  ServidorTcpTeste impressora([&](int fd) {
    const bool tomou = trava.try_lock();
    if (tomou) trava.unlock();
    // Still connected: what it sent is read and no end follows.
    char bloco[64];
    ssize_t n;
    while ((n = ::recv(fd, bloco, sizeof bloco, MSG_DONTWAIT)) > 0) {
    }
    // EAGAIN after draining means the checker is still connected and has sent nothing more; 0
    // would mean it had already closed.
    const bool conectado = n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    // A free lock always counts. A held lock counts only while the checker is still connected,
    // because after a close the check may already have ended and taken the lock back.
    if (tomou) {
      ++livre;
    } else if (conectado) {
      ++retida;
    }
  });
  FilaCupsTeste fila(QStringLiteral("Muda"), QStringLiteral("socket://127.0.0.1:%1").arg(impressora.Porta()));
  // A check the printer saw only once the checker had given up on it shows nothing: asked again.
  for (int i = 0; i < 5 && livre + retida == 0; ++i) {
    // The guard holds trava around each check. The check must let it go while it waits and hold it
    // again when it returns.
    TravaLiberadaNasEsperas tomada(trava);
    // The printer never answers, so the check always reports that it is not ready.
    EXPECT_FALSE(ImpressoraPronta(R"(\\localhost\)" + fila.Nome()));
    bool livreDepois = true;
    // The lock is tried from another thread, because this thread owns it and may not call try_lock
    // on a std::mutex it already holds.
    std::thread([&] {
      livreDepois = trava.try_lock();
      if (livreDepois) trava.unlock();
    }).join();
    EXPECT_FALSE(livreDepois) << "the lock was not taken again after the check";
  }
  EXPECT_EQ(retida.load(), 0) << "the check held the lock while it waited for the printer";
  EXPECT_GT(livre.load(), 0);
}
