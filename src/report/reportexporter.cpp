/*
 * Writes one report model to a file in the requested format. Each call first makes a copy of the
 * model stamped with the current time. PDF and the four image formats render that copy through
 * ReportRenderer; spreadsheet, RTF and HTML hand it straight to their writers. The result carries
 * either the written files or an error message.
 */
#include "report/reportexporter.h"

#include "report/reporthtmlwriter.h"
#include "report/reportimagewriter.h"
#include "report/reportmodel.h"
#include "report/reportpdfwriter.h"
#include "report/reportrenderer.h"
#include "report/reportrtfwriter.h"
#include "report/reportxlsxwriter.h"

// Only a reference is kept, so the model must outlive the exporter.
ReportExporter::ReportExporter(const ReportModel &model) : m_model(model)
{}

ReportExportResult ReportExporter::exportTo(ReportFormat format, const QString &path) const
{
    // An empty path fails before any model is copied or any file is touched.
    if (path.isEmpty())
        return ReportExportResult::failure(QStringLiteral("No file name given."));
    // Every page of the file shows when it was written.
    const ReportModel model = m_model.stamped(QDateTime::currentDateTime());
    switch (format) {
    case ReportFormat::Pdf: {
        // Each call builds a fresh renderer from the stamped copy, and no renderer outlives a
        // call.
        const ReportRenderer renderer(model);
        return ReportPdfWriter(model, renderer).write(path);
    }
    case ReportFormat::Xlsx: return ReportXlsxWriter(model).write(path);
    case ReportFormat::Rtf: return ReportRtfWriter(model).write(path);
    case ReportFormat::Html: return ReportHtmlWriter(model).write(path);
    case ReportFormat::Jpeg:
    case ReportFormat::Gif:
    case ReportFormat::Bmp:
    case ReportFormat::Tiff: {
        const ReportRenderer renderer(model);
        // Every image format uses the same resolution, 150 dpi unless setImageResolution changed
        // it.
        return ReportImageWriter(renderer, m_imageDpi).write(path, format);
    }
    }
    // Reached only for a value outside the enum, since every listed case returns.
    return ReportExportResult::failure(QStringLiteral("Unknown export format."));
}
