/*
 * Builds report objects of each kind; each factory sets the name, kind and rect plus the fields
 * that kind uses, and leaves the rest at their defaults, so texts never grow and are visible until
 * changed.
 */
#include "report/reportobject.h"

ReportObject ReportObject::makeText(const QString &name, const QRectF &rect, const QString &text,
                                    const ReportTextStyle &style)
{
    ReportObject o;
    o.name = name;
    o.kind = ReportObjectKind::Text;
    o.rect = rect;
    o.text = text;
    o.style = style;
    return o;
}

ReportObject ReportObject::makePicture(const QString &name, const QRectF &rect)
{
    ReportObject o;
    o.name = name;
    o.kind = ReportObjectKind::Picture;
    o.rect = rect;
    // The picture stays empty until setPicture fills it by name.
    return o;
}

ReportObject ReportObject::makeBox(const QString &name, const QRectF &rect, const QColor &fill, const QColor &frame)
{
    ReportObject o;
    o.name = name;
    o.kind = ReportObjectKind::Box;
    o.rect = rect;
    o.fill = fill;
    // An invalid frame colour, the default, draws no frame.
    o.frame = frame;
    return o;
}
