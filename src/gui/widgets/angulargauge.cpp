/*
 * Paints a round meter from the range, value, bands and recorded maximum that MeterWidget
 * supplies. angleFor() maps a value to a dial angle through fraction(), and polar() turns an angle
 * and a distance from the centre into a widget point; ticks, bands, marker and needle are all
 * placed with these two, scaled by radius(). paintEvent() draws back to front, so the needle and
 * hub end up on top.
 */
#include "gui/widgets/angulargauge.h"

#include "gui/widgets/scaleticks.h"

#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {

// Angles follow Qt's convention, degrees counter-clockwise from three o'clock: 225 is the lower
// left, and a 270-degree sweep ends at -45, the lower right.
constexpr double StartAngle = 225.0;
constexpr double Sweep = 270.0;

// Radii as fractions of the dial's radius.
constexpr double FaceRadius = 0.94;
constexpr double BandOuter = 0.88;
constexpr double BandInner = 0.80;
constexpr double MajorTickInner = 0.74;
constexpr double MinorTickInner = 0.80;
constexpr double TickLabelRadius = 0.62;
constexpr double NeedleLength = 0.80;
constexpr double NeedleTail = 0.16;
constexpr double HubRadius = 0.075;

QFont pixelFont(QFont font, double pixels, bool bold = false)
{
    font.setPixelSize(std::max(1, int(std::lround(pixels))));
    font.setBold(bold);
    return font;
}

} // namespace

AngularGauge::AngularGauge(QWidget *parent) : MeterWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QSize AngularGauge::sizeHint() const
{
    return {180, 180};
}

QSize AngularGauge::minimumSizeHint() const
{
    return {64, 64};
}

QPointF AngularGauge::centre() const
{
    return QRectF(rect()).center();
}

double AngularGauge::radius() const
{
    // Half the shorter side less one pixel, never below 1: a 180 by 180 widget gives 89.
    return std::max(1.0, std::min(width(), height()) / 2.0 - 1.0);
}

double AngularGauge::angleFor(double value) const
{
    // A fraction of 0 gives 225 degrees, 0.5 gives 90 (straight up), and 1 gives -45.
    return StartAngle - Sweep * fraction(value);
}

QPointF AngularGauge::polar(double angleDegrees, double distance) const
{
    const double a = qDegreesToRadians(angleDegrees);
    // Y is negated because screen y grows downward while the angle counts counter-clockwise.
    return centre() + QPointF(std::cos(a) * distance, -std::sin(a) * distance);
}

QPointF AngularGauge::bandPoint(double value) const
{
    return polar(angleFor(value), radius() * (BandOuter + BandInner) / 2.0);
}

