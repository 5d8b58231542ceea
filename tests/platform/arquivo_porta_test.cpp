#include "platform/arquivo_porta.h"

#include <cups/ipp.h>
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <vector>
#include <thread>

#include "support/cups_teste.h"
#include "support/limite_teste.h"
#include "platform/erro_entrada_saida.h"
#include "platform/espera_sem_trava.h"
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

// A document composed in memory keeps its pieces as the flushes cut them, and reaches a real port
// as the same bytes; a port abandoned sends nothing of its buffer.
TEST(ArquivoPorta, ADocumentComposedInMemoryIsSentLaterAsTheSameBytes) {
  ArquivoPorta rascunho;
  rascunho.AbrirNaMemoria();
  EXPECT_TRUE(rascunho.Aberto());
  rascunho.Escrever(QString::fromUtf8("\x1b" "EPão"));
  rascunho.Descarregar();
  rascunho.Escrever(QStringLiteral("\r\n"));
  rascunho.Escrever(QStringLiteral("fim"));
  const QList<QByteArray> pecas = rascunho.TomarPecas();
  EXPECT_FALSE(rascunho.Aberto());
  EXPECT_EQ(pecas, (QList<QByteArray>{"\x1b" "EP\xE3o", "\r\nfim"}));

  QTemporaryDir pasta;
  const QString caminho = pasta.filePath(QStringLiteral("porta.txt"));
  ArquivoPorta arquivo;
  arquivo.Abrir(caminho);
  arquivo.EscreverPecas(pecas);
  arquivo.Escrever(QStringLiteral("nunca"));
  arquivo.Abandonar();
  EXPECT_FALSE(arquivo.Aberto());
  EXPECT_EQ(Conteudo(caminho), QByteArray("\x1b" "EP\xE3o\r\nfim"));
}

// An abandoned print queue job is cancelled, a piece sent already included: the printer gets only
// the job after it.
TEST(ArquivoPorta, AnAbandonedPrintQueueJobPrintsNothing) {
  ServidorTcpTeste impressora;
  FilaCupsTeste fila(QStringLiteral("Cozinha"), QStringLiteral("socket://127.0.0.1:%1").arg(impressora.Porta()));
  const QString porta = QStringLiteral(R"(\\localhost\)") + fila.Nome();
  ArquivoPorta abandonada;
  abandonada.Abrir(porta);
  abandonada.Escrever(QStringLiteral("ABANDONADO"));
  abandonada.Descarregar();
  abandonada.Abandonar();
  EXPECT_FALSE(abandonada.Aberto());
  ArquivoPorta impressa;
  impressa.Abrir(porta);
  impressa.Escrever(QStringLiteral("IMPRESSO"));
  impressa.Fechar();
  const QList<QByteArray> recebidos = impressora.Recebidos(1, 20000);
  ASSERT_EQ(recebidos.size(), 1);
  EXPECT_EQ(recebidos[0], QByteArray("IMPRESSO"));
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

// Reads until `buffer` holds the end of a request's header: the header's size, or -1.
qsizetype LerCabecalho(int fd, QByteArray& buffer) {
  for (;;) {
    const qsizetype fim = buffer.indexOf("\r\n\r\n");
    if (fim >= 0) return fim + 4;
    pollfd p{fd, POLLIN, 0};
    char bytes[4096];
    if (::poll(&p, 1, 10000) <= 0) return -1;
    const ssize_t n = ::read(fd, bytes, sizeof bytes);
    if (n <= 0) return -1;
    buffer.append(bytes, n);
  }
}

void AtributoIpp(QByteArray& ipp, char tag, const QByteArray& nome, const QByteArray& valor) {
  const auto dois = [&](qsizetype n) {
    ipp += char(n >> 8);
    ipp += char(n & 0xff);
  };
  ipp += tag;
  dois(nome.size());
  ipp += nome;
  dois(valor.size());
  ipp += valor;
}

QByteArray Inteiro(int valor) {
  return QByteArray(1, char(valor >> 24)) + char(valor >> 16) + char(valor >> 8) + char(valor);
}

// A print server on another host that takes a job and the start of its document, then reads no
// more: each connection on a thread of its own, until the test lets it go.
class ServidorQueParaDeLer {
 public:
  ServidorQueParaDeLer() : portaIpp_(ippPort()) {
    escuta_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    ::inet_pton(AF_INET, "127.0.0.2", &local.sin_addr);
    socklen_t tamanho = sizeof local;
    if (::bind(escuta_, reinterpret_cast<sockaddr*>(&local), tamanho) != 0 || ::listen(escuta_, 8) != 0 ||
        ::getsockname(escuta_, reinterpret_cast<sockaddr*>(&local), &tamanho) != 0)
      throw std::runtime_error("cannot listen on 127.0.0.2");
    porta_ = ntohs(local.sin_port);
    ippSetPort(porta_);
    aceitar_ = std::thread([this] {
      while (!fim_) {
        pollfd p{escuta_, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) continue;
        const int fd = ::accept4(escuta_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) conexoes_.emplace_back([this, fd] { Atender(fd); ::close(fd); });
      }
    });
  }
  ~ServidorQueParaDeLer() {
    fim_ = true;
    aceitar_.join();
    for (std::thread& conexao : conexoes_) conexao.join();
    ::close(escuta_);
    ippSetPort(portaIpp_);
  }

 private:
  void Atender(int fd) {
    QByteArray buffer;
    for (;;) {
      const qsizetype cabecalho = LerCabecalho(fd, buffer);
      if (cabecalho < 0) return;
      const QByteArray campos = buffer.left(cabecalho).toLower();
      if (campos.contains("transfer-encoding: chunked")) {  // the document: taken no further
        if (campos.contains("100-continue")) Escrever(fd, "HTTP/1.1 100 Continue\r\n\r\n");
        while (!fim_) std::this_thread::sleep_for(20ms);
        return;
      }
      const qsizetype campo = campos.indexOf("content-length:");
      const int corpo = campo < 0 ? 0 : campos.mid(campo + 15, campos.indexOf("\r\n", campo) - campo - 15).trimmed().toInt();
      while (buffer.size() < cabecalho + corpo) {
        char bytes[4096];
        const ssize_t n = ::read(fd, bytes, sizeof bytes);
        if (n <= 0) return;
        buffer.append(bytes, n);
      }
      const QByteArray pedido = buffer.mid(cabecalho, corpo);
      buffer = buffer.mid(cabecalho + corpo);
      QByteArray ipp("\x02\x00\x00\x00", 4);  // IPP 2.0, successful-ok
      ipp += pedido.mid(4, 4);                 // the request's id
      ipp += '\x01';
      AtributoIpp(ipp, '\x47', "attributes-charset", "utf-8");
      AtributoIpp(ipp, '\x48', "attributes-natural-language", "en");
      const int operacao = (uchar(pedido[2]) << 8) | uchar(pedido[3]);
      if (operacao == 0x0005) {  // Create-Job
        ipp += '\x02';
        AtributoIpp(ipp, '\x21', "job-id", Inteiro(7));
      } else {  // the printer's attributes
        const QByteArray uri = "ipp://127.0.0.2:" + QByteArray::number(porta_) + "/printers/Cozinha";
        ipp += '\x04';
        AtributoIpp(ipp, '\x42', "printer-name", "Cozinha");
        AtributoIpp(ipp, '\x45', "printer-uri-supported", uri);
        AtributoIpp(ipp, '\x44', "uri-security-supported", "none");
        AtributoIpp(ipp, '\x44', "uri-authentication-supported", "none");
        AtributoIpp(ipp, '\x45', "device-uri", uri);
        AtributoIpp(ipp, '\x23', "printer-state", Inteiro(3));
        AtributoIpp(ipp, '\x22', "printer-is-accepting-jobs", QByteArray(1, '\x01'));
        AtributoIpp(ipp, '\x23', "printer-type", Inteiro(0));
      }
      ipp += '\x03';
      Escrever(fd, "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nContent-Length: " +
                       QByteArray::number(ipp.size()) + "\r\n\r\n" + ipp);
    }
  }
  static void Escrever(int fd, const QByteArray& bytes) {
    if (::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size()) return;
  }

  int escuta_ = -1;
  int porta_ = 0;
  int portaIpp_;
  std::atomic<bool> fim_{false};
  std::thread aceitar_;
  std::vector<std::thread> conexoes_;
};

}  // namespace

