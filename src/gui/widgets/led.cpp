/*
 * Draws a round lamp whose look comes from three flags: on, blinking and the current blink phase,
 * which isLit combines. Each setter records whether the lamp was lit, changes its flag and calls
 * applyState. applyState runs the timer only while the lamp is on and blinking, and it repaints
 * and emits litChanged only when the drawn look changes. Timer ticks flip the phase through the
 * same path.
 */
#include "gui/widgets/led.h"

#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>

// With no arguments the lamp is green and has no caption.
Led::Led(QWidget *parent) : Led(QString(), QColor(0x00, 0xd0, 0x00), parent)
{}

Led::Led(const QString &text, const QColor &colour, QWidget *parent)
    : QWidget(parent), m_blinkTimer(new QTimer(this)), m_colour(colour), m_text(text)
{
    // The timer is a child of the widget and takes the default interval, so starting it later
    // needs no further setup.
    m_blinkTimer->setInterval(m_blinkInterval);
    connect(m_blinkTimer, &QTimer::timeout, this, &Led::onBlinkTimeout);
}

bool Led::isLit() const
{
    return m_on && (!m_blinking || m_blinkPhaseLit);
}

void Led::setOn(bool on)
{
    if (on == m_on)
        return;
    const bool wasLit = isLit();
    m_on = on;
    // The phase goes back to lit, so turning the lamp on, or starting a blink, shows it lit at
    // once.
    m_blinkPhaseLit = true;
    applyState(wasLit);
}

void Led::setBlinking(bool blinking)
{
    if (blinking == m_blinking)
        return;
    const bool wasLit = isLit();
    m_blinking = blinking;
    m_blinkPhaseLit = true;
    applyState(wasLit);
}

void Led::setBlinkInterval(int milliseconds)
{
    // Intervals below 50 ms are raised to 50.
    milliseconds = std::max(MinimumBlinkInterval, milliseconds);
    if (milliseconds == m_blinkInterval)
        return;
    m_blinkInterval = milliseconds;
    m_blinkTimer->setInterval(milliseconds);
}

void Led::setColour(const QColor &colour)
{
    // Invalid colours are ignored and the lamp keeps its previous colour.
    if (!colour.isValid() || colour == m_colour)
        return;
    m_colour = colour;
    update();
}

void Led::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    // The caption's width is part of sizeHint, so layouts are told that the size changed.
    updateGeometry();
    update();
}

void Led::onBlinkTimeout()
{
    const bool wasLit = isLit();
    // The timer runs only while the lamp is on and blinking, so every tick changes isLit and emits
    // litChanged.
    m_blinkPhaseLit = !m_blinkPhaseLit;
    applyState(wasLit);
}

void Led::applyState(bool wasLit)
{
    const bool needTimer = m_on && m_blinking;
    if (needTimer && !m_blinkTimer->isActive())
        m_blinkTimer->start();
    else if (!needTimer && m_blinkTimer->isActive())
        m_blinkTimer->stop();
    const bool lit = isLit();
    if (lit != wasLit) {
        update();
        emit litChanged(lit);
    }
}

double Led::lampDiameter() const
{
    // Without a caption the lamp fits the smaller of height and width; with one it follows the
    // height alone. In both cases 1 pixel is left on each side, and the diameter is never below 6.
    return std::max(6.0, std::min<double>(height() - 2, m_text.isEmpty() ? width() - 2 : height() - 2));
}

QSize Led::sizeHint() const
{
    const QFontMetrics fm(font());
    const int d = fm.height() + 2;
    if (m_text.isEmpty())
        return {d + 2, d + 2};
    // The lamp is the font height plus 2. After it come a gap of half a font height (the same gap
    // paintEvent leaves), the text and 2 more pixels.
    return {d + 2 + fm.height() / 2 + fm.horizontalAdvance(m_text) + 2, d + 2};
}

QSize Led::minimumSizeHint() const
{
    // The minimum equals the preferred size, so a layout that respects minimums never clips the
    // caption.
    return sizeHint();
}

void Led::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double d = lampDiameter();
    const QRectF lamp(1.0, (height() - d) / 2.0, d, d);
    const QPointF c = lamp.center();
    const double r = d / 2.0;

    QColor base = m_colour;
    if (!isEnabled()) {
        const int g = qGray(base.rgb());
        base = QColor(g, g, g);
    }
    QRadialGradient glass(c - QPointF(r * 0.3, r * 0.35), r * 1.3);
    // A lamp is drawn lit only while the widget is enabled; a disabled lamp also loses its colour
    // to grey.
    if (isLit() && isEnabled()) {
        glass.setColorAt(0.0, QColor(255, 255, 255));
        glass.setColorAt(0.25, base.lighter(130));
        glass.setColorAt(0.9, base);
    } else {
        // An unlit lamp keeps a dim trace of its colour so its meaning still shows.
        QColor dark = base;
        // The dim trace keeps the hue, takes a third of the saturation and has its brightness
        // capped at 120.
        dark.setHsv(base.hsvHue(), base.hsvSaturation() / 3, std::min(120, base.value() / 2 + 40));
        glass.setColorAt(0.0, dark.lighter(170));
        glass.setColorAt(0.9, dark);
    }
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), std::max(1.0, d * 0.06)));
    p.setBrush(glass);
    p.drawEllipse(lamp.adjusted(0.5, 0.5, -0.5, -0.5));

    if (!m_text.isEmpty()) {
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        const double x = lamp.right() + fontMetrics().height() / 2.0;
        p.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, m_text);
    }
}
