#include "platform/arquivo_porta.h"

#include <cups/ipp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <thread>

#include "support/cups_teste.h"
#include "platform/erro_entrada_saida.h"
#include "support/pty_teste.h"
#include "support/servidor_tcp_teste.h"

namespace {

QByteArray Conteudo(const QString& caminho) {
  QFile f(caminho);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

QString MensagemAoAbrir(const QString& porta) {
  ArquivoPorta arquivo;
  try {
    arquivo.Abrir(porta);
  } catch (const ErroEntradaSaida& e) {
    EXPECT_FALSE(arquivo.Aberto());
    return e.Mensagem();
  }
  return {};
}

}  // namespace

TEST(ArquivoPorta, FileIsEmptiedAndGetsWindows1252BytesOnFlush) {
  QTemporaryDir pasta;
  const QString caminho = pasta.filePath(QStringLiteral("porta.txt"));
  QFile velho(caminho);
  ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
  velho.write("conteudo antigo bem mais longo");
  velho.close();

  ArquivoPorta arquivo;
  arquivo.Abrir(caminho);
  EXPECT_EQ(Conteudo(caminho), QByteArray());
  arquivo.Escrever(QString::fromUtf8("\x1b" "EPão €"));
  EXPECT_EQ(Conteudo(caminho), QByteArray()) << "nothing is sent before the flush";
  arquivo.Descarregar();
  EXPECT_EQ(Conteudo(caminho), QByteArray("\x1b" "EP\xE3o \x80"));
  arquivo.Escrever(QStringLiteral("\r\nfim"));
  arquivo.Fechar();
  EXPECT_FALSE(arquivo.Aberto());
  EXPECT_EQ(Conteudo(caminho), QByteArray("\x1b" "EP\xE3o \x80\r\nfim"));
}

TEST(ArquivoPorta, PortsThatCannotBeOpenedGiveTheSystemsMessage) {
  QTemporaryDir pasta;
  EXPECT_EQ(MensagemAoAbrir(pasta.filePath(QStringLiteral("nao/existe.txt"))),
            QStringLiteral("No such file or directory"));
  EXPECT_EQ(MensagemAoAbrir(pasta.path()), QStringLiteral("Is a directory"));
  // A missing device fails and is not created as a plain file.
  EXPECT_EQ(MensagemAoAbrir(QStringLiteral("/dev/quorin-impressora-ausente")),
            QStringLiteral("No such file or directory"));
  EXPECT_FALSE(QFile::exists(QStringLiteral("/dev/quorin-impressora-ausente")));
}

TEST(ArquivoPorta, WritingAClosedPortRaises) {
  ArquivoPorta arquivo;
  EXPECT_THROW(arquivo.Escrever(QStringLiteral("x")), ErroEntradaSaida);
  EXPECT_THROW(arquivo.Descarregar(), ErroEntradaSaida);
  EXPECT_NO_THROW(arquivo.Fechar());
}

TEST(ArquivoPorta, SerialLineGetsTheBytesUnchanged) {
  // The line starts in its default mode, which would turn LF into CR LF.
  ParPtyTeste par;
  ArquivoPorta arquivo;
  arquivo.Abrir(par.Terminal());
  arquivo.Escrever(QStringLiteral("A\nB\r\n\x1b" "d\x03"));
  arquivo.Descarregar();
  EXPECT_EQ(LerAtePausa(par.Mestre(), 300), QByteArray("A\nB\r\n\x1b" "d\x03"));
  arquivo.Fechar();
}

TEST(ArquivoPorta, PrintQueueJobArrivesWholeAtThePrinter) {
  ServidorTcpTeste impressora;
  FilaCupsTeste fila(QStringLiteral("Cozinha"),
                     QStringLiteral("socket://127.0.0.1:%1").arg(impressora.Porta()));
  ArquivoPorta arquivo;
  arquivo.Abrir(QStringLiteral(R"(\\localhost\)") + fila.Nome().toLower());
  arquivo.Escrever(QStringLiteral("\x1b" "E"));
  arquivo.Descarregar();
  arquivo.Escrever(QString::fromUtf8("\r\nAÇAÍ 2x"));
  arquivo.Descarregar();
  arquivo.Fechar();
  const QList<QByteArray> recebidos = impressora.Recebidos(1, 20000);
  ASSERT_EQ(recebidos.size(), 1);
  EXPECT_EQ(recebidos[0], QByteArray("\x1b" "E\r\nA\xC7" "A\xCD 2x"));
}

TEST(ArquivoPorta, UnknownPrintQueueFailsTheOpen) {
  if (!CupsPrivado()) return;
  EXPECT_FALSE(MensagemAoAbrir(QStringLiteral(R"(\\localhost\FilaQueNaoExiste)")).isEmpty());
}

namespace {

using namespace std::chrono_literals;

// Printers that stop taking bytes. A short time limit stands in for the program's 10 s.
class PortaParada : public ::testing::Test {
 protected:
  void SetUp() override { DefinirLimiteSemProgressoPorta(300ms); }
  void TearDown() override { DefinirLimiteSemProgressoPorta(0ms); }

