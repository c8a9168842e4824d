#pragma once

// The print preview of a report: Qt's preview window, whose pages are painted
// by the report renderer; its print button prints the same pages. Made for
// the stack: it lives as long as the call that shows it.

#include <QPrintPreviewDialog>
#include <QPrinter>

class ReportModel;

class ReportPreviewDialog {
public:
    // The report must stay alive and unchanged while the preview is open.
    ReportPreviewDialog(const ReportModel &report, QWidget *parent = nullptr);

    QPrintPreviewDialog &dialog() { return m_dialog; }
    int exec() { return m_dialog.exec(); }

    static void showPreview(const ReportModel &report, QWidget *parent);

private:
    const ReportModel &m_report;
    QPrinter m_printer; // declared before the dialog, which must go first
    QPrintPreviewDialog m_dialog;
};
