#include "platform/arquivo_porta.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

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
