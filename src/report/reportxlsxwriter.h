#pragma once

// Writes a report as an Excel workbook (.xlsx) through libxlsxwriter: the
// title lines in the first rows, then the caption row (repeated on printed
// pages) and one sheet row per report row, group headers shaded; the page
// footer goes into the sheet's print footer with its page fields. Cells that
// hold numbers are number cells, shown with the decimals of their text.

#include "report/reportexportresult.h"

class ReportModel;

class ReportXlsxWriter {
public:
    explicit ReportXlsxWriter(const ReportModel &model);

    ReportExportResult write(const QString &path) const;
    // The footer of a printed sheet: "&L" left texts "&C" centred "&R" right, page tokens as &P and &N.
    static QString sheetFooter(const ReportModel &model);
    // Whether a cell's text is a number, to be written as one: its value and
    // the decimals it shows.
    static bool numberOf(const QString &text, double *value, int *decimals);

private:
    bool writeWorkbook(const QString &path, QString *error) const;

    const ReportModel &m_model;
};
