/*
 * Keeps a meter's range, its raw reading, the needle value clamped into the range, the recorded
 * maximum, the readout texts and the colour bands, and turns each change into a repaint. The three
 * range setters all go through applyRange, which clamps the needle and the recorded maximum again
 * against the new ends. Because the needle is clamped from the stored reading, it moves back
 * toward a reading given earlier once the range widens to hold it. setValue updates the reading,
 * then the recorded maximum, then the needle. valueChanged fires only when the clamped needle
 * value moves.
 */
#include "gui/widgets/meterwidget.h"

#include "gui/widgets/valuetext.h"

#include <algorithm>
#include <cmath>

MeterWidget::MeterWidget(QWidget *parent) : QWidget(parent)
{}

void MeterWidget::setRange(double minimum, double maximum)
{
    // A NaN in either end drops the whole call, so both ends stay as they were.
    if (std::isnan(minimum) || std::isnan(maximum))
        return;
    // Raising the maximum to the minimum turns setRange(10, 5) into the range 10..10.
    applyRange(minimum, std::max(minimum, maximum));
}

void MeterWidget::setMinimum(double minimum)
{
    if (std::isnan(minimum))
        return;
    applyRange(minimum, std::max(minimum, m_maximum));
}

void MeterWidget::setMaximum(double maximum)
{
    if (std::isnan(maximum))
        return;
    // Here the minimum moves down instead: setMaximum(-5) with minimum 0 gives -5..-5.
    applyRange(std::min(m_minimum, maximum), maximum);
}

void MeterWidget::applyRange(double minimum, double maximum)
{
    if (minimum == m_minimum && maximum == m_maximum)
        return;
    m_minimum = minimum;
    m_maximum = maximum;
    // Both clamps rely on minimum <= maximum, which every range setter ensures before calling.
    m_recordedMaximum = std::clamp(m_recordedMaximum, m_minimum, m_maximum);
    // Clamping m_reading rather than the old m_value lets the needle follow the reading: with
    // reading 150 on 0..100 the needle sits at 100, and after setMaximum(200) it moves to 150.
    const double held = std::clamp(m_reading, m_minimum, m_maximum);
    const bool valueMoved = held != m_value;
    m_value = held;
    update();
    if (valueMoved)
        emit valueChanged(m_value);
}

void MeterWidget::setValue(double value)
{
    if (std::isnan(value))
        return;
    // The readout shows the reading even when the needle does not move.
    bool changed = value != m_reading;
    m_reading = value;
    value = std::clamp(value, m_minimum, m_maximum);
    // The first value after construction or resetMaximum is recorded whatever its size. The
    // comparison uses the clamped value, so the recorded maximum stays inside the range.
    if (!m_hasRecordedMaximum || value > m_recordedMaximum) {
        m_hasRecordedMaximum = true;
        m_recordedMaximum = value;
        // A new maximum forces a repaint only while its indicator is drawn.
        changed = changed || m_maximumIndicatorVisible;
    }
    if (value != m_value) {
        m_value = value;
        changed = true;
        emit valueChanged(m_value);
    }
    if (changed)
        update();
}

void MeterWidget::resetMaximum()
{
    if (!m_hasRecordedMaximum)
        return;
    m_hasRecordedMaximum = false;
    // Parking at the minimum keeps recordedMaximum inside the range while nothing is recorded.
    m_recordedMaximum = m_minimum;
    if (m_maximumIndicatorVisible)
        update();
}

void MeterWidget::setDecimals(int decimals)
{
    decimals = std::clamp(decimals, 0, MaxDecimals);
    if (decimals == m_decimals)
        return;
    m_decimals = decimals;
    update();
}

void MeterWidget::setLabel(const QString &label)
{
    if (label == m_label)
        return;
    m_label = label;
    update();
}

void MeterWidget::setUnit(const QString &unit)
{
    if (unit == m_unit)
        return;
    m_unit = unit;
    update();
}

void MeterWidget::setColourBands(const QList<ColourBand> &bands)
{
    QList<ColourBand> sorted = bands;
    // Bands without an end or with an invalid colour are dropped. stable_sort keeps bands with
    // equal ends in their given order, and the first of them wins in bandColourAt.
    sorted.removeIf([](const ColourBand &b) { return std::isnan(b.end) || !b.colour.isValid(); });
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const ColourBand &a, const ColourBand &b) { return a.end < b.end; });
    if (sorted == m_bands)
        return;
    m_bands = sorted;
    update();
}

QColor MeterWidget::bandColourAt(double value) const
{
    if (value < m_minimum || value > m_maximum)
        return {};
    // A band covers the values above the previous band's end up to its own end, inclusive. With
    // ends 50 and 80, the value 50 takes the first colour, and values past 80 get no colour.
    for (const ColourBand &band : m_bands) {
        if (value <= band.end)
            return band.colour;
    }
    return {};
}

void MeterWidget::setMaximumIndicatorVisible(bool visible)
{
    if (visible == m_maximumIndicatorVisible)
        return;
    m_maximumIndicatorVisible = visible;
    if (m_hasRecordedMaximum)
        update();
}

QString MeterWidget::valueText() const
{
    const QString number = fixedValueText(m_reading, m_decimals);
    return m_unit.isEmpty() ? number : number + QLatin1Char(' ') + m_unit;
}

QString MeterWidget::readoutText() const
{
    return beyondScaleText(valueText(), scaleSide());
}

double MeterWidget::fraction(double value) const
{
    // A range of zero width, as after setRange(10, 5), puts every value at 0 instead of dividing
    // by zero.
    const double span = m_maximum - m_minimum;
    if (span <= 0.0)
        return 0.0;
    return std::clamp((value - m_minimum) / span, 0.0, 1.0);
}

QColor MeterWidget::drawColour(const QColor &colour) const
{
    if (isEnabled())
        return colour;
    const int grey = qGray(colour.rgb());
    // Lift the grey towards the face so a disabled meter reads as inactive.
    const int lifted = grey + (235 - grey) / 2;
    return QColor(lifted, lifted, lifted, colour.alpha());
}

QColor MeterWidget::textColour() const
{
    return isEnabled() ? QColor(0x20, 0x20, 0x20) : QColor(0xa0, 0xa0, 0xa0);
}

QColor MeterWidget::readoutColour() const
{
    if (isEnabled() && scaleSide() != ScaleSide::Inside)
        return beyondScaleColour();
    return textColour();
}
