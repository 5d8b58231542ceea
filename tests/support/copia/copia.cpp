// A copy of the program for the single-copy tests: it runs the program's guard under a name of the
// test's own, with a plain main window, and reports on standard output what happens to it:
//   quorin_copia <name> [minimizada] [sem-janela] [encerrar <pid>] [prazo <ms>]
// prints "primeira" (it holds the name) or "segunda" (it announced itself) at once; "primeira"
// again when a second copy later takes the name; "atendida normal|minimizada" when it has answered
// a new copy (with its window's state after that); "encerrando" when the running copy answered it,
// and then ends; "sem resposta" when no answer that counts came in time (`prazo`, the wait for it;
// the program's own by default). `encerrar` ends that process before this copy handles its first
// message, as a copy that got past the marker does. It also ends when its standard input closes.
#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "service/programa/instancia_unica.h"

namespace {

void Dizer(const char* texto) {
  std::printf("%s\n", texto);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  if (argc < 2) return 2;
  bool minimizada = false;
  bool semJanela = false;
  pid_t encerrar = 0;
  std::chrono::milliseconds prazo = kPrazoRespostaInstancia;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "prazo") == 0 && i + 1 < argc) prazo = std::chrono::milliseconds(std::atoi(argv[++i]));
    if (std::strcmp(argv[i], "minimizada") == 0) minimizada = true;
    if (std::strcmp(argv[i], "sem-janela") == 0) semJanela = true;
    if (std::strcmp(argv[i], "encerrar") == 0 && i + 1 < argc) encerrar = static_cast<pid_t>(std::atoi(argv[++i]));
  }

  ControleInstancia guarda(QString::fromLocal8Bit(argv[1]), nullptr, prazo);
  bool primeira = guarda.Primeira();
  Dizer(primeira ? "primeira" : "segunda");

  QWidget janela;
  janela.resize(200, 100);
  QObject::connect(&guarda, &ControleInstancia::EncerramentoPedido, [&] {
    Dizer("encerrando");
    QCoreApplication::exit(0);
  });
  QObject::connect(&guarda, &ControleInstancia::SemResposta, [] { Dizer("sem resposta"); });
  QObject::connect(&guarda, &ControleInstancia::NovaCopiaAtendida,
                   [&] { Dizer(janela.isMinimized() ? "atendida minimizada" : "atendida normal"); });
  if (!semJanela) {
    guarda.DefinirJanelaPrincipal(&janela);
    if (minimizada)
      janela.showMinimized();
    else
      janela.show();
  }

  if (encerrar > 0) {
    // The running copy's answer arrives meanwhile and waits until this copy reads its messages.
    QThread::msleep(500);
    ::kill(encerrar, SIGKILL);
    while (::kill(encerrar, 0) == 0) QThread::msleep(20);
  }

  QTimer vigia;
  QObject::connect(&vigia, &QTimer::timeout, [&] {
    if (!primeira && guarda.Primeira()) {
      primeira = true;
      Dizer("primeira");
    }
  });
  vigia.start(20);
  QSocketNotifier entrada(STDIN_FILENO, QSocketNotifier::Read);
  QObject::connect(&entrada, &QSocketNotifier::activated, [&] {
    char bytes[64];
    if (::read(STDIN_FILENO, bytes, sizeof bytes) <= 0) QCoreApplication::exit(0);
  });
  return app.exec();
}
