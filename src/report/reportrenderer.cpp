/*
 * Lays a report model out once, in the constructor, and then paints pages from the stored results.
 * The constructor runs in a fixed order: it builds the fonts, then the proportional column widths,
 * then the caption height, then each row's height, then the title, header and footer bands, and
 * finally the pagination. Each step reads what the earlier ones stored, and paginate() needs the
 * band heights. The painting methods reuse those lists (m_columns, m_columnWidth, m_rowHeights,
 * m_rowTops, m_pages, m_repeated) instead of measuring again. paintPage() scales the painter from
 * layout units to the device's resolution, so one layout serves every output.
 */
#include "report/reportrenderer.h"

#include <QDateTime>
#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace {

// Gap between a cell's edge and its text on each side, so twice this is taken off a cell's width
// and height when measuring and painting.
constexpr qreal CellPadX = 1.2;   // mm
constexpr qreal CellPadY = 0.55;  // mm
constexpr qreal RuleWidth = 0.15; // mm
const QColor GroupFill(0xdc, 0xe4, 0xee);
const QColor GroupRule(0x5b, 0x6f, 0x86);
const QColor CaptionFill(0xee, 0xee, 0xee);
const QColor RowRule(0xc8, 0xc8, 0xc8);
const QColor DarkRule(0x30, 0x30, 0x30);

// Converts millimetres to layout units: 10 mm becomes 10 * 720 / 25.4 ≈ 283.5 units.
qreal mm(qreal millimetres)
{
    return millimetres * ReportRenderer::UnitsPerMm;
}

// QTextLayout breaks lines only at U+2028; report texts use plain line breaks.
QString layoutText(const QString &text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    t.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return t;
}

// Stacks the wrapped lines from the top down and returns their total height. The width is held at
// 1 unit or more, so a column narrower than its padding still gets lines. The alignment already
// set on the layout is carried into the new option, because replacing the option would otherwise
// drop it.
qreal layOut(QTextLayout &layout, qreal width)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setAlignment(layout.textOption().alignment());
    layout.setTextOption(option);
    qreal y = 0;
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(qMax<qreal>(1.0, width));
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    return y;
}

// Keeps only the horizontal bits of an alignment and falls back to left when none is set.
Qt::Alignment horizontal(Qt::Alignment a)
{
    const Qt::Alignment h = a & Qt::AlignHorizontal_Mask;
    return h ? h : Qt::AlignLeft;
}

qreal textHeight(const QString &text, const QFont &font, qreal width)
{
    // Empty text is measured as one space, so an empty cell or caption still takes one line's
    // height.
    QTextLayout layout(layoutText(text.isEmpty() ? QStringLiteral(" ") : text), font);
    return layOut(layout, width);
}

void drawText(QPainter &painter, const QString &text, const QFont &font, const QColor &colour, const QRectF &rect,
              Qt::Alignment alignment)
{
    // Nothing is drawn for empty text, although textHeight() gave that text one line of height.
    if (text.isEmpty())
        return;
    QTextLayout layout(layoutText(text), font);
    QTextOption option;
    option.setAlignment(horizontal(alignment));
    layout.setTextOption(option);
    const qreal h = layOut(layout, rect.width());
    qreal y = rect.top();
    // Moves the text block down inside the rect: by half the spare height when centred, or by all
    // of it when bottom-aligned. For example, a 100-unit rect with 60 units of text starts the
    // text 20 units lower when centred.
    if (alignment & Qt::AlignVCenter)
        y += (rect.height() - h) / 2;
    else if (alignment & Qt::AlignBottom)
        y += rect.height() - h;
    painter.setPen(colour);
    layout.draw(&painter, QPointF(rect.left(), y));
}

void hRule(QPainter &painter, qreal x1, qreal x2, qreal y, qreal widthMm, const QColor &colour)
{
    // The rule is a filled strip centred on y, with its thickness given in millimetres.
    painter.fillRect(QRectF(x1, y - mm(widthMm) / 2, x2 - x1, mm(widthMm)), colour);
}

} // namespace

const QString ReportRenderer::ContinuedSuffix = QStringLiteral(" (continued)");

