/*
 * Turns a number or a text into a row of seven-segment places and paints them, leaning, on a dark
 * panel. setValue and setText record the source and call refresh. refresh formats a number with as
 * many of its decimals as fit and passes the result to show. show and showOverflow store the text,
 * its places and the overflow flag, and repaint only when these differ from what is stored. Places
 * are right aligned; paintEvent fills the unused places on the left with blank digits drawn in the
 * unlit tone.
 */
#include "gui/widgets/sevensegmentdisplay.h"

#include "gui/widgets/valuetext.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Segment bits: a top, b upper right, c lower right, d bottom, e lower left,
// f upper left, g middle.
constexpr quint8 A = 0x01, B = 0x02, C = 0x04, D = 0x08, E = 0x10, F = 0x20, G = 0x40;

constexpr double Slant = 0.08;      // how far the digits lean, per unit of height
constexpr double WidthRatio = 0.52; // digit width over digit height
constexpr double PitchRatio = 0.70; // digit place (with point and gap) over digit height

const QColor PanelColour(0x14, 0x14, 0x14);

// Blends channel by channel: t 0 gives a, t 1 gives b. The result is opaque, because alpha is not
// carried over.
QColor mix(const QColor &a, const QColor &b, double t)
{
    return QColor::fromRgbF(float(a.redF() * (1 - t) + b.redF() * t), float(a.greenF() * (1 - t) + b.greenF() * t),
                            float(a.blueF() * (1 - t) + b.blueF() * t));
}

} // namespace

SevenSegmentDisplay::SevenSegmentDisplay(QWidget *parent) : QWidget(parent)
{
    // Fills m_shown and m_places for the starting value 0, so the first paint has places to draw.
    refresh();
}

// Any character not listed, such as a space or 'K', lights no segment but still takes a place.
quint8 SevenSegmentDisplay::segmentsFor(QChar character)
{
    switch (character.unicode()) {
    case '0':
    case 'O': return A | B | C | D | E | F;
    case '1': return B | C;
    case '2': return A | B | D | E | G;
    case '3': return A | B | C | D | G;
    case '4': return B | C | F | G;
    case '5':
    case 'S':
    case 's': return A | C | D | F | G;
    case '6': return A | C | D | E | F | G;
    case '7': return A | B | C;
    case '8': return A | B | C | D | E | F | G;
    case '9': return A | B | C | D | F | G;
    case '-': return G;
    case '_': return D;
    case '=': return D | G;
    case 'A':
    case 'a': return A | B | C | E | F | G;
    case 'B':
    case 'b': return C | D | E | F | G;
    case 'C': return A | D | E | F;
    case 'c': return D | E | G;
    case 'D':
    case 'd': return B | C | D | E | G;
    case 'E':
    case 'e': return A | D | E | F | G;
    case 'F':
    case 'f': return A | E | F | G;
    case 'G':
    case 'g': return A | C | D | E | F;
    case 'H': return B | C | E | F | G;
    case 'h': return C | E | F | G;
    case 'I': return E | F;
    case 'i': return E;
    case 'J':
    case 'j': return B | C | D | E;
    case 'L':
    case 'l': return D | E | F;
    case 'N': return A | B | C | E | F;
    case 'n': return C | E | G;
    case 'o': return C | D | E | G;
    case 'P':
    case 'p': return A | B | E | F | G;
    case 'Q':
    case 'q': return A | B | C | F | G;
    case 'R':
    case 'r': return E | G;
    case 'T':
    case 't': return D | E | F | G;
    case 'U': return B | C | D | E | F;
    case 'u': return C | D | E;
    case 'Y':
    case 'y': return B | C | D | F | G;
    default: return 0;
    }
}

QList<SevenSegmentDisplay::Place> SevenSegmentDisplay::placesFor(const QString &text)
{
    QList<Place> places;
    for (const QChar ch : text) {
        if (ch == QLatin1Char('.') || ch == QLatin1Char(',')) {
            // A point joins the place before it, unless that place already has a point or there is
            // none. Otherwise it takes a blank place of its own, so "1..2" needs three places and
            // ".5" needs two.
            if (!places.isEmpty() && !places.last().point)
                places.last().point = true;
            else
                places.append({0, true, QChar()});
            continue;
        }
        places.append({segmentsFor(ch), false, ch});
    }
    return places;
}

