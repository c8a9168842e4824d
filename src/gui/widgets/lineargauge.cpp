/*
 * Draws a straight gauge, horizontal or vertical, over the meter state of its base class. Each
 * call to layout() works out a Layout: a unit size and, for the scale's direction ("along"), its
 * start and end; for the other direction ("across"), a position for each row or column. along(),
 * at() and span() turn those coordinates into widget points and rectangles for either orientation,
 * so the painting code is written once. paintEvent draws, in order, the texts, the tube with its
 * bar, the colour bands, the ticks with their labels and the maximum marker.
 */
#include "gui/widgets/lineargauge.h"

#include "gui/widgets/scaleticks.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Thicknesses across the scale, in layout units.
constexpr double MarkerDepth = 0.8;
// The tube is the widest row. The maximum marker sits on one side of it, and the bands and ticks
// on the other.
constexpr double TubeDepth = 1.4;
constexpr double BandDepth = 0.5;
constexpr double MajorTick = 0.55;
constexpr double MinorTick = 0.3;
constexpr double LabelFont = 0.8;
constexpr double TextFont = 1.0;

QFont pixelFont(QFont font, double pixels, bool bold = false)
{
    // The pixel size is rounded and kept at 1 or more.
    font.setPixelSize(std::max(1, int(std::lround(pixels))));
    font.setBold(bold);
    return font;
}

} // namespace

LinearGauge::LinearGauge(QWidget *parent) : LinearGauge(Qt::Horizontal, parent)
{}

LinearGauge::LinearGauge(Qt::Orientation orientation, QWidget *parent) : MeterWidget(parent), m_orientation(orientation)
{}

void LinearGauge::setOrientation(Qt::Orientation orientation)
{
    if (orientation == m_orientation)
        return;
    m_orientation = orientation;
    updateGeometry();
    update();
}

QSize LinearGauge::sizeHint() const
{
    return m_orientation == Qt::Horizontal ? QSize(240, 84) : QSize(110, 220);
}

QSize LinearGauge::minimumSizeHint() const
{
    return m_orientation == Qt::Horizontal ? QSize(100, 48) : QSize(64, 100);
}

LinearGauge::Layout LinearGauge::layout() const
{
    Layout l;
    const double margin = 3.0;
    if (m_orientation == Qt::Horizontal) {
        // Rows: texts, marker, tube, bands, ticks, tick labels.
        const double rows = 1.4 + 0.2 + MarkerDepth + TubeDepth + BandDepth + MajorTick + 0.1 + LabelFont * 1.2;
        // The rows add up to 5.91 units, so a height of 84 gives a unit of (84 - 6) / 5.91, about
        // 13.2.
        l.unit = std::max(2.0, (height() - 2 * margin) / rows);
        const double u = l.unit;
        // The scale is inset by half the width of the maximum's label (printed with no decimals)
        // plus 2, and by at least 1.6 units, so labels centred on the end ticks fit.
        const double side = std::max(
            u * 1.6,
            QFontMetricsF(pixelFont(font(), u * LabelFont)).horizontalAdvance(QString::number(maximum(), 'f', 0)) /
                    2.0 +
                2.0);
        l.start = margin + side;
        l.end = width() - margin - side;
        double y = margin;
        l.labelRect = QRectF(margin, y, (width() - 2 * margin) * 0.5, 1.4 * u);
        l.readoutRect = QRectF(width() / 2.0, y, width() / 2.0 - margin, 1.4 * u);
        y += 1.6 * u;
        l.marker = y;
        y += MarkerDepth * u;
        l.tube = y;
        y += TubeDepth * u;
        l.band = y;
        y += BandDepth * u;
        l.ticks = y;
        l.labels = y + (MajorTick + 0.1) * u;
    } else {
        // Columns: marker, tube, bands, ticks, tick labels; texts above and below.
        l.unit = std::max(2.0, std::min((height() - 2 * margin) / 14.0, (width() - 2 * margin) / 6.5));
        const double u = l.unit;
        const double textRow = 1.4 * u;
        l.labelRect = QRectF(margin, margin, width() - 2 * margin, textRow);
        l.readoutRect = QRectF(margin, height() - margin - textRow, width() - 2 * margin, textRow);
        // The scale runs upward: start is near the bottom and end near the top, so start is
        // greater than end.
        l.end = margin + textRow + 0.8 * u;
        l.start = height() - margin - textRow - 0.8 * u;
        const double labelWidth =
            QFontMetricsF(pixelFont(font(), u * LabelFont)).horizontalAdvance(QString::number(maximum(), 'f', 1));
        const double total = (MarkerDepth + TubeDepth + BandDepth + MajorTick + 0.1) * u + labelWidth;
        // The columns are centred across the width when there is room, and otherwise start at the
        // margin.
        double x = std::max(margin, (width() - total) / 2.0);
        l.marker = x;
        x += MarkerDepth * u;
        l.tube = x;
        x += TubeDepth * u;
        l.band = x;
        x += BandDepth * u;
        l.ticks = x;
        l.labels = x + (MajorTick + 0.1) * u;
    }
    return l;
}

