/*
 * Draws a knob and turns it with the mouse, keeping two numbers: the reading as last given, and
 * the value, which is the reading clamped into the range. The pointer and the blue arc follow the
 * value, while the readout shows the reading. Every size is scaled from unit(), and knobCentre,
 * knobRadius, angleFor and valueAt all share that geometry. When the knob is writable, a left
 * press inside the dial starts a drag. Each move goes through valueAt and setValue, so
 * valueChanged comes before moved, and released follows when the button is let go.
 */
#include "gui/widgets/knob.h"

#include "gui/widgets/valuetext.h"

#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {

// The minimum sits at 225 degrees (lower left) and the scale runs 270 degrees clockwise to -45
// (lower right), which leaves a 90 degree gap at the bottom.
constexpr double StartAngle = 225.0;
constexpr double Sweep = 270.0;
// The tick loop runs i from 0 to 10 inclusive, so 11 ticks are drawn; ticks 0, 5 and 10 are the
// longer ones.
constexpr double TickCount = 10;

QFont pixelFont(QFont font, double pixels, bool bold = false)
{
    // Rounded to whole pixels and kept at 1 or more, because a pixel size must be positive.
    font.setPixelSize(std::max(1, int(std::lround(pixels))));
    font.setBold(bold);
    return font;
}

} // namespace

Knob::Knob(QWidget *parent) : QWidget(parent)
{}

void Knob::setRange(double minimum, double maximum)
{
    if (std::isnan(minimum) || std::isnan(maximum))
        return;
    // A reversed range collapses onto the minimum: setRange(10, 5) gives 10..10.
    applyRange(minimum, std::max(minimum, maximum));
}

void Knob::setMinimum(double minimum)
{
    if (!std::isnan(minimum))
        applyRange(minimum, std::max(minimum, m_maximum));
}

void Knob::setMaximum(double maximum)
{
    if (!std::isnan(maximum))
        applyRange(std::min(m_minimum, maximum), maximum);
}

// The reading, not the old value, is clamped again. With range 0..100 and reading 150 the value is
// 100; setMaximum(200) then moves it to 150. The widget always repaints because the end labels
// change, but valueChanged fires only if the value moved.
void Knob::applyRange(double minimum, double maximum)
{
    if (minimum == m_minimum && maximum == m_maximum)
        return;
    m_minimum = minimum;
    m_maximum = maximum;
    const double held = std::clamp(m_reading, m_minimum, m_maximum);
    const bool moved = held != m_value;
    m_value = held;
    update();
    if (moved)
        emit valueChanged(m_value);
}

void Knob::setValue(double value)
{
    if (std::isnan(value))
        return;
    // The readout shows the reading, so a change that stays clamped to the same value still
    // repaints. For example, with range 0..100 and value 100, setValue(120) repaints but emits
    // nothing.
    const bool readingChanged = value != m_reading;
    m_reading = value;
    value = std::clamp(value, m_minimum, m_maximum);
    if (value == m_value) {
        if (readingChanged)
            update();
        return;
    }
    m_value = value;
    update();
    emit valueChanged(m_value);
}

void Knob::setDecimals(int decimals)
{
    decimals = std::clamp(decimals, 0, MaxDecimals);
    if (decimals == m_decimals)
        return;
    m_decimals = decimals;
    update();
}

void Knob::setLabel(const QString &label)
{
    if (label == m_label)
        return;
    m_label = label;
    update();
}

void Knob::setReadOnly(bool readOnly)
{
    if (readOnly == m_readOnly)
        return;
    m_readOnly = readOnly;
    // Switching to read-only ends any drag in progress, so later mouse moves are ignored.
    m_dragging = false;
    if (readOnly)
        unsetCursor();
    else
        setCursor(Qt::PointingHandCursor);
    update();
}

QString Knob::valueText() const
{
    // The formatted text is taken from the reading, so an out-of-range number shows as it was
    // given.
    return fixedValueText(m_reading, m_decimals);
}

double Knob::angleFor(double value) const
{
    const double span = m_maximum - m_minimum;
    // An empty span (minimum equal to maximum) puts the pointer at the start. Worked example:
    // range 0..100 and value 50 give f = 0.5 and angle 225 - 135 = 90, which is twelve o'clock.
    const double f = span > 0.0 ? std::clamp((value - m_minimum) / span, 0.0, 1.0) : 0.0;
    return StartAngle - Sweep * f;
}

