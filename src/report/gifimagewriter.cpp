/*
 * Writes a QImage as an 8-bit GIF through giflib functions looked up at run time, streaming the
 * output into a QIODevice. The image is split into red, green and blue planes and quantized to at
 * most 256 palette entries. The palette is then recomputed from the real pixel means. The screen
 * descriptor, the image descriptor and each line of indexes are written before the file is closed.
 * Every failure returns false, with a "GIF: " text in error when one is given.
 */
#include "report/gifimagewriter.h"

#include "report/writerlibraries.h"

#include <QIODevice>
#include <QImage>

#include <cstring>
#include <vector>

namespace {

// This is giflib's output callback: UserData holds the device handed to eGifOpen, and the count of
// bytes written is returned.
int writeToDevice(GifFileType *gif, const GifByteType *data, int length)
{
    auto *device = static_cast<QIODevice *>(gif->UserData);
    return int(device->write(reinterpret_cast<const char *>(data), length));
}

// A null text from giflib becomes "unknown error".
QString gifError(const GifFunctions &g, int code)
{
    const char *text = g.gifErrorString(code);
    return QStringLiteral("GIF: ") + QString::fromLatin1(text ? text : "unknown error");
}

} // namespace

bool GifImageWriter::write(const QImage &image, QIODevice *device, QString *error)
{
    if (image.isNull() || !device) {
        if (error)
            *error = QStringLiteral("GIF: nothing to write.");
        return false;
    }
    QString unavailable;
    const GifFunctions *functions = GifFunctions::get(&unavailable);
    if (!functions) {
        if (error)
            *error = QStringLiteral("GIF: ") + unavailable;
        return false;
    }
    const GifFunctions &g = *functions;
    // RGB888 stores three bytes per pixel in red, green, blue order, which the plane split below
    // relies on.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    const int width = rgb.width();
    const int height = rgb.height();
    // Computed in size_t so that width times height cannot overflow int.
    const size_t count = size_t(width) * size_t(height);
    std::vector<GifByteType> red(count), green(count), blue(count), indexes(count);
    for (int y = 0; y < height; ++y) {
        const uchar *line = rgb.constScanLine(y);
        const size_t base = size_t(y) * size_t(width);
        for (size_t x = 0; x < size_t(width); ++x) {
            red[base + x] = line[3 * x];
            green[base + x] = line[3 * x + 1];
            blue[base + x] = line[3 * x + 2];
        }
    }
    int mapSize = 256;
    GifColorType palette[256];
    std::memset(palette, 0, sizeof palette);
    if (g.gifQuantizeBuffer(unsigned(width), unsigned(height), &mapSize, red.data(), green.data(), blue.data(),
                            indexes.data(), palette) == GIF_ERROR) {
        if (error)
            *error = QStringLiteral("GIF: the colours could not be reduced to a palette.");
        return false;
    }

    // The quantizer works on 5-bit channels and so turns white paper light
    // grey; each entry becomes the true mean of the pixels it stands for.
    std::vector<quint64> sums(size_t(256) * 3, 0);
    std::vector<quint64> counts(256, 0);
    for (size_t i = 0; i < count; ++i) {
        const GifByteType k = indexes[i];
        sums[size_t(3) * k] += red[i];
        sums[size_t(3) * k + 1] += green[i];
        sums[size_t(3) * k + 2] += blue[i];
        ++counts[k];
    }
    // Entries that no pixel uses keep the colour the quantizer gave them.
    for (size_t k = 0; k < 256; ++k) {
        if (counts[k] == 0)
            continue;
        // This is a rounded mean, with half the count added before dividing: a sum of 509 over 2
        // pixels gives (509 + 1) / 2 = 255.
        palette[k].Red = GifByteType((sums[3 * k] + counts[k] / 2) / counts[k]);
        palette[k].Green = GifByteType((sums[3 * k + 1] + counts[k] / 2) / counts[k]);
        palette[k].Blue = GifByteType((sums[3 * k + 2] + counts[k] / 2) / counts[k]);
    }

    int code = 0;
    GifFileType *gif = g.eGifOpen(device, writeToDevice, &code);
    if (!gif) {
        if (error)
            *error = gifError(g, code);
        return false;
    }
    // giflib wants a power of two; the unused entries stay black.
    ColorMapObject *map = g.gifMakeMapObject(256, palette);
    // One screen with 8 bits of colour resolution and background index 0, holding one image that
    // covers it whole, not interlaced and with no local map.
    bool ok = map && g.eGifPutScreenDesc(gif, width, height, 8, 0, map) != GIF_ERROR &&
              g.eGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) != GIF_ERROR;
    // Writing stops at the first failing line, and ok is then false.
    for (int y = 0; ok && y < height; ++y)
        ok = g.eGifPutLine(gif, indexes.data() + size_t(y) * size_t(width), width) != GIF_ERROR;
    // The error is saved before eGifCloseFile, after which gif is no longer touched.
    const int lastError = gif->Error;
    // The map is freed and the file closed whether or not writing succeeded.
    if (map)
        g.gifFreeMapObject(map);
    int closeCode = 0;
    const bool closed = g.eGifCloseFile(gif, &closeCode) != GIF_ERROR;
    if (!ok || !closed) {
        if (error)
            *error = gifError(g, !ok ? lastError : closeCode);
        return false;
    }
    return true;
}
