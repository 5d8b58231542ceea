#pragma once
// JPEG pictures decoded with libjpeg, so that showing one does not depend on an image plug-in.
#include <QByteArray>
#include <QImage>
#include <QString>

// The picture in the bytes of a JPEG file; a null image when they are not one or the file is cut
// or damaged.
QImage DecodificarJpeg(const QByteArray& jpeg);
// The same for a file or a resource (":/..."); a null image when it cannot be read.
QImage CarregarJpeg(const QString& arquivo);
