#pragma once

// The report read as a flowing document rather than as pages: the band
// objects grouped into lines in reading order, and the widths of the visible
// columns. The spreadsheet, RTF and HTML writers put out this form.

#include "report/reportmodel.h"

#include <QList>

struct ReportFlowLine {
    QList<const ReportObject *> objects; // left to right
    qreal top = 0;                       // millimetres within the band
    qreal height = 0;                    // millimetres, tallest object
};

class ReportFlow {
public:
    explicit ReportFlow(const ReportModel &model);

    const QList<ReportFlowLine> &lines(ReportBandKind band) const;
    QList<int> columns() const { return m_columns; }         // visible, model indexes
    QList<qreal> columnWidthsMm() const { return m_widths; } // stretched to the page width
    // For group header rows: how many visible columns the cell at a visible
    // position spans, running on over the empty cells after it.
    int groupSpan(int row, int visibleColumn) const;

    static bool hasPageTokens(const QString &text);
    static bool carriesContent(const ReportObject &object);

private:
    const ReportModel &m_model;
    QList<ReportFlowLine> m_lines[3];
    QList<int> m_columns;
    QList<qreal> m_widths;
};