QString SevenSegmentDisplay::text() const
{
    return m_shown;
}

void SevenSegmentDisplay::setValue(double value)
{
    if (std::isnan(value))
        return;
    // Testing m_showsNumber lets setValue with the unchanged number still switch the display back
    // from a text.
    if (m_showsNumber && value == m_value)
        return;
    m_showsNumber = true;
    m_value = value;
    refresh();
}

void SevenSegmentDisplay::setText(const QString &text)
{
    // Likewise, the same text given again while a number is shown still replaces the number.
    if (!m_showsNumber && text == m_sourceText)
        return;
    m_showsNumber = false;
    m_sourceText = text;
    refresh();
}

void SevenSegmentDisplay::setDigitCount(int count)
{
    count = std::clamp(count, 1, MaxDigits);
    if (count == m_digitCount)
        return;
    m_digitCount = count;
    // The size hints depend on the digit count, so the layout is told of the change.
    updateGeometry();
    refresh();
    update();
}

void SevenSegmentDisplay::setDecimals(int decimals)
{
    decimals = std::clamp(decimals, 0, MaxDecimals);
    if (decimals == m_decimals)
        return;
    m_decimals = decimals;
    // Decimals apply only to numbers; while a text is shown there is nothing to reformat.
    if (m_showsNumber)
        refresh();
}

void SevenSegmentDisplay::setDigitColour(const QColor &colour)
{
    if (!colour.isValid() || colour == m_digitColour)
        return;
    m_digitColour = colour;
    update();
}

void SevenSegmentDisplay::refresh()
{
    if (!m_showsNumber) {
        show(m_sourceText);
        return;
    }
    if (std::isfinite(m_value)) {
        // Each candidate is measured in places rather than characters, because a point shares a
        // place. An infinite value, or one that fits at no count of decimals, falls through to
        // dashes.
        for (int d = m_decimals; d >= 0; --d) {
            const QString candidate = fixedValueText(m_value, d);
            if (placesFor(candidate).size() <= m_digitCount) {
                show(candidate);
                return;
            }
        }
    }
    showOverflow();
}

void SevenSegmentDisplay::show(const QString &text)
{
    const QList<Place> places = placesFor(text);
    if (places.size() > m_digitCount) {
        showOverflow();
        return;
    }
    // The !m_overflow test makes a text equal to the dashes still clear the overflow flag.
    if (text == m_shown && !m_overflow)
        return;
    m_shown = text;
    m_places = places;
    m_overflow = false;
    update();
}

void SevenSegmentDisplay::showOverflow()
{
    // The dashes fill every digit place, so the overflow look follows the current digit count.
    const QString dashes(m_digitCount, QLatin1Char('-'));
    if (m_overflow && m_shown == dashes)
        return;
    m_shown = dashes;
    m_places = placesFor(dashes);
    m_overflow = true;
    update();
}

QSize SevenSegmentDisplay::sizeHint() const
{
    // Hints use a fixed digit height plus padding: six digits at height 30 give int(6 * 30 * 0.7)
    // + 16 = 142 pixels wide.
    const int digitHeight = 30;
    return {int(m_digitCount * digitHeight * PitchRatio) + 16, digitHeight + 12};
}

QSize SevenSegmentDisplay::minimumSizeHint() const
{
    const int digitHeight = 12;
    return {int(m_digitCount * digitHeight * PitchRatio) + 8, digitHeight + 6};
}

