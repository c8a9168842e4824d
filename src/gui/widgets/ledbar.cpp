/*
 * Draws a percentage as a row or column of segments. The lit count is the percentage's share of
 * the segments, rounded. Each segment's colour depends on where it starts relative to the yellow
 * and red thresholds. segmentRect splits the bar's length into equal pitches with a gap between
 * segments, and vertical bars fill upward.
 */
#include "gui/widgets/ledbar.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// These are the lit colours; unlit segments blend them three parts to one toward dark grey.
const QColor Green(0x10, 0xc0, 0x20);
const QColor Yellow(0xf0, 0xd0, 0x00);
const QColor Red(0xe8, 0x10, 0x10);

} // namespace

LedBar::LedBar(QWidget *parent) : QWidget(parent)
{}

void LedBar::setPercent(double percent)
{
    if (std::isnan(percent))
        return;
    percent = std::clamp(percent, 0.0, 100.0);
    if (percent == m_percent)
        return;
    const int before = litSegmentCount();
    m_percent = percent;
    // The bar repaints only when the rounded lit count changes. With 20 segments, 42% gives
    // lround(8.4) = 8 and 44% gives 9.
    if (litSegmentCount() != before)
        update();
}

void LedBar::setSegmentCount(int count)
{
    count = std::clamp(count, MinimumSegments, MaximumSegments);
    if (count == m_segmentCount)
        return;
    m_segmentCount = count;
    update();
}

void LedBar::setOrientation(Qt::Orientation orientation)
{
    if (orientation == m_orientation)
        return;
    m_orientation = orientation;
    updateGeometry();
    update();
}

void LedBar::setThresholds(double yellowFrom, double redFrom)
{
    if (std::isnan(yellowFrom) || std::isnan(redFrom))
        return;
    yellowFrom = std::clamp(yellowFrom, 0.0, 100.0);
    // Red is never allowed to start below yellow; a red threshold under the yellow one is raised
    // to match it.
    redFrom = std::clamp(redFrom, yellowFrom, 100.0);
    if (yellowFrom == m_yellowFrom && redFrom == m_redFrom)
        return;
    m_yellowFrom = yellowFrom;
    m_redFrom = redFrom;
    update();
}

int LedBar::litSegmentCount() const
{
    return int(std::lround(m_percent * m_segmentCount / 100.0));
}

QColor LedBar::segmentColour(int index) const
{
    // A segment takes the colour of the percentage where it starts.
    const double start = 100.0 * index / m_segmentCount;
    // The 1e-9 tolerance lets a start that lands on a threshold despite rounding still count. With
    // 20 segments and thresholds 80/90, segment 16 (80%) is yellow and segment 18 (90%) is red.
    if (start >= m_redFrom - 1e-9)
        return Red;
    if (start >= m_yellowFrom - 1e-9)
        return Yellow;
    return Green;
}

QRectF LedBar::segmentRect(int index) const
{
    const double margin = 2.0;
    const bool horizontal = m_orientation == Qt::Horizontal;
    const double length = (horizontal ? width() : height()) - 2 * margin;
    const double depth = (horizontal ? height() : width()) - 2 * margin;
    // Example: a width of 184 gives a length of 180. With 20 segments the pitch is 9, the gap 1.8
    // and the size 7.2, and segment 0 starts at 2.9. The gap is held between 1 and 4 pixels, and a
    // segment is never thinner than 1.
    const double pitch = length / m_segmentCount;
    const double gap = std::clamp(pitch * 0.2, 1.0, 4.0);
    const double from = margin + pitch * index + gap / 2.0;
    const double size = std::max(1.0, pitch - gap);
    if (horizontal)
        return QRectF(from, margin, size, depth);
    // Vertical bars fill from the bottom.
    return QRectF(margin, height() - from - size, depth, size);
}

QPointF LedBar::segmentCentre(int index) const
{
    return segmentRect(index).center();
}

QSize LedBar::sizeHint() const
{
    // The hint is 9 pixels per segment plus 4 for the 2-pixel margins on both sides.
    return m_orientation == Qt::Horizontal ? QSize(m_segmentCount * 9 + 4, 18) : QSize(18, m_segmentCount * 9 + 4);
}

QSize LedBar::minimumSizeHint() const
{
    return m_orientation == Qt::Horizontal ? QSize(m_segmentCount * 3 + 4, 8) : QSize(8, m_segmentCount * 3 + 4);
}

void LedBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(isEnabled() ? QColor(0x22, 0x22, 0x22) : QColor(0xb0, 0xb0, 0xb0));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 2.0, 2.0);
    // A disabled bar shows every segment in flat grey and none lit.
    const int lit = isEnabled() ? litSegmentCount() : 0;
    for (int i = 0; i < m_segmentCount; ++i) {
        QColor c = segmentColour(i);
        if (!isEnabled())
            c = QColor(0xc8, 0xc8, 0xc8);
        else if (i >= lit)
            c = QColor::fromRgb((c.red() + 3 * 0x30) / 4, (c.green() + 3 * 0x30) / 4, (c.blue() + 3 * 0x30) / 4);
        p.setBrush(c);
        p.drawRect(segmentRect(i));
    }
}
