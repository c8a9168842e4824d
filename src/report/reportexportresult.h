#pragma once

#include <QString>
#include <QStringList>

// The outcome of an export: the files written, or why nothing was written.
// Callers that end quietly on errors only look at `ok`.
struct ReportExportResult {
    bool ok = false;
    QStringList files;
    QString error;

    static ReportExportResult success(const QStringList &files) { return {true, files, {}}; }
    static ReportExportResult failure(const QString &error) { return {false, {}, error}; }
};
