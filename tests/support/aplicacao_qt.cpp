/*
 * Gives the tests one QApplication, reused if one exists or made once, and a loop that processes
 * events while polling a condition.
 */
#include "support/aplicacao_qt.h"

#include <QElapsedTimer>
#include <QThread>

QApplication& AplicacaoQt() {
  // Static, since QApplication needs argc and argv to stay valid while it lives.
  static int argc = 1;
  static char nome[] = "quorin_testes";
  static char* argv[] = {nome, nullptr};
  static QApplication* aplicacao = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (!aplicacao) aplicacao = new QApplication(argc, argv);
  return *aplicacao;
}

bool ProcessarEventosAte(const std::function<bool()>& condicao, int milissegundos) {
  QElapsedTimer relogio;
  relogio.start();
  while (!condicao()) {
    // One last check after the deadline decides the result.
    if (relogio.elapsed() > milissegundos) return condicao();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  }
  return true;
}
