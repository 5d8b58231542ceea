#pragma once
// A pseudo-terminal pair standing in for a serial printer: the program opens the terminal side by
// its path, the test reads and answers on the other side. The test keeps the terminal side open
// itself, so that the program's close does not hang the line up.
#include <QString>

class ParPtyTeste {
 public:
  ParPtyTeste();
  ~ParPtyTeste();
  ParPtyTeste(const ParPtyTeste&) = delete;
  ParPtyTeste& operator=(const ParPtyTeste&) = delete;

  // The terminal side's path, such as /dev/pts/7.
  const QString& Terminal() const { return terminal_; }
  // The printer's side.
  int Mestre() const { return mestre_; }

 private:
  int mestre_ = -1;
  int escravo_ = -1;
  QString terminal_;
};
