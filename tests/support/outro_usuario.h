#pragma once
// A program of the build that a test runs as another user of the machine, through setpriv (which
// needs root). That user may be unable to enter the checkout, where the build folder and the
// sanitizer suppression files lie (a private folder: mode 0700): the program is copied into a folder
// of its own that every user can enter, and so is every suppression file the sanitizer options of
// the environment name (ASAN_OPTIONS, LSAN_OPTIONS, UBSAN_OPTIONS, TSAN_OPTIONS); the environment
// to start it with names those copies instead.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>

// Empty when this test can run a program as another user; else why not, for the test to skip with.
QString SemOutroUsuario();

class ProgramaDeOutroUsuario {
 public:
  explicit ProgramaDeOutroUsuario(const QString& programa);
  ProgramaDeOutroUsuario(const ProgramaDeOutroUsuario&) = delete;
  ProgramaDeOutroUsuario& operator=(const ProgramaDeOutroUsuario&) = delete;

  QString Caminho() const { return caminho_; }  // the copy, to hand to setpriv
  const QList<QByteArray>& Ambiente() const { return ambiente_; }

 private:
  QTemporaryDir pasta_;
  QString caminho_;
  QList<QByteArray> ambiente_;
};