double Knob::unit() const
{
    // Label row, dial and readout row stacked: 0.2 + 1.0 + 0.22 units tall.
    return std::max(10.0, std::min<double>(width(), height() / 1.42));
}

QPointF Knob::knobCentre() const
{
    const double u = unit();
    // The 1.42-unit stack is centred vertically; below its top come the 0.2-unit label row and
    // then half of the 1.0-unit dial.
    return {width() / 2.0, (height() - 1.42 * u) / 2.0 + 0.2 * u + 0.5 * u};
}

double Knob::knobRadius() const
{
    return unit() * 0.34;
}

double Knob::valueAt(const QPointF &pos) const
{
    const QPointF d = pos - knobCentre();
    // y is negated because widget y grows downward, which gives a counter-clockwise angle from
    // three o'clock.
    double angle = qRadiansToDegrees(std::atan2(-d.y(), d.x()));
    // along is the number of degrees clockwise from the minimum's position; adding 720 keeps
    // fmod's argument positive. A press straight to the right gives along 225, which is 225/270 of
    // the range.
    double along = std::fmod(StartAngle - angle + 720.0, 360.0);
    // Positions in the bottom gap snap to an end: along from 270 up to 315 gives the maximum, and
    // 315 or more (straight down included) gives the minimum.
    if (along > Sweep)
        along = along < Sweep + (360.0 - Sweep) / 2.0 ? Sweep : 0.0;
    return m_minimum + (m_maximum - m_minimum) * along / Sweep;
}

QSize Knob::sizeHint() const
{
    return {110, 156};
}

QSize Knob::minimumSizeHint() const
{
    return {50, 71};
}

void Knob::moveTo(const QPointF &pos)
{
    const double before = m_value;
    setValue(valueAt(pos));
    // moved is emitted only for a change the user caused, after setValue has already emitted
    // valueChanged.
    if (m_value != before)
        emit moved(m_value);
}

void Knob::mousePressEvent(QMouseEvent *event)
{
    if (m_readOnly || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPointF d = event->position() - knobCentre();
    // Presses farther than half a unit from the centre fall outside the dial and its ticks, which
    // reach 0.48 units, so they are passed on.
    if (std::hypot(d.x(), d.y()) > unit() * 0.5) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_dragging = true;
    // The pointer jumps to the press position at once, before any move.
    moveTo(event->position());
    event->accept();
}

void Knob::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    // Once a drag has begun it keeps following the mouse even outside the dial.
    moveTo(event->position());
    event->accept();
}

void Knob::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_dragging || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_dragging = false;
    event->accept();
    // released is emitted with the current value even when the drag changed nothing.
    emit released(m_value);
}