void SevenSegmentDisplay::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF panel = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1.0));
    p.setBrush(isEnabled() ? PanelColour : QColor(0x9a, 0x9a, 0x9a));
    p.drawRoundedRect(panel, 3.0, 3.0);

    // Digit size: as tall as the panel allows, narrower when the width is short.
    const double margin = std::max(3.0, height() * 0.14);
    // The height is capped so that all places, plus the lean of the last one (Slant times the
    // height), fit the width.
    double digitHeight = height() - 2 * margin;
    const double availableWidth = width() - 2 * margin;
    digitHeight = std::min(digitHeight, availableWidth / (m_digitCount * PitchRatio + Slant));
    // When digits would be under 4 pixels tall, only the panel is drawn.
    if (digitHeight < 4.0)
        return;
    const double pitch = digitHeight * PitchRatio;
    const double w = digitHeight * WidthRatio;
    const double h = digitHeight;
    const double t = std::max(1.0, w * 0.19);   // segment thickness
    const double gap = std::max(0.5, t * 0.12); // between neighbouring segments
    const double blockWidth = m_digitCount * pitch;
    // This equals (width - blockWidth) / 2, which centres the block of places, moved left by half
    // the lean.
    const double left = (width() + blockWidth) / 2.0 - blockWidth - Slant * h / 2.0;
    const double top = (height() - h) / 2.0;

    const QColor background = isEnabled() ? PanelColour : QColor(0x9a, 0x9a, 0x9a);
    QColor lit = m_digitColour;
    if (!isEnabled()) {
        const int g = std::min(230, qGray(lit.rgb()) / 2 + 150);
        lit = QColor(g, g, g);
    }
    // Unlit segments are the panel colour tinted with 10% of the lit colour, or 25% when disabled.
    const QColor unlit = mix(background, lit, isEnabled() ? 0.10 : 0.25);

    // Each segment is a hexagon with pointed ends half its thickness long; gap separates the ends
    // of neighbouring segments.
    auto horizontal = [&](double x0, double x1, double y) {
        return QPolygonF{QPointF(x0, y), QPointF(x0 + t / 2, y - t / 2), QPointF(x1 - t / 2, y - t / 2),
                         QPointF(x1, y), QPointF(x1 - t / 2, y + t / 2), QPointF(x0 + t / 2, y + t / 2)};
    };
    auto vertical = [&](double x, double y0, double y1) {
        return QPolygonF{QPointF(x, y0), QPointF(x + t / 2, y0 + t / 2), QPointF(x + t / 2, y1 - t / 2),
                         QPointF(x, y1), QPointF(x - t / 2, y1 - t / 2), QPointF(x - t / 2, y0 + t / 2)};
    };
    // The polygons are built once in the digit's own coordinates, 0..w across and 0..h down, and
    // reused for every place. Their order matches bits 0..6, which the drawing loop relies on.
    const QPolygonF segments[7] = {
        horizontal(t / 2 + gap, w - t / 2 - gap, t / 2),     // a
        vertical(w - t / 2, t / 2 + gap, h / 2 - gap),       // b
        vertical(w - t / 2, h / 2 + gap, h - t / 2 - gap),   // c
        horizontal(t / 2 + gap, w - t / 2 - gap, h - t / 2), // d
        vertical(t / 2, h / 2 + gap, h - t / 2 - gap),       // e
        vertical(t / 2, t / 2 + gap, h / 2 - gap),           // f
        horizontal(t / 2 + gap, w - t / 2 - gap, h / 2),     // g
    };
    // The point is centred in the space between the digit's right edge and the next place, at the
    // height of the bottom segment.
    const QPointF pointCentre(w + (pitch - w) / 2.0 - Slant * t, h - t / 2);
    const double pointRadius = t * 0.6;

    p.setPen(Qt::NoPen);
    // Leading places have no entry in m_places. With 6 digits and 4 places, i 0 and 1 get an empty
    // Place and draw every segment unlit.
    const int firstPlace = m_digitCount - int(m_places.size());
    for (int i = 0; i < m_digitCount; ++i) {
        const int index = i - firstPlace;
        const Place place = index >= 0 ? m_places.at(index) : Place{};
        p.save();
        // Lean the digit: the top moves right by Slant x height.
        QTransform lean;
        lean.translate(left + i * pitch + Slant * h, top);
        // The shear moves x left by Slant times y, so the bottom row (y = h) shifts left by Slant
        // times h. The translate adds that back, leaving the bottom at the place's left edge and
        // the top leaning right.
        lean.shear(-Slant, 0.0);
        // Passing false replaces the painter's transform instead of combining with it; save and
        // restore bracket each place.
        p.setTransform(lean, false);
        for (int s = 0; s < 7; ++s) {
            p.setBrush((place.segments & (1 << s)) ? lit : unlit);
            p.drawPolygon(segments[s]);
        }
        p.setBrush(place.point ? lit : unlit);
        p.drawEllipse(pointCentre, pointRadius, pointRadius);
        p.restore();
    }
}