double LinearGauge::along(const Layout &l, double value) const
{
    // Positions are interpolated between start and end by fraction(value); when vertical, larger
    // values therefore lie higher.
    return l.start + (l.end - l.start) * fraction(value);
}

QRectF LinearGauge::span(double along0, double along1, double across0, double across1) const
{
    // min and max put the corners in order, so a vertical span, where along decreases upward,
    // still yields a valid rectangle.
    if (m_orientation == Qt::Horizontal)
        return QRectF(QPointF(std::min(along0, along1), across0), QPointF(std::max(along0, along1), across1));
    return QRectF(QPointF(across0, std::min(along0, along1)), QPointF(across1, std::max(along0, along1)));
}

QPointF LinearGauge::at(double alongPos, double acrossPos) const
{
    return m_orientation == Qt::Horizontal ? QPointF(alongPos, acrossPos) : QPointF(acrossPos, alongPos);
}

QPointF LinearGauge::bandPoint(double value) const
{
    // The layout is computed again on every call, so the point follows the current widget size.
    const Layout l = layout();
    return at(along(l, value), l.band + BandDepth * l.unit / 2.0);
}

QPointF LinearGauge::barPoint(double value) const
{
    const Layout l = layout();
    return at(along(l, value), l.tube + TubeDepth * l.unit / 2.0);
}