void Knob::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double u = unit();
    const QPointF c = knobCentre();
    const bool enabled = isEnabled();
    const QColor ink = enabled ? QColor(0x20, 0x20, 0x20) : QColor(0xa0, 0xa0, 0xa0);
    auto polar = [&](double angle, double distance) {
        const double a = qDegreesToRadians(angle);
        return c + QPointF(std::cos(a) * distance, -std::sin(a) * distance);
    };

    // Caption.
    p.setPen(ink);
    p.setFont(pixelFont(font(), u * 0.15, true));
    // The caption row is the top 0.2 units of the stack, starting 0.7 units above the centre.
    p.drawText(QRectF(0, c.y() - 0.7 * u, width(), 0.2 * u), Qt::AlignCenter, m_label);

    // Scale ticks and the arc up to the value.
    p.setPen(QPen(ink, std::max(1.0, u * 0.012), Qt::SolidLine, Qt::FlatCap));
    for (int i = 0; i <= TickCount; ++i) {
        const double a = StartAngle - Sweep * i / TickCount;
        const double inner = (i % 5 == 0) ? 0.42 : 0.44;
        p.drawLine(polar(a, u * inner), polar(a, u * 0.48));
    }
    const double arcRadius = u * 0.395;
    const QRectF arcRect(c.x() - arcRadius, c.y() - arcRadius, 2 * arcRadius, 2 * arcRadius);
    p.setPen(QPen(enabled ? QColor(0xd8, 0xd8, 0xd8) : QColor(0xe6, 0xe6, 0xe6), u * 0.03, Qt::SolidLine, Qt::FlatCap));
    // Qt measures arc angles in sixteenths of a degree, and a negative span runs clockwise; this
    // grey track covers the whole scale.
    p.drawArc(arcRect, int(StartAngle * 16), int(-Sweep * 16));
    if (enabled && m_value > m_minimum) {
        p.setPen(QPen(QColor(0x2a, 0x62, 0xa8), u * 0.03, Qt::SolidLine, Qt::FlatCap));
        // The blue arc starts at the minimum and runs clockwise to the pointer's angle, and it is
        // drawn only when the value is above the minimum.
        p.drawArc(arcRect, int(StartAngle * 16), int(std::lround((angleFor(m_value) - StartAngle) * 16)));
    }

    // End labels in the gap at the bottom.
    p.setPen(ink);
    p.setFont(pixelFont(font(), u * 0.1));
    // The end labels sit just below the first and last ticks, inside the gap at the bottom.
    const QPointF minAt = polar(StartAngle, u * 0.45);
    const QPointF maxAt = polar(StartAngle - Sweep, u * 0.45);
    p.drawText(QRectF(minAt.x() - u * 0.2, minAt.y() + u * 0.02, u * 0.4, u * 0.13), Qt::AlignCenter,
               fixedValueText(m_minimum, m_decimals));
    p.drawText(QRectF(maxAt.x() - u * 0.2, maxAt.y() + u * 0.02, u * 0.4, u * 0.13), Qt::AlignCenter,
               fixedValueText(m_maximum, m_decimals));

    // Body with its pointer.
    const double r = knobRadius();
    // Offsetting the gradient centre up and to the left lights the body from that side.
    QRadialGradient body(c - QPointF(r * 0.35, r * 0.45), r * 1.5);
    body.setColorAt(0.0, enabled ? QColor(0xfa, 0xfa, 0xfa) : QColor(0xf2, 0xf2, 0xf2));
    body.setColorAt(1.0, enabled ? QColor(0x8a, 0x8a, 0x8a) : QColor(0xc4, 0xc4, 0xc4));
    p.setPen(QPen(enabled ? QColor(0x50, 0x50, 0x50) : QColor(0xb0, 0xb0, 0xb0), std::max(1.0, u * 0.01)));
    p.setBrush(body);
    p.drawEllipse(c, r, r);
    p.setPen(QPen(enabled ? QColor(0xc0, 0x18, 0x18) : QColor(0xa8, 0xa8, 0xa8), std::max(2.0, u * 0.035),
                  Qt::SolidLine, Qt::RoundCap));
    const double a = angleFor(m_value);
    p.drawLine(polar(a, r * 0.35), polar(a, r * 0.88));

    // Readout.
    const QRectF readout(c.x() - u * 0.3, c.y() + 0.52 * u, u * 0.6, u * 0.19);
    p.setPen(QPen(enabled ? QColor(0xa0, 0xa0, 0xa0) : QColor(0xc8, 0xc8, 0xc8), 1.0));
    p.setBrush(enabled ? QColor(0xff, 0xff, 0xff) : QColor(0xf0, 0xf0, 0xf0));
    p.drawRoundedRect(readout, u * 0.03, u * 0.03);
    const ScaleSide side = scaleSideOf(m_reading, m_minimum, m_maximum);
    // The side is found from the reading, so an out-of-range reading is marked even though the
    // pointer rests at the end.
    p.setPen(enabled && side != ScaleSide::Inside ? beyondScaleColour() : ink);
    QFont readoutFont = pixelFont(font(), u * 0.13, true);
    const QString text = enabled ? beyondScaleText(valueText(), side) : QStringLiteral("---");
    // Shrink a long readout to fit its box.
    const double textWidth = QFontMetricsF(readoutFont).horizontalAdvance(text);
    // The font is scaled so the text fills 92% of the box. A text 1.2 times too wide gets 1/1.2 of
    // the 0.13-unit size.
    if (textWidth > readout.width() * 0.92)
        readoutFont = pixelFont(font(), u * 0.13 * readout.width() * 0.92 / textWidth, true);
    p.setFont(readoutFont);
    p.drawText(readout, Qt::AlignCenter, text);
}
