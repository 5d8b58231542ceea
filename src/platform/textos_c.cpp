/*
 * Points into each kept byte array, then appends the closing null pointer.
 */
#include "platform/textos_c.h"

#include <utility>

TextosC::TextosC(QList<QByteArray> textos) : textos_(std::move(textos)) {
  for (QByteArray& texto : textos_) ponteiros_.push_back(texto.data());
  ponteiros_.push_back(nullptr);
}
