/*
 * Draws a read-only two-position switch: a rounded slot in the middle with a round thumb at the
 * off or on end, and the off and on texts to its left and right. The slot's size comes from the
 * widget's size and the wider of the two texts in bold, so both sides get equal room whichever
 * text is active. Setters skip unchanged values; text changes also renew the size hint.
 */
#include "gui/widgets/switchindicator.h"

#include <QPainter>

#include <algorithm>

SwitchIndicator::SwitchIndicator(QWidget *parent) : SwitchIndicator(QStringLiteral("OFF"), QStringLiteral("ON"), parent)
{}

SwitchIndicator::SwitchIndicator(const QString &offText, const QString &onText, QWidget *parent)
    : QWidget(parent), m_offText(offText), m_onText(onText)
{}

void SwitchIndicator::setOn(bool on)
{
    // An unchanged state costs no repaint.
    if (on == m_on)
        return;
    m_on = on;
    update();
}

void SwitchIndicator::setOffText(const QString &text)
{
    if (text == m_offText)
        return;
    m_offText = text;
    // The size hint depends on the texts' widths, so the layout has to ask again.
    updateGeometry();
    update();
}

void SwitchIndicator::setOnText(const QString &text)
{
    if (text == m_onText)
        return;
    m_onText = text;
    updateGeometry();
    update();
}

void SwitchIndicator::setOnColour(const QColor &colour)
{
    // An invalid colour is refused and the previous one kept; the colour shows only when on, so
    // only then is a repaint needed.
    if (!colour.isValid() || colour == m_onColour)
        return;
    m_onColour = colour;
    if (m_on)
        update();
}

// Measured in bold, as the active text is drawn, and the wider of the two, so the slot stays
// centred whichever side is active.
double SwitchIndicator::textWidth() const
{
    QFont bold = font();
    bold.setBold(true);
    const QFontMetricsF fm(bold);
    return std::max(fm.horizontalAdvance(m_offText), fm.horizontalAdvance(m_onText));
}

QRectF SwitchIndicator::slot() const
{
    // The slot is twice as long as it is high and keeps the middle of the widget.
    const double gap = fontMetrics().height() * 0.4;
    // The slot's height: at most the widget height less 4, at most half the width left after both
    // texts and gaps, at least 6. Width 200, height 24, texts 30 wide, font height 15: gap 6, room
    // (200 - 60 - 12) / 2 = 64, so 20; the slot is 40 by 20 at (80, 2).
    const double height = std::max(6.0, std::min(this->height() - 4.0, (width() - 2 * textWidth() - 2 * gap) / 2.0));
    return QRectF((width() - 2 * height) / 2.0, (this->height() - height) / 2.0, 2 * height, height);
}

QPointF SwitchIndicator::thumbCentre() const
{
    const QRectF s = slot();
    const double r = s.height() / 2.0;
    // The radius is half the slot height, so the thumb fills the slot's rounded end.
    return {m_on ? s.right() - r : s.left() + r, s.center().y()};
}

QSize SwitchIndicator::sizeHint() const
{
    // 2 * (h - 4) is the slot at its full height; font height 15 and texts 30 wide give 113 by 21.
    const int h = fontMetrics().height() + 6;
    return {int(2 * textWidth()) + 2 * (h - 4) + fontMetrics().height() + 4, h};
}

QSize SwitchIndicator::minimumSizeHint() const
{
    // Never squeezed below its natural size.
    return sizeHint();
}

void SwitchIndicator::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF s = slot();
    const double r = s.height() / 2.0;
    const bool enabled = isEnabled();

    // Disabled overrides both states with a pale grey track.
    QColor track = m_on ? m_onColour : QColor(0xb8, 0xb8, 0xb8);
    if (!enabled)
        track = QColor(0xdc, 0xdc, 0xdc);
    p.setPen(QPen(enabled ? QColor(0x60, 0x60, 0x60) : QColor(0xb8, 0xb8, 0xb8), 1.0));
    p.setBrush(track);
    p.drawRoundedRect(s, r, r);

    // The highlight is offset up and left of the thumb's middle to look lit from there.
    QRadialGradient thumb(thumbCentre() - QPointF(r * 0.3, r * 0.3), r * 1.4);
    thumb.setColorAt(0.0, QColor(0xff, 0xff, 0xff));
    thumb.setColorAt(1.0, enabled ? QColor(0xa8, 0xa8, 0xa8) : QColor(0xd8, 0xd8, 0xd8));
    p.setBrush(thumb);
    // Inset 1.5 so the thumb sits inside the slot's outline.
    p.drawEllipse(thumbCentre(), r - 1.5, r - 1.5);

    QFont normal = font();
    QFont bold = font();
    bold.setBold(true);
    const QColor active = enabled ? palette().color(QPalette::WindowText) : QColor(0xa0, 0xa0, 0xa0);
    const QColor inactive = enabled ? QColor(0x98, 0x98, 0x98) : QColor(0xc0, 0xc0, 0xc0);
    const double gap = fontMetrics().height() * 0.4;
    // The active text is bold in the palette's text colour, the other normal grey; off fills the
    // room left of the slot right-aligned, on the room to its right left-aligned.
    p.setFont(m_on ? normal : bold);
    p.setPen(m_on ? inactive : active);
    p.drawText(QRectF(0, 0, s.left() - gap, height()), Qt::AlignRight | Qt::AlignVCenter, m_offText);
    p.setFont(m_on ? bold : normal);
    p.setPen(m_on ? active : inactive);
    p.drawText(QRectF(s.right() + gap, 0, width() - s.right() - gap, height()), Qt::AlignLeft | Qt::AlignVCenter,
               m_onText);
}
