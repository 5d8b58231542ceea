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
  // Where no one sees the screen (the offscreen platform of the service unit) no box waits for a
  // button, and a start that does not complete ends the program.
  const bool semTela = ProgramaSemTela();
  DialogosQt dialogos(semTela);
  MensagemSistemaQt mensagem(semTela);
  ProgramaPrincipal programa;
  programa.SemTela = semTela;
  SinalTermino sinal([&programa] { programa.PedirTermino(); });
  programa.Criar();
  const int codigo = programa.Executar();
  programa.Encerrar();
  return codigo;
}
