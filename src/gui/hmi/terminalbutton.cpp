/*
 * Draws one clickable screw terminal: a shaded block with a strip in the accent colour, a round
 * slotted screw, and the caption in bold below. Clicks, focus and keyboard activation come from
 * QAbstractButton. Painting reads the button's pressed state and a hover flag, which the enter and
 * leave handlers set before asking for a repaint.
 */
#include "gui/hmi/terminalbutton.h"

#include <QPainter>
#include <QPainterPath>

TerminalButton::TerminalButton(const QString &caption, const QColor &accent, QWidget *parent)
    : QAbstractButton(parent), m_accent(accent)
{
    setText(caption);
    setCursor(Qt::PointingHandCursor);
    // Strong focus lets Tab and clicks reach the terminal, so the focus ring in paintEvent() can
    // appear.
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(caption);
}

QSize TerminalButton::sizeHint() const
{
    // The width is the caption plus 8 px, but at least 40; a 20 px caption gives 40. The height of
    // 66 holds the 42 px block and the caption line below it.
    const int textWidth = fontMetrics().horizontalAdvance(text()) + 8;
    return {qMax(40, textWidth), 66};
}

void TerminalButton::enterEvent(QEnterEvent *event)
{
    m_hover = true;
    update();
    QAbstractButton::enterEvent(event);
}

void TerminalButton::leaveEvent(QEvent *event)
{
    m_hover = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void TerminalButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int blockWidth = 34;
    // The 34 px block is centred across the width; in a 60 px wide button its left edge is at 13.
    const QRectF block((width() - blockWidth) / 2.0, 2.5, blockWidth, 42);

    // The plastic block, its colour mark and the screw.
    QColor body(isDown() ? QColor(0xb8, 0xb8, 0xb8) : QColor(0xe4, 0xe4, 0xe0));
    // Hover lightens the block only while it is not pressed, so the pressed grey always shows.
    if (m_hover && !isDown())
        body = body.lighter(106);
    QLinearGradient shade(block.topLeft(), block.topRight());
    shade.setColorAt(0, body);
    shade.setColorAt(1, body.darker(118));
    p.setPen(QPen(QColor(0x50, 0x50, 0x50), 1));
    p.setBrush(shade);
    p.drawRoundedRect(block, 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(m_accent);
    p.drawRoundedRect(QRectF(block.left() + 3, block.top() + 3, block.width() - 6, 6), 1.5, 1.5);

    // The screw sits 26 px below the block's top with radius 10, and its highlight is offset up
    // and left.
    const QPointF centre(block.center().x(), block.top() + 26);
    const qreal r = 10;
    QRadialGradient metal(centre - QPointF(3, 3), r * 1.6);
    metal.setColorAt(0, QColor(0xfa, 0xfa, 0xfa));
    metal.setColorAt(1, QColor(0x88, 0x8c, 0x92));
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
    p.setBrush(metal);
    p.drawEllipse(centre, r, r);
    p.setPen(QPen(QColor(0x35, 0x35, 0x35), 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(centre + QPointF(-6, 6), centre + QPointF(6, -6));

    if (hasFocus() || m_hover) {
        // Hover draws the ring yellow, focus alone in the palette's highlight colour, 2 px outside
        // the block.
        p.setPen(QPen(m_hover ? QColor(0xff, 0xe0, 0x60) : palette().color(QPalette::Highlight), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(block.adjusted(-2, -2, 2, 2), 4, 4);
    }

    // The name, on the board below the block.
    QFont f = font();
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0xf4, 0xf4, 0xf4));
    p.drawText(QRectF(0, block.bottom() + 2, width(), height() - block.bottom() - 2), Qt::AlignHCenter | Qt::AlignTop,
               text());
}
