/*
 * Writes a report as a PDF by letting the renderer paint each page onto a QPdfWriter. The device
 * overload does the painting; the path overload wraps it in a FileSave, committing only when every
 * page was painted and the document was finished.
 */
#include "report/reportpdfwriter.h"

#include "platform/filesave.h"
#include "report/reportmodel.h"
#include "report/reportrenderer.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

ReportPdfWriter::ReportPdfWriter(const ReportModel &model, const ReportRenderer &renderer)
    : m_model(model), m_renderer(renderer)
{}

bool ReportPdfWriter::write(QIODevice *device, QString *error) const
{
    QPdfWriter writer(device);
    // Sets 1200 dots per inch as the painter's resolution for the renderer's drawing.
    writer.setResolution(1200);
    writer.setTitle(m_model.documentTitle());
    writer.setCreator(QStringLiteral("KD Series Orvex"));
    // The renderer places everything from the paper's corner, margins included.
    writer.setPageLayout(
        QPageLayout(m_model.pageSize(), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    QPainter painter;
    if (!painter.begin(&writer)) {
        if (error)
            *error = QStringLiteral("The PDF document could not be started.");
        return false;
    }
    for (int page = 0; page < m_renderer.pageCount(); ++page) {
        // The first page exists once the painter begins; each further page needs newPage first.
        if (page > 0 && !writer.newPage()) {
            if (error)
                *error = QStringLiteral("The PDF document could not take another page.");
            // The painter is ended before returning so the writer is not left mid-document.
            painter.end();
            return false;
        }
        m_renderer.paintPage(painter, page);
    }
    if (!painter.end()) {
        if (error)
            *error = QStringLiteral("The PDF document could not be finished.");
        return false;
    }
    return true;
}

ReportExportResult ReportPdfWriter::write(const QString &path) const
{
    FileSave file(path);
    if (!file.open())
        return ReportExportResult::failure(file.errorString());
    QString error;
    if (!write(&file.device(), &error)) {
        // A device write error takes precedence over the painting message, and the file is
        // cancelled instead of committed.
        if (file.writeFailed())
            error = file.errorString();
        file.cancel();
        return ReportExportResult::failure(error);
    }
    if (!file.commit())
        return ReportExportResult::failure(file.errorString());
    return ReportExportResult::success({path});
}
