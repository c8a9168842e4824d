#pragma once

// Lays a report model out on pages and paints any page onto any painter: the
// preview, the printer, the PDF writer and the page images all go through
// paintPage(). Layout happens once, in the constructor; the model must stay
// unchanged and alive while the renderer is used.

#include "report/reportmodel.h"

#include <QFont>
#include <QImage>
#include <QList>
#include <QRectF>

class QPainter;

class ReportRenderer {
public:
    explicit ReportRenderer(const ReportModel &model);

    int pageCount() const { return int(m_pages.size()); }
    // Rows [first, last) printed on a page.
    int firstRow(int page) const { return m_pages.at(page).first; }
    int endRow(int page) const { return m_pages.at(page).second; }
    int pageOfRow(int row) const;
    // The group header repeated at the top of a page that goes on with its
    // group ("(continued)"), or -1.
    int repeatedHeader(int page) const { return m_repeated.at(page); }
    static const QString ContinuedSuffix; // " (continued)"

    // Paints page `page` (0-based) with the page's top left corner at the
    // painter's origin, scaled by the resolution of the painter's device.
    void paintPage(QPainter &painter, int page) const;
    // The page as an image with a white background.
    QImage renderPage(int page, int dotsPerInch) const;

    // Where a row was placed on its page, in millimetres from the paper's corner.
    QRectF rowRectMm(int row) const;
    // Where the column captions sit on a page, in millimetres.
    QRectF captionRectMm(int page) const;
    // Heights after growing texts, in millimetres.
    qreal titleBandHeightMm() const;

    static QString resolvePageTokens(const QString &text, int page, int pageCount);

    // Layout unit: a tenth of a typographic point, so that font sizes stay whole numbers.
    static constexpr qreal UnitsPerInch = 720.0;
    static constexpr qreal UnitsPerMm = UnitsPerInch / 25.4;

private:
    struct PlacedObject {
        const ReportObject *object = nullptr;
        QRectF rect; // units, relative to the band's top left corner
    };
    struct BandLayout {
        qreal height = 0; // units
        QList<PlacedObject> objects;
    };

    BandLayout layoutBand(ReportBandKind band) const;
    qreal cellWidth(int row, int visibleColumn) const;
    QFont fontFor(qreal pointSize, bool bold, bool italic) const;
    void paintBand(QPainter &painter, const BandLayout &band, qreal top, int page) const;
    void paintCaptions(QPainter &painter, qreal top) const;
    void paintRow(QPainter &painter, int row, qreal top, bool continued = false) const;
    QString rowCellText(int row, int column, bool continued) const;
    qreal rowHeight(int row, bool continued) const;
    void paginate();

    const ReportModel &m_model;
    QStringList m_families;
    QFont m_rowFont;
    QFont m_groupFont;
    QFont m_captionFont;
    QList<int> m_columns;       // visible columns, model indexes
    QList<qreal> m_columnLeft;  // units from the left margin
    QList<qreal> m_columnWidth; // units
    qreal m_captionHeight = 0;
    QList<qreal> m_rowHeights;
    QList<qreal> m_rowTops; // units from the paper's top edge
    BandLayout m_title;
    BandLayout m_header;
    BandLayout m_footer;
    QList<std::pair<int, int>> m_pages;
    QList<int> m_repeated;      // per page, see repeatedHeader()
    QList<qreal> m_repeatedTop; // per page, units from the paper's top edge
    QString m_printed;          // the time of this output, as the pages show it
};