void LinearGauge::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Layout l = layout();
    const double u = l.unit;
    const QColor ink = textColour();
    const bool horizontal = m_orientation == Qt::Horizontal;

    // Texts.
    p.setPen(ink);
    p.setFont(pixelFont(font(), u * TextFont, true));
    p.drawText(l.labelRect, (horizontal ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter, label());
    p.setPen(readoutColour());
    p.drawText(l.readoutRect, (horizontal ? Qt::AlignRight : Qt::AlignHCenter) | Qt::AlignVCenter,
               isEnabled() ? readoutText() : QStringLiteral("---"));

    // Tube with the bar. The tube reaches a little beyond both ends of the scale.
    const double pad = u * 0.35;
    // sign makes the tube reach pad beyond each end whichever way the scale runs.
    const double sign = l.end > l.start ? 1.0 : -1.0;
    const QRectF tube = span(l.start - sign * pad, l.end + sign * pad, l.tube, l.tube + TubeDepth * u);
    p.setPen(QPen(drawColour(QColor(0x90, 0x90, 0x90)), 1.0));
    p.setBrush(isEnabled() ? QColor(0xee, 0xee, 0xec) : QColor(0xf2, 0xf2, 0xf2));
    p.drawRoundedRect(tube, u * 0.3, u * 0.3);
    // When the range crosses zero the bar grows from zero; with -20..80 and value -10 it runs from
    // 0 down to -10. Otherwise it grows from the minimum.
    const double origin = (minimum() < 0.0 && maximum() > 0.0) ? 0.0 : minimum();
    const double inset = u * 0.22;
    if (value() != origin) {
        const QRectF bar = span(along(l, origin), along(l, value()), l.tube + inset, l.tube + TubeDepth * u - inset);
        p.setPen(Qt::NoPen);
        p.setBrush(drawColour(QColor(0x2a, 0x62, 0xa8)));
        p.drawRect(bar);
    }
    // A line marks the zero origin, and it is drawn only when the bar starts there.
    if (origin != minimum()) {
        p.setPen(QPen(drawColour(QColor(0x50, 0x50, 0x50)), std::max(1.0, u * 0.08)));
        p.drawLine(at(along(l, origin), l.tube + inset * 0.5),
                   at(along(l, origin), l.tube + TubeDepth * u - inset * 0.5));
    }

    // Colour bands.
    p.setPen(Qt::NoPen);
    double bandStart = minimum();
    for (const ColourBand &band : colourBands()) {
        // Each band runs from the previous band's end (the first from the minimum) to its own end,
        // cut to the range; empty or reversed pieces are skipped.
        const double from = std::max(bandStart, minimum());
        const double to = std::min(band.end, maximum());
        bandStart = band.end;
        if (to <= from)
            continue;
        p.setBrush(drawColour(band.colour));
        p.drawRect(span(along(l, from), along(l, to), l.band, l.band + BandDepth * u));
    }

    // Scale.
    const double length = std::abs(l.end - l.start);
    // This asks for roughly one major tick per 4.5 units horizontally (2.2 vertically), between 2
    // and 10. A length of 200 with a unit of 13.2 gives int(3.37) = 3.
    const int majorCount = std::clamp(int(length / (u * (horizontal ? 4.5 : 2.2))), 2, 10);
    const ScaleTicks ticks = ScaleTicks::forRange(minimum(), maximum(), majorCount);
    p.setPen(QPen(ink, std::max(1.0, u * 0.06), Qt::SolidLine, Qt::FlatCap));
    for (double v : ticks.minors())
        p.drawLine(at(along(l, v), l.ticks), at(along(l, v), l.ticks + MinorTick * u));
    p.setPen(QPen(ink, std::max(1.2, u * 0.1), Qt::SolidLine, Qt::FlatCap));
    for (double v : ticks.majors())
        p.drawLine(at(along(l, v), l.ticks), at(along(l, v), l.ticks + MajorTick * u));
    p.setFont(pixelFont(font(), u * LabelFont));
    for (double v : ticks.majors()) {
        const double pos = along(l, v);
        // Horizontal labels are centred in a box 6 units wide under their tick; vertical labels
        // run from the labels column to the right edge.
        const QRectF box = horizontal ? QRectF(pos - u * 3, l.labels, u * 6, LabelFont * 1.3 * u)
                                      : QRectF(l.labels, pos - u * 0.7, width() - l.labels, u * 1.4);
        p.drawText(box, (horizontal ? Qt::AlignHCenter | Qt::AlignTop : Qt::AlignLeft | Qt::AlignVCenter),
                   ticks.label(v));
    }

    // Maximum indicator: a triangle pointing at the tube.
    if (isMaximumIndicatorVisible() && hasRecordedMaximum()) {
        const double pos = along(l, recordedMaximum());
        const double half = MarkerDepth * u * 0.55;
        // The tip stops 0.05 units short of the tube, and the base lies on the marker line, 1.1
        // marker depths wide.
        const QPolygonF marker{at(pos, l.tube - u * 0.05), at(pos - half, l.marker), at(pos + half, l.marker)};
        p.setPen(QPen(drawColour(QColor(0x10, 0x30, 0x80)), 1.0));
        p.setBrush(drawColour(QColor(0x20, 0x60, 0xd0)));
        p.drawPolygon(marker);
    }
}
