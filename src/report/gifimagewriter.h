#pragma once

// Writes a QImage as a GIF through giflib, since Qt reads GIF but cannot
// write it. The picture is reduced to a palette of at most 256 colours.

#include <QString>

class QImage;
class QIODevice;

class GifImageWriter {
public:
    static bool write(const QImage &image, QIODevice *device, QString *error);
};
