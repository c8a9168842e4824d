/*
 * Writes a report as a single HTML page. It reads the model through ReportFlow and first writes
 * each title-band and page-header line as a fixed-layout table. Next comes one table of data rows
 * with a header row of captions, where group header rows merge their trailing empty cells. The
 * footer lines go last, inside a div. Text containing page tokens is dropped everywhere, pictures
 * are embedded as PNG data URIs, and the whole page is built as one string and saved as UTF-8.
 */
#include "report/reporthtmlwriter.h"

#include "platform/filesave.h"
#include "report/reportflow.h"
#include "report/reportmodel.h"

#include <QBuffer>

namespace {

// Escapes the markup first, then turns line breaks into <br/>. "\r\n" is replaced before "\n", so
// a CRLF becomes one break and leaves no stray "\r".
QString esc(const QString &text)
{
    QString t = text.toHtmlEscaped();
    t.replace(QLatin1String("\r\n"), QLatin1String("<br/>"));
    t.replace(QLatin1Char('\n'), QLatin1String("<br/>"));
    return t;
}

// Always one decimal, so 4.5 becomes "4.5mm" and 190 becomes "190.0mm".
QString mmText(qreal mm)
{
    return QString::number(mm, 'f', 1) + QStringLiteral("mm");
}

// Widths also as attributes: word processors that import HTML ignore widths given only in CSS.
QString percent(qreal part, qreal whole)
{
    return QString::number(100.0 * part / whole, 'f', 1) + QLatin1Char('%');
}

// Right is checked before centre, and any other value, including none, gives left.
QString alignText(Qt::Alignment a)
{
    if (a & Qt::AlignRight)
        return QStringLiteral("right");
    if (a & Qt::AlignHCenter)
        return QStringLiteral("center");
    return QStringLiteral("left");
}

// The picture is encoded as PNG into memory and inlined as a base64 data URI, so the page needs no
// side files.
QString pngData(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
}

// The font size, weight, style, colour and alignment come from the object's text style; a
// background is added only when the object has a valid fill.
QString textStyle(const ReportObject &o)
{
    QString s = QStringLiteral("font-size:%1pt;").arg(o.style.pointSize);
    if (o.style.bold)
        s += QStringLiteral("font-weight:bold;");
    if (o.style.italic)
        s += QStringLiteral("font-style:italic;");
    s += QStringLiteral("color:%1;text-align:%2;").arg(o.style.colour.name(), alignText(o.style.alignment));
    if (o.fill.isValid())
        s += QStringLiteral("background:%1;").arg(o.fill.name());
    return s;
}

// One band line as a table whose cells start where the objects start.
void writeLine(QString &out, const ReportFlowLine &line, qreal width, bool dropPageTokens)
{
    // Objects whose text contains [Page#] or [TotalPages#] are filtered out, because a flowing
    // page has no page numbers. A line left empty writes nothing at all.
    QList<const ReportObject *> objects;
    for (const ReportObject *o : line.objects) {
        if (dropPageTokens && o->kind == ReportObjectKind::Text && ReportFlow::hasPageTokens(o->text))
            continue;
        objects << o;
    }
    if (objects.isEmpty())
        return;
    out += QStringLiteral("<table class=\"band\" width=\"100%\"><tr>");
    // A leading empty cell holds the space before the first object; offsets of 0.05 mm or less are
    // treated as none.
    if (objects.first()->rect.left() > 0.05)
        out += QStringLiteral("<td width=\"%1\"></td>").arg(percent(objects.first()->rect.left(), width));
    for (int i = 0; i < objects.size(); ++i) {
        const ReportObject &o = *objects.at(i);
        // Each cell runs to the next object's left edge, and the last one to the full width.
        // Objects at 0 and 76 mm on 190 mm give cells of 40.0% and 60.0%; every cell is at least 1
        // mm.
        const qreal end = i + 1 < objects.size() ? objects.at(i + 1)->rect.left() : width;
        const qreal cellWidth = qMax<qreal>(1.0, end - o.rect.left());
        const QString w = percent(cellWidth, width);
        switch (o.kind) {
        case ReportObjectKind::Text:
            out += QStringLiteral("<td width=\"%1\" style=\"%2\">%3</td>")
                       .arg(w, textStyle(o), esc(ReportModel::shownText(o.text)));
            break;
        case ReportObjectKind::Picture:
            out += QStringLiteral("<td width=\"%1\"><img src=\"%2\" alt=\"%3\" style=\"width:%4;height:%5\"/></td>")
                       .arg(w, pngData(o.picture), esc(o.name), mmText(o.rect.width()), mmText(o.rect.height()));
            break;
        case ReportObjectKind::Box:
            out += QStringLiteral(
                       "<td width=\"%1\"><div class=\"swatch\" style=\"background:%2;width:%3;height:%4\"></div></td>")
                       .arg(w, o.fill.name(), mmText(o.rect.width()), mmText(o.rect.height()));
            break;
        }
    }
    out += QStringLiteral("</tr></table>\n");
}

// The paper of the report for a browser's print.
QString cssPageSize(const ReportModel &model)
{
    // A4 and Letter use their CSS names. Any other paper is written as its width and height in
    // millimetres.
    switch (model.pageSize().id()) {
    case QPageSize::A4: return QStringLiteral("A4");
    case QPageSize::Letter: return QStringLiteral("letter");
    default: {
        const QSizeF size = model.pageSizeMm();
        return mmText(size.width()) + QLatin1Char(' ') + mmText(size.height());
    }
    }
}

} // namespace

