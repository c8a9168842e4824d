/*
 * Draws a meter whose scale slides under a fixed centre pointer. The window shows m_span units of
 * scale centred on value(), so xFor places a scale value by its distance from the value. Painting
 * runs from the label and readout row to the window, then the hatching beyond the range ends, the
 * colour bands, the ticks with labels and the maximum marker, all clipped to the window. The
 * pointer is drawn last, on top. Every size is a multiple of unit(), so the drawing scales with
 * the widget's height.
 */
#include "gui/widgets/slidingscale.h"

#include "gui/widgets/scaleticks.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// These sizes are multiples of unit().
constexpr double BandDepth = 0.55;
constexpr double MajorTick = 1.0;
constexpr double MinorTick = 0.5;
constexpr double LabelFont = 0.85;

QFont pixelFont(QFont font, double pixels, bool bold = false)
{
    font.setPixelSize(std::max(1, int(std::lround(pixels))));
    font.setBold(bold);
    return font;
}

} // namespace

SlidingScale::SlidingScale(QWidget *parent) : MeterWidget(parent)
{}

void SlidingScale::setSpan(double span)
{
    // The negated comparison also rejects NaN. Zero, negative and infinite spans are ignored; xFor
    // divides by the span.
    if (!(span > 0.0) || !std::isfinite(span) || span == m_span)
        return;
    m_span = span;
    update();
}

QSize SlidingScale::sizeHint() const
{
    return {240, 84};
}

QSize SlidingScale::minimumSizeHint() const
{
    return {100, 48};
}

double SlidingScale::unit() const
{
    // The height is split into 5.6 units inside 3-pixel margins, but a unit never drops below 2
    // pixels.
    return std::max(2.0, (height() - 6.0) / 5.6);
}

QRectF SlidingScale::window() const
{
    const double u = unit();
    // The top 1.6 units hold the label and readout row, and the window takes the rest down to a
    // 3-pixel margin.
    const double top = 3.0 + 1.6 * u;
    return QRectF(3.0, top, width() - 6.0, height() - 3.0 - top);
}

double SlidingScale::pointerX() const
{
    return window().center().x();
}

double SlidingScale::xFor(double v) const
{
    const QRectF w = window();
    // Example: span 20, value 50 and a window 200 wide put 55 at (55 - 50) / 20 * 200 = 50 pixels
    // right of the centre.
    return w.center().x() + (v - value()) / m_span * w.width();
}

bool SlidingScale::isInView(double v) const
{
    // The test includes the window edges, so the marker still shows at exactly half a span from
    // the value.
    return std::abs(v - value()) <= m_span / 2.0;
}

QPointF SlidingScale::bandPoint(double v) const
{
    const QRectF w = window();
    return {xFor(v), w.bottom() - unit() * (0.15 + BandDepth / 2.0)};
}

