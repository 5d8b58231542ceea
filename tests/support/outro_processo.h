#pragma once
// A process the test starts and that holds something (a file, a marker) until the test lets it go:
// the constructor waits for the first line it prints; the destructor closes its standard input,
// gives it a moment to end and kills it otherwise.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

#include "support/processo_teste.h"

class OutroProcesso {
 public:
  // `ambiente`: its "NAME=value" entries; none: the test's own.
  OutroProcesso(const QString& programa, const QStringList& argumentos,
                const std::optional<QList<QByteArray>>& ambiente = std::nullopt);
  ~OutroProcesso();
  OutroProcesso(const OutroProcesso&) = delete;
  OutroProcesso& operator=(const OutroProcesso&) = delete;

  // The first line it printed, without its line end (empty when it printed none within 10 s).
  QString PrimeiraLinha() const { return primeiraLinha_; }
  // The next line it prints, without its line end (empty when none came within the time).
  QString ProximaLinha(int milissegundos = 10000);
  // Hands bytes to its standard input; false when it no longer reads it.
  bool Escrever(const QByteArray& bytes);
  // Closes its standard input and waits for its end; its exit code (-1 when it did not end, 128 +
  // the signal's number when a signal ended it).
  int Terminar();
  ProcessoTeste& Processo() { return processo_; }

 private:
  ProcessoTeste processo_;
  int entrada_ = -1;  // our ends of its standard input and output
  int saida_ = -1;
  QByteArray lido_;  // what it printed and was not taken yet
  QString primeiraLinha_;
};

// A shell command that holds a file the way `comando` opens it, e.g. "exec 3>>arquivo".
std::unique_ptr<OutroProcesso> ShellSegurando(const QString& comando);
