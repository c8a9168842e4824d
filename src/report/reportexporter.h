#pragma once

// Puts a report out in any of the export formats. The page formats (PDF and
// images) go through the renderer; the spreadsheet, RTF and HTML are written
// from the report's rows and objects directly.

#include "report/reportexportresult.h"
#include "report/reportformat.h"

class ReportModel;

class ReportExporter {
public:
    explicit ReportExporter(const ReportModel &model);

    void setImageResolution(int dotsPerInch) { m_imageDpi = dotsPerInch; }
    int imageResolution() const { return m_imageDpi; }

    ReportExportResult exportTo(ReportFormat format, const QString &path) const;

private:
    const ReportModel &m_model;
    int m_imageDpi = 150;
};
