#pragma once
// A process the test starts and that holds something (a file, a marker) until the test lets it go:
// the constructor waits for the first line it prints; the destructor closes its standard input,
// gives it a moment to end and kills it otherwise.
#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

class OutroProcesso {
 public:
  OutroProcesso(const QString& programa, const QStringList& argumentos);
  ~OutroProcesso();
  OutroProcesso(const OutroProcesso&) = delete;
  OutroProcesso& operator=(const OutroProcesso&) = delete;

  // The first line it printed, without its line end (empty when it printed none within 10 s).
  QString PrimeiraLinha() const { return primeiraLinha_; }
  // Closes its standard input and waits for its end; its exit code (-1 when it did not end).
  int Terminar();
  QProcess& Processo() { return processo_; }

 private:
  QProcess processo_;
  QString primeiraLinha_;
};

// A shell command that holds a file the way `comando` opens it, e.g. "exec 3>>arquivo".
std::unique_ptr<OutroProcesso> ShellSegurando(const QString& comando);
