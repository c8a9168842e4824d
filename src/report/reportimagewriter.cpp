/*
 * Exports a rendered report as raster images, one file per page, through either the GIF writer or
 * a Qt image plug-in. write checks the format first, derives one file name per page from
 * pageFileNames, then for each page renders it at the writer's resolution, encodes it into a
 * FileSave and commits that file before the next page starts. The first failure returns at once;
 * pages committed before it stay on disk but are not reported as written.
 */
#include "report/reportimagewriter.h"

#include "platform/filesave.h"
#include "report/gifimagewriter.h"
#include "report/reportrenderer.h"

#include <QFileInfo>
#include <QImageWriter>

namespace {

// Maps a format to the name Qt's image plug-ins use; every other format, GIF included, gets an
// empty name, which makes write skip the installed-plug-in check.
QByteArray qtFormat(ReportFormat format)
{
    switch (format) {
    case ReportFormat::Jpeg: return "jpeg";
    case ReportFormat::Bmp: return "bmp";
    case ReportFormat::Tiff: return "tiff";
    default: return {};
    }
}

} // namespace

ReportImageWriter::ReportImageWriter(const ReportRenderer &renderer, int dotsPerInch)
    : m_renderer(renderer), m_dotsPerInch(dotsPerInch)
{}

QStringList ReportImageWriter::pageFileNames(const QString &path, int pageCount)
{
    // Zero or one page keeps the chosen name unchanged.
    if (pageCount <= 1)
        return {path};
    // QFileInfo takes the suffix after the last dot, so "/out/r.tar.png" gives "png" and the stem
    // "/out/r.tar".
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    QString stem = path;
    if (!suffix.isEmpty())
        stem.chop(suffix.size() + 1);
    QStringList names;
    // Page numbers start at 1: three pages of "/out/r.png" give "/out/r_p1.png", "/out/r_p2.png",
    // "/out/r_p3.png"; a name without suffix gives "r_p1", "r_p2", and so on.
    for (int page = 1; page <= pageCount; ++page) {
        QString name = stem + QStringLiteral("_p") + QString::number(page);
        if (!suffix.isEmpty())
            name += QLatin1Char('.') + suffix;
        names << name;
    }
    return names;
}

ReportExportResult ReportImageWriter::write(const QString &path, ReportFormat format) const
{
    if (!isImageFormat(format))
        return ReportExportResult::failure(QStringLiteral("Not an image format."));
    const QByteArray qt = qtFormat(format);
    // Fails before any file is created when the plug-in for this format is missing.
    if (!qt.isEmpty() && !QImageWriter::supportedImageFormats().contains(qt))
        return ReportExportResult::failure(
            QStringLiteral("No image writer for %1 is installed.").arg(reportFormatCaption(format)));
    const QStringList names = pageFileNames(path, m_renderer.pageCount());
    QStringList written;
    for (int page = 0; page < names.size(); ++page) {
        const QImage image = m_renderer.renderPage(page, m_dotsPerInch);
        FileSave file(names.at(page));
        if (!file.open())
            return ReportExportResult::failure(file.errorString());
        QString error;
        bool ok = false;
        // GIF goes through its own writer, which reports its message through the error pointer.
        if (format == ReportFormat::Gif) {
            ok = GifImageWriter::write(image, &file.device(), &error);
        } else {
            QImageWriter writer(&file.device(), qt);
            if (format == ReportFormat::Jpeg)
                writer.setQuality(90);
            if (format == ReportFormat::Tiff)
                writer.setCompression(1); // LZW: pages are mostly white
            ok = writer.write(image);
            if (!ok)
                error = writer.errorString();
        }
        // A failed write on the device itself is reported in preference to the encoder's message,
        // and the unfinished file is cancelled rather than committed.
        if (!ok) {
            if (file.writeFailed())
                error = file.errorString();
            file.cancel();
            return ReportExportResult::failure(error);
        }
        if (!file.commit())
            return ReportExportResult::failure(file.errorString());
        written << names.at(page);
    }
    return ReportExportResult::success(written);
}
