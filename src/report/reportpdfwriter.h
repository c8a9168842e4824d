#pragma once

// Writes every page of a report into one PDF document.

#include "report/reportexportresult.h"

class QIODevice;
class ReportModel;
class ReportRenderer;

class ReportPdfWriter {
public:
    ReportPdfWriter(const ReportModel &model, const ReportRenderer &renderer);

    // Replaces the file only when the whole document was written.
    ReportExportResult write(const QString &path) const;
    bool write(QIODevice *device, QString *error) const;

private:
    const ReportModel &m_model;
    const ReportRenderer &m_renderer;
};
