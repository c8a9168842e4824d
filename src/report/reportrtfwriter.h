#pragma once

// Writes a report as an RTF document for word processors: the title lines as
// borderless table rows, the data rows as a table whose caption row repeats
// on every page, pictures as embedded PNG, and a page footer with page fields.

#include "report/reportexportresult.h"

#include <QByteArray>

class ReportModel;

class ReportRtfWriter {
public:
    explicit ReportRtfWriter(const ReportModel &model);

    QByteArray document() const;
    ReportExportResult write(const QString &path) const;

    // Text in RTF syntax: control characters escaped, non-ASCII as \u with a '?' fallback.
    static QByteArray escape(const QString &text);

private:
    const ReportModel &m_model;
};
