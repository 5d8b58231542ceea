#pragma once
// A writer that makes its request empty and writes it later through the file it made, as a client
// of the shared folder does: the server creates the file for it, and writes its bytes through the
// handle of that creation when they come. Between the two the file lies in the folder, empty and
// open for writing nowhere (the handle kept here reads only; the bytes go through a second opening
// of the same open file, not of its name).
#include <QByteArray>
#include <QString>

class EscritorTardio {
 public:
  // Makes the file, empty (it must not exist yet).
  explicit EscritorTardio(const QString& caminho);
  ~EscritorTardio();
  EscritorTardio(const EscritorTardio&) = delete;
  EscritorTardio& operator=(const EscritorTardio&) = delete;

  bool Feito() const { return fd_ >= 0; }
  // Writes the bytes into the file made; false when the write failed or when the file was no
  // longer in the folder by then (deleted: the bytes went to a file no one reads).
  bool Escrever(const QByteArray& bytes);
  // Makes the file at `caminho` empty, waits `ms` and writes the bytes into it: Escrever's answer
  // (false also when the file could not be made).
  static bool EscreverDepois(const QString& caminho, int ms, const QByteArray& bytes);

 private:
  int fd_ = -1;
};
