#pragma once

// The save dialog of an export: every format offered, the clicked one chosen,
// the proposed file name "<base name>.<ext>"; the file's extension, or else
// the chosen filter, decides the format written.

#include "report/reportexportresult.h"
#include "report/reportformat.h"

class QWidget;
class ReportModel;

class ReportExportDialog {
public:
    // Cancelled: not ok and no error text. Errors are returned, never shown.
    static ReportExportResult exportReport(const ReportModel &report, ReportFormat format, const QString &baseName,
                                           const QString &folder, QWidget *parent);
    // The format for a chosen file name, falling back to the chosen filter.
    static ReportFormat formatFor(const QString &fileName, ReportFormat chosenFilter);
};
