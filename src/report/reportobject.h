#pragma once

// One named object of a report band: a text, a picture or a filled box, placed
// in millimetres from the top left corner of its band. The windows fill the
// objects by name before the report is put out.

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>

enum class ReportObjectKind { Text, Picture, Box };

struct ReportTextStyle {
    qreal pointSize = 9.0;
    bool bold = false;
    bool italic = false;
    QColor colour = QColor(0, 0, 0);
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
};

struct ReportObject {
    QString name;
    ReportObjectKind kind = ReportObjectKind::Text;
    QRectF rect; // millimetres within the band
    QString text;
    ReportTextStyle style;
    QImage picture;
    QColor fill;  // invalid: no background
    QColor frame; // invalid: no frame
    bool visible = true;
    // A text that needs more room than its rect pushes the objects below it
    // down, so that a memo of any length is printed whole.
    bool grows = false;

    static ReportObject makeText(const QString &name, const QRectF &rect, const QString &text,
                                 const ReportTextStyle &style = {});
    static ReportObject makePicture(const QString &name, const QRectF &rect);
    static ReportObject makeBox(const QString &name, const QRectF &rect, const QColor &fill,
                                const QColor &frame = QColor());
};
