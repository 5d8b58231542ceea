#pragma once
// A printer port that is a pipe already full: a document written to it waits in its first write
// (a wait outside the data-module lock) until the printer, the test, reads.
#include <QByteArray>
#include <QString>

class PortaCheia {
 public:
  explicit PortaCheia(const QString& caminho);
  ~PortaCheia();
  PortaCheia(const PortaCheia&) = delete;
  PortaCheia& operator=(const PortaCheia&) = delete;

  // Full, and without a writer: the pipe reports its hang-up until the print road opens it.
  bool Pronta() const;
  // Waits (up to kLimiteTravamentoMs) until some writer has the pipe open (it no longer reports a
  // hang-up).
  bool Aberta() const;
  // Reads everything until the writer closes (up to kLimiteTravamentoMs); the bytes after the
  // filling.
  QByteArray LerAteFechar();

 private:
  QByteArray caminho_;
  int leitura_ = -1;
  qsizetype enchimento_ = 0;
};
