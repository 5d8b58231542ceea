#pragma once
// The fonts of the program's windows, sized in pixels as the windows are laid out.
#include <QFont>
#include <QString>

inline QFont FonteEmPixels(const QString& familia, int pixels, bool negrito) {
  QFont fonte(familia);
  fonte.setPixelSize(pixels);
  fonte.setBold(negrito);
  return fonte;
}
