#pragma once

// The content of one report: page set-up, the title band (first page only),
// the page header band and the column captions (every page), the data rows
// and the page footer band. Objects are filled by name before output; rows
// carry their values by field name. Everything the preview, the printer and
// the exporters put out comes from here.

#include "report/reportcolumn.h"
#include "report/reportobject.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QMarginsF>
#include <QPageSize>
#include <QStringList>

#include <array>
#include <initializer_list>
#include <utility>

enum class ReportBandKind { Title, PageHeader, PageFooter };
enum class ReportRowKind { Data, GroupHeader };

class ReportModel {
public:
    ReportModel();

    // Letter with 10 mm margins unless set otherwise; the program's own
    // layouts take the paper of the user's locale (localePageSize).
    QPageSize pageSize() const { return m_pageSize; }
    void setPageSize(const QPageSize &size) { m_pageSize = size; }
    QMarginsF margins() const { return m_margins; } // millimetres
    void setMargins(const QMarginsF &margins) { m_margins = margins; }
    QSizeF pageSizeMm() const;
    qreal contentWidthMm() const;
    // Letter where that paper is in use (the locale measures in US units, or
    // its country is one of the Americas' Letter countries), A4 everywhere else.
    static QPageSize localePageSize(const QLocale &locale);

    // When the report was put out: every page shows it in one format. Band
    // texts hold PrintDateToken where it goes; every output (print, preview,
    // each export) replaces it with the time it was made.
    static const QString PrintDateToken; // "[PrintDate#]"
    static QString dateTimeText(const QDateTime &at);
    // A copy with PrintDateToken replaced by the given time.
    ReportModel stamped(const QDateTime &at) const;

    // The document title of exported files (PDF title, HTML title, sheet title).
    QString documentTitle() const { return m_documentTitle; }
    void setDocumentTitle(const QString &title) { m_documentTitle = title; }
    QString fontFamily() const { return m_fontFamily; }
    void setFontFamily(const QString &family) { m_fontFamily = family; }

    // Bands. A band's height is the room it takes at least; growing texts may add to it.
    qreal bandHeight(ReportBandKind band) const;
    void setBandHeight(ReportBandKind band, qreal millimetres);
    // Adds an object; returns false (and adds nothing) when its name is already taken.
    bool addObject(ReportBandKind band, const ReportObject &object);
    const QList<ReportObject> &objects(ReportBandKind band) const;

    // Filling by name. Each returns false when the report has no object of that name.
    bool hasObject(const QString &name) const;
    bool setText(const QString &name, const QString &text);
    bool setPicture(const QString &name, const QImage &picture);
    bool setFillColour(const QString &name, const QColor &colour);
    // Works for band objects and for the caption and field objects of columns:
    // hiding a column's field object hides the column.
    bool setVisible(const QString &name, bool visible);
    bool isVisible(const QString &name) const;
    const ReportObject *object(const QString &name) const;
    QString text(const QString &name) const;

    // Columns of the data rows.
    bool addColumn(const ReportColumn &column);
    const QList<ReportColumn> &columns() const { return m_columns; }
    QList<int> visibleColumns() const;
    int columnOfField(const QString &field) const; // -1 when none
    qreal columnCaptionPointSize() const { return m_captionPointSize; }
    qreal rowPointSize() const { return m_rowPointSize; }
    void setRowPointSize(qreal points) { m_rowPointSize = points; }
    void setColumnCaptionPointSize(qreal points) { m_captionPointSize = points; }

    // Data rows.
    void clearRows();
    void reserveRows(int count);
    // Values by field name; fields without a column are ignored.
    void addRow(ReportRowKind kind, std::initializer_list<std::pair<QString, QString>> values);
    void addRow(ReportRowKind kind, const QHash<QString, QString> &values);
    int rowCount() const { return int(m_rows.size()); }
    ReportRowKind rowKind(int row) const { return m_rows.at(row).kind; }
    QString value(int row, const QString &field) const;
    QString cell(int row, int column) const;
    // The cell as shown: trailing blanks that only pad a fixed-width grid column are dropped.
    QString cellText(int row, int column) const;
    static QString shownText(const QString &text);

private:
    struct Row {
        ReportRowKind kind = ReportRowKind::Data;
        QStringList cells; // in column order
    };
    struct Location {
        int band = -1;  // index into m_bands, or -1 for a column
        int index = -1; // object index, or column index
        bool caption = false;
    };
    ReportObject *findObject(const QString &name);
    void setCell(Row &row, const QString &field, const QString &value) const;

    QPageSize m_pageSize;
    QMarginsF m_margins;
    QString m_documentTitle;
    QString m_fontFamily;
    qreal m_rowPointSize = 8.0;
    qreal m_captionPointSize = 8.0;
    struct Band {
        qreal height = 0;
        QList<ReportObject> objects;
    };
    std::array<Band, 3> m_bands;
    QHash<QString, Location> m_names;
    QList<ReportColumn> m_columns;
    QList<Row> m_rows;
};
