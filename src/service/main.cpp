// The program's entry.
#include <QApplication>

#include "platform/capacidades.h"
#include "platform/sinal_pipe.h"
#include "service/programa/dialogos_qt.h"
#include "service/programa/programa.h"
#include "service/programa/sinal_termino.h"
#include "service/programa/sys_mensagem.h"

int main(int argc, char* argv[]) {
  // Before any thread: the capabilities the service is given stay with this program.
  ReterCapacidades();
  // A printer port whose reader went fails its write instead of ending the program.
  IgnorarSinalPipe();
  QApplication app(argc, argv);
  QApplication::setApplicationDisplayName(QStringLiteral("Gerenciador QuorinMobile"));
  // The program ends when its main window closes, whatever other box is still open.
  QApplication::setQuitOnLastWindowClosed(false);
  DialogosQt dialogos;
  MensagemSistemaQt mensagem;
  ProgramaPrincipal programa;
  SinalTermino sinal([&programa] { programa.PedirTermino(); });
  programa.Criar();
  const int codigo = programa.Executar();
  programa.Encerrar();
  return codigo;
}