ReportRenderer::ReportRenderer(const ReportModel &model)
    : m_model(model), m_printed(ReportModel::dateTimeText(QDateTime::currentDateTime()))
{
    // The model's own font family is tried first, then fixed sans-serif fallbacks.
    if (!model.fontFamily().isEmpty())
        m_families << model.fontFamily();
    m_families << QStringLiteral("Liberation Sans") << QStringLiteral("Arial") << QStringLiteral("Helvetica")
               << QStringLiteral("DejaVu Sans");
    m_rowFont = fontFor(model.rowPointSize(), false, false);
    m_groupFont = fontFor(model.rowPointSize(), true, false);
    m_captionFont = fontFor(model.columnCaptionPointSize(), true, false);

    // Visible columns share the width between the margins in proportion to their widths.
    m_columns = model.visibleColumns();
    // Each width is held at 0.1 or more, so zero or negative widths still get a small share and
    // the total is not zero when any column is visible.
    qreal total = 0;
    for (int c : std::as_const(m_columns))
        total += qMax<qreal>(0.1, model.columns().at(c).width);
    const qreal available = mm(model.contentWidthMm());
    qreal x = 0;
    for (int c : std::as_const(m_columns)) {
        // For example, widths 2 and 1 with 300 units available give widths 200 and 100, with left
        // edges 0 and 200.
        const qreal w = available * qMax<qreal>(0.1, model.columns().at(c).width) / total;
        m_columnLeft << x;
        m_columnWidth << w;
        x += w;
    }

    if (!m_columns.isEmpty()) {
        // The caption height follows the tallest caption. A hidden caption is measured as empty,
        // so it still counts as one line. The height stays 0 when no column is visible.
        qreal h = 0;
        for (int i = 0; i < m_columns.size(); ++i) {
            const ReportColumn &col = model.columns().at(m_columns.at(i));
            const QString caption = col.captionVisible ? col.caption : QString();
            h = qMax(h, textHeight(caption, m_captionFont, m_columnWidth.at(i) - mm(2 * CellPadX)));
        }
        m_captionHeight = h + mm(2 * CellPadY);
    }

    const int rows = model.rowCount();
    // Row heights need m_columns and m_columnWidth, which are filled above, because cellWidth()
    // reads them.
    m_rowHeights.reserve(rows);
    for (int r = 0; r < rows; ++r)
        m_rowHeights << rowHeight(r, false);

    // The bands are laid out before paginate(), which reads their heights.
    m_title = layoutBand(ReportBandKind::Title);
    m_header = layoutBand(ReportBandKind::PageHeader);
    m_footer = layoutBand(ReportBandKind::PageFooter);
    paginate();
}

QString ReportRenderer::rowCellText(int row, int column, bool continued) const
{
    QString text = m_model.cellText(row, column);
    // A repeated header says so in its first cell that has text.
    if (continued && column == m_columns.value(0, -1))
        return text + ContinuedSuffix;
    return text;
}

qreal ReportRenderer::rowHeight(int row, bool continued) const
{
    const QFont &font = m_model.rowKind(row) == ReportRowKind::GroupHeader ? m_groupFont : m_rowFont;
    qreal h = 0;
    for (int i = 0; i < m_columns.size(); ++i)
        h = qMax(h,
                 textHeight(rowCellText(row, m_columns.at(i), continued), font, cellWidth(row, i) - mm(2 * CellPadX)));
    return h + mm(2 * CellPadY);
}

qreal ReportRenderer::cellWidth(int row, int visibleColumn) const
{
    qreal w = m_columnWidth.at(visibleColumn);
    // A group header's texts may run on over the empty cells beside them.
    if (m_model.rowKind(row) != ReportRowKind::GroupHeader)
        return w;
    for (int k = visibleColumn + 1; k < m_columns.size(); ++k) {
        if (!m_model.cellText(row, m_columns.at(k)).isEmpty())
            break;
        w += m_columnWidth.at(k);
    }
    return w;
}

