#pragma once

// Writes a report as one HTML page (well-formed XHTML syntax, so XML tools
// read it too): the title lines, the table of rows with its captions and
// distinct group headers, pictures embedded as PNG data.

#include "report/reportexportresult.h"

#include <QByteArray>

class ReportModel;

class ReportHtmlWriter {
public:
    explicit ReportHtmlWriter(const ReportModel &model);

    QByteArray document() const;
    ReportExportResult write(const QString &path) const;

private:
    const ReportModel &m_model;
};
