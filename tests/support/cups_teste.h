#pragma once
// Print queues on the private CUPS scheduler that scripts/test starts (scripts/cupsserver); the
// environment variable CUPS_SERVER names its socket. Without it the helpers fail the test rather
// than touch the machine's own print system.
#include <QString>

class FilaCupsTeste {
 public:
  // A raw queue named after `base` and this process (unique among parallel tests) whose device is
  // the given URI, such as "socket://127.0.0.1:port". Fails the current test when it cannot be made.
  FilaCupsTeste(const QString& base, const QString& uri);
  ~FilaCupsTeste();
  FilaCupsTeste(const FilaCupsTeste&) = delete;
  FilaCupsTeste& operator=(const FilaCupsTeste&) = delete;
  const QString& Nome() const { return nome_; }
  // The queue stops taking jobs (a job's start then fails), or takes them again.
  void Recusar();
  void Aceitar();

 private:
  QString nome_;
  bool criada_ = false;
};

// True when CUPS_SERVER names the private scheduler's socket; else the test is failed.
bool CupsPrivado();
