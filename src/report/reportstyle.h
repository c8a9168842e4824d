#pragma once

#include "report/reportobject.h"

#include <QColor>

// The look every report shares: one palette and the text styles built from it,
// so that the parameter, status, monitor and trend reports read as one family.
namespace ReportStyle {

// Body text.
inline const QColor Ink(0x1a, 0x1a, 0x1a);
// Titles, headings and the online state.
inline const QColor Accent(0x2f, 0x4a, 0x6d);
// Rules under the title and above the footer, picture frames.
inline const QColor Rule(0x5b, 0x6f, 0x86);
// The background of a table's heading row.
inline const QColor Shade(0xee, 0xf1, 0xf5);

// A text style of `points` size in the report's palette.
inline ReportTextStyle style(qreal points, bool bold = false, const QColor &colour = Ink)
{
    ReportTextStyle s;
    s.pointSize = points;
    s.bold = bold;
    s.colour = colour;
    return s;
}

} // namespace ReportStyle