TEST_F(PortaParada, SerialLineThatNeverReadsFailsTheWriteAndCloses) {
  ParPtyTeste par;  // nobody reads the printer's side
  ArquivoPorta porta;
  porta.Abrir(par.Terminal());
  QElapsedTimer relogio;
  relogio.start();
  EXPECT_EQ(MensagemAoEncher(porta), QStringLiteral("Connection timed out"));
  EXPECT_LT(relogio.elapsed(), kLimiteTravamentoMs);
  relogio.restart();
  EXPECT_NO_THROW(porta.Fechar());
  EXPECT_LT(relogio.elapsed(), kLimiteTravamentoMs);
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
    EXPECT_LT(relogio.elapsed(), kLimiteTravamentoMs);
    fim = true;
  }
}

TEST_F(PortaParada, PrintServerThatStopsReadingFailsTheWrite) {
  ServidorQueParaDeLer servidor;
  ArquivoPorta porta;
  ASSERT_NO_THROW(porta.Abrir(ServidorRemoto::Fila()));
  QElapsedTimer relogio;
  relogio.start();
  EXPECT_FALSE(MensagemAoEncher(porta).isEmpty());
  EXPECT_LT(relogio.elapsed(), kLimiteTravamentoMs);
  relogio.restart();
  EXPECT_THROW(porta.Fechar(), ErroEntradaSaida);  // the job cannot be ended either
  EXPECT_LT(relogio.elapsed(), kLimiteTravamentoMs);
  EXPECT_FALSE(porta.Aberto());
}

// The open waits on a print server that does not answer without the lock of the thread that opens
// the port: each connection the server takes finds the lock free.
TEST_F(PortaParada, APrintServerIsWaitedForOutsideTheLockOfTheThread) {
  DefinirLimiteSemProgressoPorta(60s);  // the server's close, not the limit, ends each wait
  std::mutex trava;
  std::atomic<int> conexoes{0};
  std::atomic<int> livre{0};
  {
    // Closes each connection without an answer once it has looked at the lock.
    ServidorRemoto servidor([&](int) {
      ++conexoes;
      if (trava.try_lock()) {
        ++livre;
        trava.unlock();
      }
    });
    TravaLiberadaNasEsperas tomada(trava);
    EXPECT_FALSE(MensagemAoAbrir(ServidorRemoto::Fila()).isEmpty());
  }
  EXPECT_GT(conexoes.load(), 0);
  EXPECT_EQ(livre.load(), conexoes.load()) << "the open held the lock while it waited for the server";
}
