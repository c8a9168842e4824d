/*
 * Runs the save dialog of a report export and writes the chosen file through ReportExporter. The
 * dialog lists the filter of every report format, preselects the requested one and proposes the
 * base name with that format's extension. Switching the filter proposes the name again with the
 * new extension. Once the dialog is accepted, the format comes from the typed file's extension, or
 * else from the filter left selected.
 */
#include "gui/report/reportexportdialog.h"

#include "report/reportexporter.h"
#include "report/reportmodel.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

ReportFormat ReportExportDialog::formatFor(const QString &fileName, ReportFormat chosenFilter)
{
    // A suffix that names a format wins over the filter. A name with no suffix, or with a suffix
    // no format claims, takes the filter's format.
    const std::optional<ReportFormat> byName = reportFormatForExtension(QFileInfo(fileName).suffix());
    return byName ? *byName : chosenFilter;
}

ReportExportResult ReportExportDialog::exportReport(const ReportModel &report, ReportFormat format,
                                                    const QString &baseName, const QString &folder, QWidget *parent)
{
    QString start = folder;
    // An empty folder starts the dialog in the user's documents location.
    if (start.isEmpty())
        start = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QFileDialog dialog(parent, QStringLiteral("Export Report"), start);
    dialog.setObjectName(QStringLiteral("ReportExportDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    QStringList filters;
    for (ReportFormat f : allReportFormats())
        filters << reportFormatFilter(f);
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(reportFormatFilter(format));
    // The dialog appends the default suffix when the typed name has none, so the later extension
    // check finds the filter's own format.
    dialog.setDefaultSuffix(reportFormatExtension(format));
    dialog.selectFile(proposedReportFileName(baseName, format));

    // Choosing another filter changes the proposed name's extension with it.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, baseName](const QString &filter) {
        for (ReportFormat f : allReportFormats()) {
            if (reportFormatFilter(f) == filter) {
                dialog.setDefaultSuffix(reportFormatExtension(f));
                dialog.selectFile(proposedReportFileName(baseName, f));
            }
        }
    });

    // A cancelled or empty choice returns a default result, which stands for "not ok, no error
    // text".
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    // Starts from the requested format, so a selected filter that matches no format leaves that
    // format in place.
    ReportFormat chosen = format;
    for (ReportFormat f : allReportFormats()) {
        if (reportFormatFilter(f) == dialog.selectedNameFilter())
            chosen = f;
    }
    const QString path = dialog.selectedFiles().constFirst();
    return ReportExporter(report).exportTo(formatFor(path, chosen), path);
}