QFont ReportRenderer::fontFor(qreal pointSize, bool bold, bool italic) const
{
    QFont font;
    font.setFamilies(m_families);
    font.setStyleHint(QFont::SansSerif);
    font.setHintingPreference(QFont::PreferNoHinting);
    // The pixel size is in layout units, at ten per point: 9 pt becomes 90 units. It never drops
    // below 1.
    font.setPixelSize(qMax(1, qRound(pointSize * UnitsPerInch / 72.0)));
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

ReportRenderer::BandLayout ReportRenderer::layoutBand(ReportBandKind band) const
{
    BandLayout layout;
    const QList<ReportObject> &objects = m_model.objects(band);
    struct Item {
        PlacedObject placed;
        qreal originalTop;
        qreal originalBottom;
    };
    QList<Item> items;
    for (const ReportObject &o : objects) {
        if (!o.visible)
            continue;
        const QRectF r(mm(o.rect.x()), mm(o.rect.y()), mm(o.rect.width()), mm(o.rect.height()));
        items.append(Item{PlacedObject{&o, r}, r.top(), r.bottom()});
    }
    std::stable_sort(items.begin(), items.end(),
                     [](const Item &a, const Item &b) { return a.placed.rect.top() < b.placed.rect.top(); });

    qreal bottomBefore = 0;
    for (const Item &i : std::as_const(items))
        bottomBefore = qMax(bottomBefore, i.placed.rect.bottom());

    // A growing text pushes down everything that starts below its original bottom.
    for (int g = 0; g < items.size(); ++g) {
        // Only text objects marked as growing are measured. The extra height is the measured text
        // height minus the designed height.
        const ReportObject &o = *items.at(g).placed.object;
        if (!o.grows || o.kind != ReportObjectKind::Text)
            continue;
        QRectF &r = items[g].placed.rect;
        const QFont font = fontFor(o.style.pointSize, o.style.bold, o.style.italic);
        const qreal extra = textHeight(o.text, font, r.width()) - r.height();
        if (extra <= 0)
            continue;
        // Objects are compared by their original tops, so one that starts below two growing texts
        // is shifted by both extras. The 0.01 tolerance still catches an object whose top equals
        // the original bottom of the growing text.
        const qreal limit = items.at(g).originalBottom - 0.01;
        r.setHeight(r.height() + extra);
        for (int k = 0; k < items.size(); ++k) {
            if (k != g && items.at(k).originalTop >= limit)
                items[k].placed.rect.translate(0, extra);
        }
    }

    qreal bottomAfter = 0;
    for (const Item &i : std::as_const(items)) {
        bottomAfter = qMax(bottomAfter, i.placed.rect.bottom());
        layout.objects.append(i.placed);
    }
    // The band keeps its designed height plus however far the lowest bottom moved. For example, a
    // lowest bottom that went from 100 to 130 adds 30 units. The height is then raised, if needed,
    // to reach the lowest object.
    layout.height = mm(m_model.bandHeight(band)) + qMax<qreal>(0.0, bottomAfter - bottomBefore);
    layout.height = qMax(layout.height, bottomAfter);
    return layout;
}

void ReportRenderer::paginate()
{
    const QMarginsF margins = m_model.margins();
    const qreal top = mm(margins.top());
    const qreal bottom = mm(m_model.pageSizeMm().height() - margins.bottom()) - m_footer.height;
    const qreal firstStart = top + m_title.height + m_header.height + m_captionHeight;
    const qreal otherStart = top + m_header.height + m_captionHeight;

    const int rows = m_model.rowCount();
    m_rowTops.resize(rows);
    std::pair<int, int> current{0, 0};
    int repeated = -1;
    qreal repeatedTop = 0;
    qreal y = firstStart;
    bool firstPage = true;
    int group = -1; // the header of the group the rows belong to
    for (int r = 0; r < rows; ++r) {
        const bool header = m_model.rowKind(r) == ReportRowKind::GroupHeader;
        if (header)
            group = r;
        const qreal h = m_rowHeights.at(r);
        // For example, a group header 80 units high followed by an 80-unit row needs 160 units, so
        // at y 2900 with the bottom at 3000 it moves to the next page.
        qreal need = h;
        // A group header never stays alone at the foot of a page.
        if (header && r + 1 < rows)
            need += m_rowHeights.at(r + 1);
        const bool empty = current.first == current.second;
        // A page that already holds rows breaks when the next row does not fit. An empty page
        // breaks only if it is the first page and a following page would start higher, which
        // leaves the first page without rows. Otherwise an oversized row stays where it is and
        // runs past the bottom, so the loop always moves on.
        if (y + need > bottom && (!empty || (firstPage && otherStart < y))) {
            m_pages.append(current);
            m_repeated.append(repeated);
            m_repeatedTop.append(repeatedTop);
            current = {r, r};
            y = otherStart;
            firstPage = false;
            // A page that goes on with a group starts with its header again.
            repeated = !header && group >= 0 ? group : -1;
            repeatedTop = y;
            if (repeated >= 0)
                y += rowHeight(repeated, true);
        }
        m_rowTops[r] = y;
        current.second = r + 1;
        y += h;
    }
    // The last page is always appended, so a model with no rows still gives one page, {0, 0}.
    m_pages.append(current);
    m_repeated.append(repeated);
    m_repeatedTop.append(repeatedTop);
}

int ReportRenderer::pageOfRow(int row) const
{
    // Searches the pages one by one. A row outside every page gives -1.
    for (int p = 0; p < m_pages.size(); ++p) {
        if (row >= m_pages.at(p).first && row < m_pages.at(p).second)
            return p;
    }
    return -1;
}

QRectF ReportRenderer::rowRectMm(int row) const
{
    if (row < 0 || row >= m_rowTops.size())
        return {};
    // Row tops are stored from the paper's top, but x starts at the left margin. Both are
    // converted from units back to millimetres.
    return QRectF(m_model.margins().left(), m_rowTops.at(row) / UnitsPerMm, m_model.contentWidthMm(),
                  m_rowHeights.at(row) / UnitsPerMm);
}

QRectF ReportRenderer::captionRectMm(int page) const
{
    if (m_columns.isEmpty())
        return {};
    // The same stacking as in paintPage(): top margin, then the title on page 0 only, then the
    // header.
    qreal top = mm(m_model.margins().top()) + m_header.height;
    if (page == 0)
        top += m_title.height;
    return QRectF(m_model.margins().left(), top / UnitsPerMm, m_model.contentWidthMm(), m_captionHeight / UnitsPerMm);
}

qreal ReportRenderer::titleBandHeightMm() const
{
    return m_title.height / UnitsPerMm;
}

QString ReportRenderer::resolvePageTokens(const QString &text, int page, int pageCount)
{
    // Returns early when the text has no '['. Pages are 0-based, so page 2 of 5 prints "3" and
    // "5".
    if (!text.contains(QLatin1Char('[')))
        return text;
    QString t = text;
    t.replace(QLatin1String("[Page#]"), QString::number(page + 1));
    t.replace(QLatin1String("[TotalPages#]"), QString::number(pageCount));
    return t;
}

void ReportRenderer::paintBand(QPainter &painter, const BandLayout &band, qreal top, int page) const
{
    const qreal left = mm(m_model.margins().left());
    for (const PlacedObject &p : band.objects) {
        const ReportObject &o = *p.object;
        // Object rects are stored relative to their band, so they are moved by the left margin and
        // the band's top.
        const QRectF r = p.rect.translated(left, top);
        switch (o.kind) {
        case ReportObjectKind::Box:
            if (o.fill.isValid())
                painter.fillRect(r, o.fill);
            break;
        case ReportObjectKind::Picture:
            if (!o.picture.isNull()) {
                QSizeF s = o.picture.size();
                // The picture is scaled to fit and centred. For example, a 200x100 image in a
                // 50x50 rect is drawn at 50x25, 12.5 units down.
                s.scale(r.size(), Qt::KeepAspectRatio);
                const QRectF target(r.left() + (r.width() - s.width()) / 2, r.top() + (r.height() - s.height()) / 2,
                                    s.width(), s.height());
                painter.drawImage(target, o.picture);
            }
            break;
        case ReportObjectKind::Text:
            if (o.fill.isValid())
                painter.fillRect(r, o.fill);
            drawText(painter,
                     resolvePageTokens(o.text, page, pageCount()).replace(ReportModel::PrintDateToken, m_printed),
                     fontFor(o.style.pointSize, o.style.bold, o.style.italic), o.style.colour, r, o.style.alignment);
            break;
        }
        // The frame is drawn after the content, so it lies on top of any fill or picture.
        if (o.frame.isValid()) {
            QPen pen(o.frame);
            pen.setWidthF(mm(RuleWidth));
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(r);
        }
    }
}

void ReportRenderer::paintCaptions(QPainter &painter, qreal top) const
{
    const qreal left = mm(m_model.margins().left());
    const qreal right = left + mm(m_model.contentWidthMm());
    // The caption background is filled before the texts are drawn over it. The captions sit at the
    // bottom of their cells, between two 0.3 mm rules.
    painter.fillRect(QRectF(left, top, right - left, m_captionHeight), CaptionFill);
    for (int i = 0; i < m_columns.size(); ++i) {
        const ReportColumn &col = m_model.columns().at(m_columns.at(i));
        if (!col.captionVisible)
            continue;
        const QRectF cell(left + m_columnLeft.at(i) + mm(CellPadX), top + mm(CellPadY),
                          m_columnWidth.at(i) - mm(2 * CellPadX), m_captionHeight - mm(2 * CellPadY));
        drawText(painter, col.caption, m_captionFont, Qt::black, cell, horizontal(col.alignment) | Qt::AlignBottom);
    }
    hRule(painter, left, right, top, 0.3, DarkRule);
    hRule(painter, left, right, top + m_captionHeight, 0.3, DarkRule);
}

void ReportRenderer::paintRow(QPainter &painter, int row, qreal top, bool continued) const
{
    const qreal left = mm(m_model.margins().left());
    const qreal right = left + mm(m_model.contentWidthMm());
    // A continued header is measured again because the suffix may wrap onto another line. Other
    // rows reuse their stored height.
    const qreal h = continued ? rowHeight(row, true) : m_rowHeights.at(row);
    const bool group = m_model.rowKind(row) == ReportRowKind::GroupHeader;
    // Group rows are shaded across the full content width and ruled at the top and bottom.
    // Ordinary rows get only a light bottom rule.
    if (group)
        painter.fillRect(QRectF(left, top, right - left, h), GroupFill);
    for (int i = 0; i < m_columns.size(); ++i) {
        const int c = m_columns.at(i);
        const QRectF cell(left + m_columnLeft.at(i) + mm(CellPadX), top + mm(CellPadY),
                          cellWidth(row, i) - mm(2 * CellPadX), h - mm(2 * CellPadY));
        drawText(painter, rowCellText(row, c, continued), group ? m_groupFont : m_rowFont, Qt::black, cell,
                 horizontal(m_model.columns().at(c).alignment) | Qt::AlignTop);
    }
    if (group) {
        hRule(painter, left, right, top, 0.25, GroupRule);
        hRule(painter, left, right, top + h, 0.25, GroupRule);
    } else {
        hRule(painter, left, right, top + h, RuleWidth, RowRule);
    }
}

void ReportRenderer::paintPage(QPainter &painter, int page) const
{
    if (page < 0 || page >= pageCount())
        return;
    painter.save();
    const QPaintDevice *device = painter.device();
    // Layout units become device pixels. For example, at 300 dpi the scale is 300 / 720 ≈ 0.417,
    // so 720 units cover one inch. A painter with no device uses scale 1.
    const qreal sx = device ? device->logicalDpiX() / UnitsPerInch : 1.0;
    const qreal sy = device ? device->logicalDpiY() / UnitsPerInch : 1.0;
    painter.scale(sx, sy);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);

    qreal y = mm(m_model.margins().top());
    // Paints the title only on page 0, then the header, the captions, any repeated group header,
    // and the rows at the tops stored by paginate(). The footer is pinned above the bottom margin.
    if (page == 0) {
        paintBand(painter, m_title, y, page);
        y += m_title.height;
    }
    paintBand(painter, m_header, y, page);
    y += m_header.height;
    if (!m_columns.isEmpty())
        paintCaptions(painter, y);

    const auto [first, end] = m_pages.at(page);
    if (m_repeated.at(page) >= 0)
        paintRow(painter, m_repeated.at(page), m_repeatedTop.at(page), true);
    for (int r = first; r < end; ++r)
        paintRow(painter, r, m_rowTops.at(r));

    const qreal footerTop = mm(m_model.pageSizeMm().height() - m_model.margins().bottom()) - m_footer.height;
    paintBand(painter, m_footer, footerTop, page);
    // Restoring here undoes the scaling and render hints, so the caller's painter state is kept.
    painter.restore();
}

QImage ReportRenderer::renderPage(int page, int dotsPerInch) const
{
    // For example, an A4 width of 210 mm at 150 dpi gives about 1240 pixels.
    const QSizeF size = m_model.pageSizeMm() / 25.4 * dotsPerInch;
    QImage image(qRound(size.width()), qRound(size.height()), QImage::Format_RGB32);
    // The image carries its resolution as dots per metre (150 dpi is about 5906), and paintPage()
    // reads it back as logical DPI to choose its scale.
    const int dotsPerMeter = qRound(dotsPerInch / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    // A newly constructed QImage holds uninitialised pixels, so it is filled white before
    // painting.
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(painter, page);
    painter.end();
    return image;
}
