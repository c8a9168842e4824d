#pragma once

// One column of a report's data rows: the field it shows, its caption in the
// header band and the names of its caption and field objects, by which a
// window hides the whole column (a second drive's values, for instance).

#include <QString>
#include <Qt>

struct ReportColumn {
    QString field;      // row field name, "title", "value", ...
    QString caption;    // may hold a line break for a two-line caption
    qreal width = 20.0; // millimetres; the visible columns are stretched to the page width
    Qt::Alignment alignment = Qt::AlignLeft;
    QString captionObject; // e.g. "Value2Label"
    QString fieldObject;   // e.g. "Value2Field"
    bool captionVisible = true;
    bool visible = true;
};
