/*
 * Maps the eight export formats to file extensions, button captions and save-dialog filters. It
 * also maps a typed extension or name back to a format. allReportFormats fixes the order that the
 * reverse lookup searches. reportFormatForExtension handles the alternate spellings jpeg, htm and
 * tif before that search.
 */
#include "report/reportformat.h"

// The order matches the enum declaration and the switches below.
QList<ReportFormat> allReportFormats()
{
    return {ReportFormat::Pdf,  ReportFormat::Xlsx, ReportFormat::Rtf, ReportFormat::Html,
            ReportFormat::Jpeg, ReportFormat::Gif,  ReportFormat::Bmp, ReportFormat::Tiff};
}

// Returns the preferred spelling, without a dot; the reverse lookup also accepts jpeg, htm and
// tif.
QString reportFormatExtension(ReportFormat format)
{
    switch (format) {
    case ReportFormat::Pdf: return QStringLiteral("pdf");
    case ReportFormat::Xlsx: return QStringLiteral("xlsx");
    case ReportFormat::Rtf: return QStringLiteral("rtf");
    case ReportFormat::Html: return QStringLiteral("html");
    case ReportFormat::Jpeg: return QStringLiteral("jpg");
    case ReportFormat::Gif: return QStringLiteral("gif");
    case ReportFormat::Bmp: return QStringLiteral("bmp");
    case ReportFormat::Tiff: return QStringLiteral("tiff");
    }
    return {};
}

// The Xlsx caption reads "XLS" and the Html caption reads "HTM". reportFormatForName accepts both,
// so every caption maps back to its format.
QString reportFormatCaption(ReportFormat format)
{
    switch (format) {
    case ReportFormat::Pdf: return QStringLiteral("PDF");
    case ReportFormat::Xlsx: return QStringLiteral("XLS");
    case ReportFormat::Rtf: return QStringLiteral("RTF");
    case ReportFormat::Html: return QStringLiteral("HTM");
    case ReportFormat::Jpeg: return QStringLiteral("JPG");
    case ReportFormat::Gif: return QStringLiteral("GIF");
    case ReportFormat::Bmp: return QStringLiteral("BMP");
    case ReportFormat::Tiff: return QStringLiteral("TIFF");
    }
    return {};
}

QString reportFormatFilter(ReportFormat format)
{
    switch (format) {
    case ReportFormat::Pdf: return QStringLiteral("PDF document (*.pdf)");
    case ReportFormat::Xlsx: return QStringLiteral("Excel workbook (*.xlsx)");
    case ReportFormat::Rtf: return QStringLiteral("Rich Text document (*.rtf)");
    case ReportFormat::Html: return QStringLiteral("HTML page (*.html *.htm)");
    case ReportFormat::Jpeg: return QStringLiteral("JPEG images (*.jpg *.jpeg)");
    case ReportFormat::Gif: return QStringLiteral("GIF images (*.gif)");
    case ReportFormat::Bmp: return QStringLiteral("BMP images (*.bmp)");
    case ReportFormat::Tiff: return QStringLiteral("TIFF images (*.tiff *.tif)");
    }
    return {};
}

bool isImageFormat(ReportFormat format)
{
    return format == ReportFormat::Jpeg || format == ReportFormat::Gif || format == ReportFormat::Bmp ||
           format == ReportFormat::Tiff;
}

// Lower-cases the text and removes one leading dot, so ".JPEG" becomes "jpeg" and returns Jpeg. An
// empty string or a lone "." matches nothing and returns nullopt.
std::optional<ReportFormat> reportFormatForExtension(const QString &suffix)
{
    QString s = suffix.toLower();
    if (s.startsWith(QLatin1Char('.')))
        s.remove(0, 1);
    if (s == QLatin1String("jpeg"))
        return ReportFormat::Jpeg;
    if (s == QLatin1String("htm"))
        return ReportFormat::Html;
    if (s == QLatin1String("tif"))
        return ReportFormat::Tiff;
    // Compares against each preferred extension in turn; the first match wins.
    for (ReportFormat f : allReportFormats()) {
        if (reportFormatExtension(f) == s)
            return f;
    }
    return std::nullopt;
}

std::optional<ReportFormat> reportFormatForName(const QString &name)
{
    // "xls" is the only name not accepted as an extension, and the comparison ignores case.
    if (name.compare(QLatin1String("xls"), Qt::CaseInsensitive) == 0)
        return ReportFormat::Xlsx;
    return reportFormatForExtension(name);
}

// The base name is used as given; any extension it already has stays in front of the new one.
QString proposedReportFileName(const QString &baseName, ReportFormat format)
{
    return baseName + QLatin1Char('.') + reportFormatExtension(format);
}
