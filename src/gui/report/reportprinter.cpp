/*
 * Sets a printer to the report's page size with no printer margins, and paints the report's pages
 * through ReportRenderer. printWithDialog first limits the print dialog's page range to the
 * report's page count and then paints what the user chose.
 */
#include "gui/report/reportprinter.h"

#include "report/reportmodel.h"
#include "report/reportrenderer.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

void ReportPrinter::preparePrinter(QPrinter &printer, const ReportModel &report)
{
    printer.setDocName(report.documentTitle());
    printer.setPageLayout(
        QPageLayout(report.pageSize(), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    // The report places its margins itself, from the paper's corner.
    printer.setFullPage(true);
}

bool ReportPrinter::paint(QPrinter &printer, const ReportModel &report)
{
    const ReportRenderer renderer(report);
    int first = 0;
    int last = renderer.pageCount() - 1;
    // Qt's page numbers start at one and the renderer's at zero: a chosen range of 2 to 3 paints
    // renderer pages 1 to 2. A "to" page of 0 keeps the last page.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = qMax(0, printer.fromPage() - 1);
        last = qMin(last, printer.toPage() > 0 ? printer.toPage() - 1 : last);
    }
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    for (int page = first; page <= last; ++page) {
        // A new page is started before every page except the first. If the printer cannot start
        // one, the loop stops, but the painter is still ended below.
        if (page > first && !printer.newPage())
            break;
        renderer.paintPage(painter, page);
    }
    // The result is whatever ending the painter reports.
    return painter.end();
}

bool ReportPrinter::printWithDialog(const ReportModel &report, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer, report);
    const ReportRenderer renderer(report);
    printer.setFromTo(1, renderer.pageCount());
    QPrintDialog dialog(&printer, parent);
    dialog.setMinMax(1, renderer.pageCount());
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    return paint(printer, report);
}
