// The real program with a printer port that is a pipe whose reader goes while a ticket waits to be
// written to it: the write fails with the ticket's failure lines, the request waits for its next
// try, and the program goes on.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include "service/programa/programa_real_teste.h"

namespace {

class PortaSemLeitor : public ProgramaReal {};

TEST_F(PortaSemLeitor, APipePortWhoseReaderWentFailsItsTicketAndTheProgramGoesOn) {
  InstalarNoServidorDeTeste("porta_sem_leitor", {}, 1);
  // The bar's port: a pipe already full, so that the ticket waits in its write.
  const QByteArray bar = (impressoras + "bar.txt").toLocal8Bit();
  ::unlink(bar.constData());
  ASSERT_EQ(::mkfifo(bar.constData(), 0600), 0);
  int leitura = ::open(bar.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(leitura, 0);
  const int escrita = ::open(bar.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(escrita, 0);
  const QByteArray bloco(4096, 'x');
  while (::write(escrita, bloco.constData(), static_cast<size_t>(bloco.size())) > 0) {
  }
  ::close(escrita);

  Iniciar();
  EsperarPronto();
  GravarArquivo(requisicoes + "A.PRN", "2|2024/03/05|1001|1,2,3,4|N|S|");
  // Once the program has the port open (the pipe no longer reports a hang-up), its reader goes.
  QElapsedTimer relogio;
  relogio.start();
  bool aberta = false;
  while (!aberta && relogio.elapsed() < 30000) {
    pollfd p{leitura, POLLIN, 0};
    aberta = ::poll(&p, 1, 0) == 1 && (p.revents & POLLHUP) == 0;
    if (!aberta) QThread::msleep(10);
  }
  ASSERT_TRUE(aberta) << "the program did not open the bar's port";
  ::close(leitura);

  // A printer that stopped taking bytes is a fault that passes: the request waits for its next try.
  relogio.restart();
  while (!Log().contains("TThreadImpressao - Arquivo: A.PRN aguarda BAR (") && relogio.elapsed() < 30000)
    QThread::msleep(50);
  EXPECT_TRUE(Log().contains("TThreadImpressao - Arquivo: A.PRN aguarda BAR (")) << Log().right(3000).toStdString();
  EXPECT_TRUE(QFile::exists(requisicoes + "A.PRN"));
  EXPECT_FALSE(QFile::exists(requisicoes + "A.err"));
  EsperarPronto();  // still running: it answers its probe
  EXPECT_TRUE(Log().contains("[ER008] ImprimeItensPorDepto - Exception: Broken pipe")) << Log().right(3000).toStdString();
  EXPECT_TRUE(DeAnsi(LerArquivo(impressoras + "cozinha.txt")).contains("PICANHA NA CHAPA"));
}

}  // namespace
