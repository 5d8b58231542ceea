#pragma once
// The list of C strings, closed by a null pointer, that posix_spawn takes for a program's arguments
// and environment. It keeps the bytes its pointers point to.
#include <QByteArray>
#include <QList>

#include <vector>

class TextosC {
 public:
  explicit TextosC(QList<QByteArray> textos);
  TextosC(const TextosC&) = delete;
  TextosC& operator=(const TextosC&) = delete;
  char** Lista() { return ponteiros_.data(); }

 private:
  QList<QByteArray> textos_;
  std::vector<char*> ponteiros_;
};
