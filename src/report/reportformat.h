#pragma once

// The export formats of the reports, their file extensions, the captions of
// the export buttons and the filters of the save dialog.

#include <QList>
#include <QString>

#include <optional>

enum class ReportFormat { Pdf, Xlsx, Rtf, Html, Jpeg, Gif, Bmp, Tiff };

QList<ReportFormat> allReportFormats();
QString reportFormatExtension(ReportFormat format); // without the dot
QString reportFormatCaption(ReportFormat format);   // "PDF", "XLS", "RTF", "HTM", "JPG", ...
QString reportFormatFilter(ReportFormat format);    // "PDF document (*.pdf)"
bool isImageFormat(ReportFormat format);
// By file extension (case-insensitive, ".jpeg", ".htm" and ".tif" included).
std::optional<ReportFormat> reportFormatForExtension(const QString &suffix);
// By name as typed on a command line: pdf, xls, xlsx, rtf, html, htm, jpg, jpeg, gif, bmp, tif, tiff.
std::optional<ReportFormat> reportFormatForName(const QString &name);
// The proposed file name of an export: "KD PROJECT Parameters" -> "KD PROJECT Parameters.xlsx".
QString proposedReportFileName(const QString &baseName, ReportFormat format);