void SlidingScale::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double u = unit();
    const QRectF w = window();
    const QColor ink = textColour();

    p.setPen(ink);
    p.setFont(pixelFont(font(), u, true));
    p.drawText(QRectF(3.0, 3.0, width() / 2.0, 1.4 * u), Qt::AlignLeft | Qt::AlignVCenter, label());
    p.setPen(readoutColour());
    p.drawText(QRectF(width() / 2.0, 3.0, width() / 2.0 - 3.0, 1.4 * u), Qt::AlignRight | Qt::AlignVCenter,
               isEnabled() ? readoutText() : QStringLiteral("---"));

    // The window with everything that slides in it.
    p.setPen(QPen(drawColour(QColor(0x80, 0x80, 0x80)), 1.0));
    p.setBrush(isEnabled() ? QColor(0xfd, 0xfd, 0xfb) : QColor(0xf0, 0xf0, 0xf0));
    p.drawRoundedRect(w, u * 0.3, u * 0.3);
    p.save();
    p.setClipRect(w.adjusted(1, 1, -1, -1));

    const double lo = value() - m_span / 2.0;
    const double hi = value() + m_span / 2.0;
    const QBrush hatch(drawColour(QColor(0xb8, 0xb8, 0xb8)), Qt::BDiagPattern);
    p.setPen(Qt::NoPen);
    // Window stretches below the minimum or above the maximum are hatched. The far x may lie
    // outside the window, and the clip cuts it.
    if (lo < minimum())
        p.fillRect(QRectF(QPointF(w.left(), w.top()), QPointF(xFor(minimum()), w.bottom())), hatch);
    if (hi > maximum())
        p.fillRect(QRectF(QPointF(xFor(maximum()), w.top()), QPointF(w.right(), w.bottom())), hatch);

    const double bandTop = w.bottom() - u * (0.15 + BandDepth);
    // Each band runs from the previous band's end (or the minimum) to its own end, trimmed to the
    // range and to the visible stretch lo..hi. bandStart advances before the skip, so a hidden
    // band still sets where the next one starts.
    double bandStart = minimum();
    for (const ColourBand &band : colourBands()) {
        const double from = std::max({bandStart, minimum(), lo});
        const double to = std::min({band.end, maximum(), hi});
        bandStart = band.end;
        if (to <= from)
            continue;
        p.setBrush(drawColour(band.colour));
        p.drawRect(QRectF(QPointF(xFor(from), bandTop), QPointF(xFor(to), bandTop + BandDepth * u)));
    }

    // Ticks rise from the bands; only the part of the scale inside the range is drawn.
    const int majorCount = std::clamp(int(w.width() / (u * 3.0)), 2, 12);
    const ScaleTicks steps = ScaleTicks::forRange(lo, hi, majorCount);
    // The small tolerance keeps a tick that lands on a range end despite rounding.
    auto inRange = [&](double v) { return v >= minimum() - 1e-9 && v <= maximum() + 1e-9; };
    p.setPen(QPen(ink, std::max(1.0, u * 0.06), Qt::SolidLine, Qt::FlatCap));
    for (double v : steps.minors()) {
        if (inRange(v))
            p.drawLine(QPointF(xFor(v), bandTop), QPointF(xFor(v), bandTop - MinorTick * u));
    }
    p.setPen(QPen(ink, std::max(1.2, u * 0.1), Qt::SolidLine, Qt::FlatCap));
    p.setFont(pixelFont(font(), u * LabelFont));
    for (double v : steps.majors()) {
        if (!inRange(v))
            continue;
        const double x = xFor(v);
        p.drawLine(QPointF(x, bandTop), QPointF(x, bandTop - MajorTick * u));
        // A label cut by the window's edge could read as another number: leave it out.
        const QString text = steps.label(v);
        const double half = QFontMetricsF(p.font()).horizontalAdvance(text) / 2.0;
        if (x - half >= w.left() + 2 && x + half <= w.right() - 2)
            p.drawText(QRectF(x - u * 3, bandTop - MajorTick * u - 1.25 * u, u * 6, 1.2 * u),
                       Qt::AlignHCenter | Qt::AlignBottom, text);
    }

    // Maximum indicator: a triangle on the band strip, when it is in view.
    if (isMaximumIndicatorVisible() && hasRecordedMaximum() && isInView(recordedMaximum())) {
        const double x = xFor(recordedMaximum());
        const double half = u * 0.45;
        // The tip is the lowest point, just above the band top, with the base 0.8 units higher.
        const QPolygonF marker{QPointF(x, bandTop - u * 0.05), QPointF(x - half, bandTop - u * 0.8),
                               QPointF(x + half, bandTop - u * 0.8)};
        p.setPen(QPen(drawColour(QColor(0x10, 0x30, 0x80)), 1.0));
        p.setBrush(drawColour(QColor(0x20, 0x60, 0xd0)));
        p.drawPolygon(marker);
    }
    p.restore();

    // The fixed pointer.
    const double x = pointerX();
    const QColor pointer = drawColour(QColor(0xc0, 0x18, 0x18));
    p.setPen(QPen(pointer, std::max(1.5, u * 0.12)));
    p.drawLine(QPointF(x, w.top() + u * 0.5), QPointF(x, w.bottom() - u * 0.1));
    p.setPen(Qt::NoPen);
    p.setBrush(pointer);
    const double half = u * 0.4;
    p.drawPolygon(QPolygonF{QPointF(x, w.top() + u * 0.6), QPointF(x - half, w.top() - u * 0.05),
                            QPointF(x + half, w.top() - u * 0.05)});
}
