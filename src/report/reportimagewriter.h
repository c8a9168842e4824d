#pragma once

// Writes a report as images, one file per page. A one-page report goes to the
// chosen name; a longer one to "<name>_p1.<ext>", "<name>_p2.<ext>", ...

#include "report/reportexportresult.h"
#include "report/reportformat.h"

class ReportRenderer;

class ReportImageWriter {
public:
    explicit ReportImageWriter(const ReportRenderer &renderer, int dotsPerInch = 150);

    ReportExportResult write(const QString &path, ReportFormat format) const;
    static QStringList pageFileNames(const QString &path, int pageCount);

private:
    const ReportRenderer &m_renderer;
    int m_dotsPerInch;
};