  // Sends 64 KB pieces until the port fails: the failure's message, or empty when 64 MB went through.
  static QString MensagemAoEncher(ArquivoPorta& porta) {
    const QString pedaco(64 * 1024, u'x');
    for (int i = 0; i < 1024; ++i) {
      porta.Escrever(pedaco);
      try {
        porta.Descarregar();
      } catch (const ErroEntradaSaida& e) {
        return e.Mensagem();
      }
    }
    return {};
  }
};

// A print server on another host: the remote scheduler's port is the test server's for this thread.
class ServidorRemoto {
 public:
  explicit ServidorRemoto(ServidorTcpTeste::Atendimento atendimento)
      : servidor_(std::move(atendimento), "127.0.0.2"), portaIpp_(ippPort()) {
    ippSetPort(servidor_.Porta());
  }
  ~ServidorRemoto() { ippSetPort(portaIpp_); }
  static QString Fila() { return QStringLiteral(R"(\\127.0.0.2\Cozinha)"); }

 private:
  ServidorTcpTeste servidor_;
  int portaIpp_;
};

// Holds the connection, reading nothing, until the test lets it go.
void NaoLerAte(const std::atomic<bool>& fim) {
  for (int i = 0; i < 1000 && !fim; ++i) std::this_thread::sleep_for(20ms);
}

}  // namespace

TEST_F(PortaParada, SerialLineThatNeverReadsFailsTheWriteAndCloses) {
  ParPtyTeste par;  // nobody reads the printer's side
  ArquivoPorta porta;
  porta.Abrir(par.Terminal());
  QElapsedTimer relogio;
  relogio.start();
  EXPECT_EQ(MensagemAoEncher(porta), QStringLiteral("Connection timed out"));
  EXPECT_LT(relogio.elapsed(), 5000);
  relogio.restart();
  EXPECT_NO_THROW(porta.Fechar());
  EXPECT_LT(relogio.elapsed(), 1000);
  EXPECT_FALSE(porta.Aberto());
}

TEST_F(PortaParada, SlowPrinterThatKeepsTakingBytesGetsThemAll) {
  ParPtyTeste par;
  constexpr qsizetype kTotal = 48 * 1024;  // at 512 bytes every 20 ms: about 2 s, far beyond the limit
  QByteArray lidos;
  std::thread impressora([&] {
    char bytes[512];
    for (int i = 0; i < 1000 && lidos.size() < kTotal; ++i) {
      std::this_thread::sleep_for(20ms);
      pollfd p{par.Mestre(), POLLIN, 0};
      if (::poll(&p, 1, 0) <= 0) continue;
      const ssize_t n = ::read(par.Mestre(), bytes, sizeof bytes);
      if (n > 0) lidos.append(bytes, n);
    }
  });
  ArquivoPorta porta;
  porta.Abrir(par.Terminal());
  porta.Escrever(QString(kTotal, u'y'));
  EXPECT_NO_THROW(porta.Descarregar());
  EXPECT_NO_THROW(porta.Fechar());
  impressora.join();
  EXPECT_EQ(lidos, QByteArray(kTotal, 'y'));
}

TEST_F(PortaParada, PrintServerThatNeverAnswersFailsTheOpen) {
  std::atomic<bool> fim{false};
  {
    ServidorRemoto servidor([&](int) { NaoLerAte(fim); });
    QElapsedTimer relogio;
    relogio.start();
    EXPECT_FALSE(MensagemAoAbrir(ServidorRemoto::Fila()).isEmpty());
    EXPECT_LT(relogio.elapsed(), 5000);
    fim = true;
  }
}