ReportHtmlWriter::ReportHtmlWriter(const ReportModel &model) : m_model(model)
{}

QByteArray ReportHtmlWriter::document() const
{
    // The flow is built from the current model on each call.
    const ReportFlow flow(m_model);
    const qreal width = m_model.contentWidthMm();
    QString out;
    // The reservation is only a size estimate, 64 KiB plus 400 characters per row, to cut down
    // reallocations.
    out.reserve(64 * 1024 + m_model.rowCount() * 400);
    out += QStringLiteral("<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"en\">\n<head>\n"
                          "<meta charset=\"utf-8\"/>\n<title>%1</title>\n<style>\n")
               .arg(esc(m_model.documentTitle()));
    // The arguments fill %1 to %4 in order. %1 is the top margin, which serves as the page margin
    // on every side; %2 is the content width; %3 is the row font size; %4 is the paper.
    out += QStringLiteral(
               "body{font-family:\"Liberation Sans\",Arial,Helvetica,sans-serif;font-size:9pt;color:#1a1a1a;"
               "margin:0 auto;max-width:%2}\n@page{size:%4;margin:%1}\n"
               "table.band{border-collapse:collapse;table-layout:fixed;width:%2;margin:0}\n"
               "table.band td{padding:1.5pt 0;vertical-align:top}\n"
               "div.swatch{border:0.6pt solid #444}\n"
               "table.rows{border-collapse:collapse;table-layout:fixed;width:%2;margin-top:8pt;font-size:%3pt}\n"
               "table.rows th{background:#eeeeee;font-weight:bold;text-align:left;vertical-align:bottom;"
               "padding:1.5pt 3.5pt;border-top:0.9pt solid #303030;border-bottom:0.9pt solid #303030}\n"
               "table.rows td{padding:1.5pt 3.5pt;vertical-align:top;border-bottom:0.5pt solid #c8c8c8}\n"
               "table.rows tr.group td{background:#dce4ee;font-weight:bold;border-top:0.7pt solid #5b6f86;"
               "border-bottom:0.7pt solid #5b6f86}\n"
               "thead{display:table-header-group}\ntr{page-break-inside:avoid}\n"
               "div.footer{margin-top:11pt;padding-top:3pt;border-top:0.9pt solid #5b6f86}\n"
               "</style>\n</head>\n<body>\n")
               .arg(mmText(m_model.margins().top()), mmText(width), QString::number(m_model.rowPointSize()),
                    cssPageSize(m_model));

    // The title and page header are each written once at the top rather than once per page, with
    // page-token text dropped.
    for (const ReportFlowLine &line : flow.lines(ReportBandKind::Title))
        writeLine(out, line, width, true);
    for (const ReportFlowLine &line : flow.lines(ReportBandKind::PageHeader))
        writeLine(out, line, width, true);

    const QList<int> columns = flow.columns();
    // With no visible column, the whole rows table is left out, header row included.
    if (!columns.isEmpty()) {
        const QList<qreal> widths = flow.columnWidthsMm();
        out += QStringLiteral("<table class=\"rows\" width=\"100%\">\n<colgroup>");
        for (qreal w : widths)
            out += QStringLiteral("<col width=\"%1\"/>").arg(percent(w, width));
        out += QStringLiteral("</colgroup>\n<thead><tr>");
        for (int c : columns) {
            const ReportColumn &col = m_model.columns().at(c);
            // A column whose caption is hidden keeps its header cell, but the cell is empty.
            out += QStringLiteral("<th bgcolor=\"#eeeeee\" style=\"text-align:%1\">%2</th>")
                       .arg(alignText(col.alignment), col.captionVisible ? esc(col.caption) : QString());
        }
        out += QStringLiteral("</tr></thead>\n<tbody>\n");
        for (int r = 0; r < m_model.rowCount(); ++r) {
            const bool group = m_model.rowKind(r) == ReportRowKind::GroupHeader;
            // bgcolor as well: word processors importing HTML skip the style sheet's row classes.
            out += group ? QStringLiteral("<tr class=\"group\" bgcolor=\"#dce4ee\">") : QStringLiteral("<tr>");
            // i moves on by the span of each cell, so the cells covered by a group cell's colspan
            // are never written separately.
            for (int i = 0; i < columns.size();) {
                const int span = flow.groupSpan(r, i);
                const ReportColumn &col = m_model.columns().at(columns.at(i));
                out += QStringLiteral("<td");
                if (span > 1)
                    out += QStringLiteral(" colspan=\"%1\"").arg(span);
                // An alignment is written only when a horizontal flag other than left is set; left
                // or no flag falls back to the left default.
                if (!(col.alignment & Qt::AlignLeft) && (col.alignment & Qt::AlignHorizontal_Mask))
                    out += QStringLiteral(" style=\"text-align:%1\"").arg(alignText(col.alignment));
                out += QLatin1Char('>') + esc(m_model.cellText(r, columns.at(i))) + QStringLiteral("</td>");
                i += span;
            }
            out += QStringLiteral("</tr>\n");
        }
        out += QStringLiteral("</tbody>\n</table>\n");
    }

    // The footer is collected separately, so that when every footer object is dropped, no empty
    // footer div is written.
    QString footer;
    for (const ReportFlowLine &line : flow.lines(ReportBandKind::PageFooter))
        writeLine(footer, line, width, true);
    if (!footer.isEmpty())
        out += QStringLiteral("<div class=\"footer\">\n") + footer + QStringLiteral("</div>\n");
    out += QStringLiteral("</body>\n</html>\n");
    // UTF-8 matches the charset declared in the head.
    return out.toUtf8();
}

ReportExportResult ReportHtmlWriter::write(const QString &path) const
{
    // The file is opened, written and committed in that order, and the first step that fails
    // supplies the error text. The path is reported only after all three succeed.
    FileSave file(path);
    if (!file.open())
        return ReportExportResult::failure(file.errorString());
    if (!file.write(document()) || !file.commit())
        return ReportExportResult::failure(file.errorString());
    return ReportExportResult::success({path});
}