void AngularGauge::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c = centre();
    const double r = radius();

    // Bezel and face.
    QLinearGradient bezel(c.x(), c.y() - r, c.x(), c.y() + r);
    bezel.setColorAt(0.0, drawColour(QColor(0xf4, 0xf4, 0xf4)));
    bezel.setColorAt(1.0, drawColour(QColor(0x8c, 0x8c, 0x8c)));
    p.setPen(QPen(drawColour(QColor(0x70, 0x70, 0x70)), 1.0));
    p.setBrush(bezel);
    p.drawEllipse(c, r, r);
    p.setPen(QPen(drawColour(QColor(0xb0, 0xb0, 0xb0)), 1.0));
    p.setBrush(isEnabled() ? QColor(0xfd, 0xfd, 0xfb) : QColor(0xf0, 0xf0, 0xf0));
    p.drawEllipse(c, r * FaceRadius, r * FaceRadius);

    // Colour bands on the rim.
    const double bandMid = r * (BandOuter + BandInner) / 2.0;
    // The pen is centred on the band's middle radius and is as wide as the band, so one arc fills
    // the ring from 0.80 to 0.88 of the radius.
    const QRectF bandRect(c.x() - bandMid, c.y() - bandMid, 2 * bandMid, 2 * bandMid);
    double bandStart = minimum();
    for (const ColourBand &band : colourBands()) {
        // Each band runs from the previous band's end to its own, clipped to the scale: with range
        // 0 to 100 and ends 30, 70, 120 the arcs cover 0 to 30, 30 to 70 and 70 to 100, and a band
        // wholly outside is skipped.
        const double from = std::max(bandStart, minimum());
        const double to = std::min(band.end, maximum());
        bandStart = band.end;
        if (to <= from)
            continue;
        p.setPen(QPen(drawColour(band.colour), r * (BandOuter - BandInner), Qt::SolidLine, Qt::FlatCap));
        const double a0 = angleFor(from);
        const double a1 = angleFor(to);
        // drawArc takes sixteenths of a degree; the span a1 - a0 is negative, so the arc runs
        // clockwise from the lower value.
        p.drawArc(bandRect, int(std::lround(a0 * 16)), int(std::lround((a1 - a0) * 16)));
    }

    // Scale.
    const int majorCount = r < 45 ? 4 : (r < 75 ? 6 : 8);
    const ScaleTicks ticks = ScaleTicks::forRange(minimum(), maximum(), majorCount);
    const QColor ink = textColour();
    p.setPen(QPen(ink, std::max(1.0, r * 0.008), Qt::SolidLine, Qt::FlatCap));
    for (double v : ticks.minors())
        p.drawLine(polar(angleFor(v), r * MinorTickInner), polar(angleFor(v), r * BandOuter));
    p.setPen(QPen(ink, std::max(1.2, r * 0.018), Qt::SolidLine, Qt::FlatCap));
    for (double v : ticks.majors())
        p.drawLine(polar(angleFor(v), r * MajorTickInner), polar(angleFor(v), r * BandOuter));
    p.setFont(pixelFont(font(), r * 0.105));
    const double labelBox = r * 0.40;
    for (double v : ticks.majors()) {
        const QPointF at = polar(angleFor(v), r * TickLabelRadius);
        p.drawText(QRectF(at.x() - labelBox / 2, at.y() - labelBox / 4, labelBox, labelBox / 2), Qt::AlignCenter,
                   ticks.label(v));
    }

    // Label above the hub, readout below it.
    if (!label().isEmpty()) {
        p.setFont(pixelFont(font(), r * 0.12, true));
        p.drawText(QRectF(c.x() - r * 0.5, c.y() - r * 0.46, r, r * 0.22), Qt::AlignCenter, label());
    }
    // The readout sits in the gap at the bottom, clear of the end labels.
    const QRectF readout(c.x() - r * 0.36, c.y() + r * 0.54, r * 0.72, r * 0.22);
    p.setPen(QPen(drawColour(QColor(0xa0, 0xa0, 0xa0)), 1.0));
    p.setBrush(isEnabled() ? QColor(0xff, 0xff, 0xff) : QColor(0xf0, 0xf0, 0xf0));
    p.drawRoundedRect(readout, r * 0.04, r * 0.04);
    p.setPen(readoutColour());
    QFont readoutFont = pixelFont(font(), r * 0.14, true);
    const QString text = isEnabled() ? readoutText() : QStringLiteral("---");
    // Shrink a long readout (many digits and a unit) to fit its box.
    const double textWidth = QFontMetricsF(readoutFont).horizontalAdvance(text);
    // At radius 89 the box is about 64 px wide, so text wider than about 59 px shrinks; 80 px of
    // text at a 12.5 px font becomes roughly 9 px.
    if (textWidth > readout.width() * 0.92)
        readoutFont = pixelFont(font(), r * 0.14 * readout.width() * 0.92 / textWidth, true);
    p.setFont(readoutFont);
    p.drawText(readout, Qt::AlignCenter, text);

    // Maximum indicator: a triangle on the bezel pointing at the scale.
    if (isMaximumIndicatorVisible() && hasRecordedMaximum()) {
        const double a = angleFor(recordedMaximum());
        const double half = 4.0; // degrees either side of the tip
        // Tip just outside the band at 0.89 of the radius, base at the rim spanning 4 degrees
        // either side.
        const QPolygonF marker{polar(a, r * (BandOuter + 0.01)), polar(a + half, r * 0.99), polar(a - half, r * 0.99)};
        p.setPen(QPen(drawColour(QColor(0x10, 0x30, 0x80)), 1.0));
        p.setBrush(drawColour(QColor(0x20, 0x60, 0xd0)));
        p.drawPolygon(marker);
    }

    // Needle and hub.
    const double a = angleFor(value());
    const double w = std::max(1.5, r * 0.035);
    const QPointF tip = polar(a, r * NeedleLength);
    const QPointF tail = polar(a + 180.0, r * NeedleTail);
    // A four-point kite: the tip, a side point w out at right angles, the short tail opposite the
    // tip, then the other side point.
    const QPolygonF needle{tip, polar(a + 90.0, w), tail, polar(a - 90.0, w)};
    p.setPen(Qt::NoPen);
    p.setBrush(drawColour(QColor(0xc0, 0x18, 0x18)));
    p.drawPolygon(needle);
    QRadialGradient hub(c, r * HubRadius);
    hub.setColorAt(0.0, drawColour(QColor(0x80, 0x80, 0x80)));
    hub.setColorAt(1.0, drawColour(QColor(0x28, 0x28, 0x28)));
    p.setBrush(hub);
    p.drawEllipse(c, r * HubRadius, r * HubRadius);
}
