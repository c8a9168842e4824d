#pragma once

// Printing a report: the printer is set to the report's paper with the
// report's own margins, and every page (or the chosen range) is painted by
// the report renderer.

class QPrinter;
class QWidget;
class ReportModel;

class ReportPrinter {
public:
    static void preparePrinter(QPrinter &printer, const ReportModel &report);
    // Paints the pages the printer asks for (all when no range was chosen).
    static bool paint(QPrinter &printer, const ReportModel &report);
    // The print dialog, then printing; false when cancelled or failed.
    static bool printWithDialog(const ReportModel &report, QWidget *parent);
};
