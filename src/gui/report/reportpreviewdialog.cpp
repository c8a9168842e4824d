/*
 * Wraps Qt's print preview around a printer owned by the object and set up for the report. Every
 * paint request renders the pages through ReportPrinter::paint. showPreview builds one on the
 * stack, runs it modally and drops it on return.
 */
#include "gui/report/reportpreviewdialog.h"

#include "gui/report/reportprinter.h"
#include "gui/widgets/windowplacement.h"
#include "report/reportmodel.h"

ReportPreviewDialog::ReportPreviewDialog(const ReportModel &report, QWidget *parent)
    : m_report(report), m_printer(QPrinter::HighResolution), m_dialog(&m_printer, parent)
{
    ReportPrinter::preparePrinter(m_printer, report);
    m_dialog.setObjectName(QStringLiteral("ReportPreview"));
    m_dialog.setWindowTitle(report.documentTitle().isEmpty()
                                ? QStringLiteral("Print preview")
                                : report.documentTitle() + QStringLiteral(" - Print preview"));
    // A page and a half high where the screen has the room, never beyond the screen.
    m_dialog.resize(QSize(900, 1000).boundedTo(WindowPlacement::room(&m_dialog, parent)));
    // Painting reads m_report on each request rather than a copy, so the report must outlive the
    // dialog.
    QObject::connect(&m_dialog, &QPrintPreviewDialog::paintRequested, &m_dialog,
                     [this](QPrinter *printer) { ReportPrinter::paint(*printer, m_report); });
}

void ReportPreviewDialog::showPreview(const ReportModel &report, QWidget *parent)
{
    ReportPreviewDialog preview(report, parent);
    preview.exec();
}
