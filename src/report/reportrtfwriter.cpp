/*
 * Builds an RTF byte string from a report model, reading the band lines and column data through
 * ReportFlow. Band lines become borderless one-row tables, with page fields in the footer. Data
 * rows become a table whose caption row is marked to repeat. Colour indices are handed out as
 * colours are first used while the body is built, so the font and colour tables are put in front
 * of the body only at the end. write() saves the result through FileSave and commits only after
 * the write succeeds.
 */
#include "report/reportrtfwriter.h"

#include "platform/filesave.h"
#include "report/reportflow.h"
#include "report/reportmodel.h"

#include <QBuffer>
#include <QList>

namespace {

// RTF measures in twips, 1440 to the inch, so twips(10) is 567.
constexpr qreal TwipsPerMm = 1440.0 / 25.4;

int twips(qreal mm)
{
    return qRound(mm * TwipsPerMm);
}

QByteArray num(qint64 n)
{
    return QByteArray::number(n);
}

// Colour table entries; index 0 is the reader's automatic colour.
class ColourTable {
public:
    // Compares only the RGB bits, with alpha masked off. It returns the existing 1-based index for
    // a repeated colour and appends new ones: black then grey gives 1 and 2, and black again gives
    // 1.
    int index(const QColor &colour)
    {
        const QRgb rgb = colour.rgb() & 0xffffff;
        const int at = int(m_colours.indexOf(rgb));
        if (at >= 0)
            return at + 1;
        m_colours << rgb;
        return int(m_colours.size());
    }
    QByteArray table() const
    {
        // The ';' right after colortbl is the empty entry 0.
        QByteArray t = "{\\colortbl;";
        for (QRgb c : m_colours)
            t += "\\red" + num(qRed(c)) + "\\green" + num(qGreen(c)) + "\\blue" + num(qBlue(c)) + ';';
        return t + "}\n";
    }

private:
    QList<QRgb> m_colours;
};

QByteArray alignment(Qt::Alignment a)
{
    if (a & Qt::AlignRight)
        return "\\qr";
    if (a & Qt::AlignHCenter)
        return "\\qc";
    return "\\ql";
}

// RTF font sizes are half-points, so 9 pt gives 18 and 10.5 pt gives 21.
QByteArray halfPoints(qreal points)
{
    return num(qRound(points * 2));
}

QByteArray textRun(const ReportObject &o, ColourTable &colours, const QByteArray &text)
{
    // The braces limit size, bold, italic and colour to this run.
    QByteArray run = "{\\fs" + halfPoints(o.style.pointSize);
    if (o.style.bold)
        run += "\\b";
    if (o.style.italic)
        run += "\\i";
    run += "\\cf" + num(colours.index(o.style.colour)) + ' ' + text + '}';
    return run;
}

// Embeds the image as hex-encoded PNG in lines of 128 characters. picw and pich give its pixel
// size. The goal size fits the object's rect with the aspect ratio kept: for example, a 400x200
// image in a 50x50 mm rect gives 50x25 mm, which is 2835x1417 twips.
QByteArray picture(const QImage &image, qreal widthMm, qreal heightMm)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    QSizeF s = image.size();
    s.scale(QSizeF(widthMm, heightMm), Qt::KeepAspectRatio);
    QByteArray out = "{\\pict\\pngblip\\picw" + num(image.width()) + "\\pich" + num(image.height()) + "\\picwgoal" +
                     num(twips(s.width())) + "\\pichgoal" + num(twips(s.height())) + '\n';
    const QByteArray hex = png.toHex();
    for (qsizetype i = 0; i < hex.size(); i += 128)
        out += hex.mid(i, 128) + '\n';
    return out + '}';
}

QByteArray pageFieldText(const QString &text)
{
    // Page tokens become PAGE and NUMPAGES fields so that the word processor counts.
    QByteArray out;
    QString rest = text;
    while (!rest.isEmpty()) {
        // Each pass takes whichever token comes first. "Page [Page#] of [TotalPages#]" becomes
        // "Page ", a PAGE field, " of ", and a NUMPAGES field. Each field's shown result is 1.
        const qsizetype a = rest.indexOf(QLatin1String("[Page#]"));
        const qsizetype b = rest.indexOf(QLatin1String("[TotalPages#]"));
        qsizetype at = -1;
        bool total = false;
        if (a >= 0 && (b < 0 || a < b)) {
            at = a;
        } else if (b >= 0) {
            at = b;
            total = true;
        }
        if (at < 0) {
            out += ReportRtfWriter::escape(rest);
            break;
        }
        out += ReportRtfWriter::escape(rest.left(at));
        out += total ? "{\\field{\\*\\fldinst NUMPAGES}{\\fldrslt 1}}" : "{\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}";
        // 7 and 13 are the lengths of "[Page#]" and "[TotalPages#]".
        rest = rest.mid(at + (total ? 13 : 7));
    }
    return out;
}

// A band line as one borderless table row; each cell runs from its object's left edge to the next.
QByteArray bandRow(const ReportFlowLine &line, qreal width, ColourTable &colours, bool pageFields)
{
    const QList<const ReportObject *> &objects = line.objects;
    // objects.first() requires the line to hold at least one object.
    QByteArray def = "\\trowd\\trgaph0\\trleft0";
    QByteArray cells;
    // An empty first cell fills the gap when the first object starts more than 0.05 mm from the
    // left edge.
    if (objects.first()->rect.left() > 0.05) {
        def += "\\cellx" + num(twips(objects.first()->rect.left()));
        cells += "\\pard\\intbl\\cell\n";
    }
    for (int i = 0; i < objects.size(); ++i) {
        const ReportObject &o = *objects.at(i);
        const qreal end = i + 1 < objects.size() ? objects.at(i + 1)->rect.left() : width;
        // Boxes and filled texts shade their cell. Box cells stay empty.
        if (o.kind == ReportObjectKind::Box || (o.kind == ReportObjectKind::Text && o.fill.isValid()))
            def += "\\clcbpat" + num(colours.index(o.fill));
        // The right edge is held at least 1 mm past the object's left, so the cell edges keep
        // increasing. For example, objects at 0 and 60 mm on a 180 mm line end at 3402 and 10205
        // twips.
        def += "\\cellx" + num(twips(qMax(end, o.rect.left() + 1.0)));
        cells += "\\pard\\intbl" + alignment(o.style.alignment) + ' ';
        if (o.kind == ReportObjectKind::Text) {
            const QString shown = ReportModel::shownText(o.text);
            cells += textRun(o, colours, pageFields ? pageFieldText(shown) : ReportRtfWriter::escape(shown));
        } else if (o.kind == ReportObjectKind::Picture) {
            cells += picture(o.picture, o.rect.width(), o.rect.height());
        }
        cells += "\\cell\n";
    }
    return def + '\n' + cells + "\\row\n";
}

} // namespace

ReportRtfWriter::ReportRtfWriter(const ReportModel &model) : m_model(model)
{}

QByteArray ReportRtfWriter::escape(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const ushort u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\n') {
            out += "\\line ";
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u < 0x20) {
            continue; // other control characters, \r among them, are left out
        } else if (u < 0x80) {
            out += char(u);
        } else {
            out += "\\u" + num(qint16(u)) + '?';
        }
    }
    return out;
}

QByteArray ReportRtfWriter::document() const
{
    // The colour table is fresh, so the fixed colours get indices 1 to 5 in this order. Colours
    // from the bands follow them.
    const ReportFlow flow(m_model);
    const qreal width = m_model.contentWidthMm();
    const QSizeF page = m_model.pageSizeMm();
    const QMarginsF margins = m_model.margins();
    ColourTable colours;
    const int black = colours.index(QColor(0, 0, 0));
    const int captionFill = colours.index(QColor(0xee, 0xee, 0xee));
    const int groupFill = colours.index(QColor(0xdc, 0xe4, 0xee));
    const int groupRule = colours.index(QColor(0x5b, 0x6f, 0x86));
    const int rowRule = colours.index(QColor(0xc8, 0xc8, 0xc8));

    QByteArray body;
    // Footer first: RTF wants it before the text of the section.
    QByteArray footer;
    for (const ReportFlowLine &line : flow.lines(ReportBandKind::PageFooter))
        footer += bandRow(line, width, colours, true);
    if (!footer.isEmpty())
        body += "{\\footer " + footer + "\\pard\\plain\\fs2\\par}\n";

    for (const ReportFlowLine &line : flow.lines(ReportBandKind::Title))
        body += bandRow(line, width, colours, false);
    for (const ReportFlowLine &line : flow.lines(ReportBandKind::PageHeader))
        body += bandRow(line, width, colours, false);
    // An empty 6-pt paragraph keeps the band rows apart from the data table.
    body += "\\pard\\plain\\fs12\\par\n";

    const QList<int> columns = flow.columns();
    if (!columns.isEmpty()) {
        const QList<qreal> widths = flow.columnWidthsMm();
        QList<int> rights;
        qreal x = 0;
        // Right edges are cumulative. For example, widths 40 and 60 mm give 2268 and 5669 twips.
        for (qreal w : widths) {
            x += w;
            rights << twips(x);
        }
        const QByteArray fs = "\\fs" + halfPoints(m_model.rowPointSize());
        const QByteArray captionFs = "\\fs" + halfPoints(m_model.columnCaptionPointSize());
        // trkeep keeps each row on one page. The caption row adds trhdr so that it repeats on
        // every page.
        const QByteArray rowStart = "\\trowd\\trgaph68\\trleft0\\trkeep";

        QByteArray header = rowStart + "\\trhdr";
        for (int i = 0; i < columns.size(); ++i)
            header += "\\clvertalb\\clbrdrt\\brdrs\\brdrw15\\brdrcf" + num(black) +
                      "\\clbrdrb\\brdrs\\brdrw15\\brdrcf" + num(black) + "\\clcbpat" + num(captionFill) + "\\cellx" +
                      num(rights.at(i));
        header += '\n';
        for (int c : columns) {
            const ReportColumn &col = m_model.columns().at(c);
            header += "\\pard\\intbl" + alignment(col.alignment) + "{\\b" + captionFs + ' ' +
                      (col.captionVisible ? escape(col.caption) : QByteArray()) + "}\\cell\n";
        }
        body += header + "\\row\n";

        for (int r = 0; r < m_model.rowCount(); ++r) {
            const bool group = m_model.rowKind(r) == ReportRowKind::GroupHeader;
            QByteArray def = rowStart;
            QByteArray cells;
            for (int i = 0; i < columns.size();) {
                // The loop advances by the span, so the span must be at least 1. For example, a
                // span of 3 at i = 0 gives one cell ending at rights[2], using the first column's
                // text and alignment, and the loop goes on at i = 3.
                const int span = flow.groupSpan(r, i);
                const int last = i + span - 1;
                if (group)
                    def += "\\clbrdrt\\brdrs\\brdrw10\\brdrcf" + num(groupRule) + "\\clbrdrb\\brdrs\\brdrw10\\brdrcf" +
                           num(groupRule) + "\\clcbpat" + num(groupFill);
                else
                    def += "\\clbrdrb\\brdrs\\brdrw5\\brdrcf" + num(rowRule);
                def += "\\cellx" + num(rights.at(last));
                const ReportColumn &col = m_model.columns().at(columns.at(i));
                cells += "\\pard\\intbl" + alignment(col.alignment) + '{' + (group ? "\\b" : "") + fs + ' ' +
                         escape(m_model.cellText(r, columns.at(i))) + "}\\cell\n";
                i += span;
            }
            body += def + '\n' + cells + "\\row\n";
        }
        body += "\\pard\\plain\\par\n";
    }

    QByteArray doc = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n"
                     "{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\n";
    doc += colours.table();
    doc += "{\\info{\\title " + escape(m_model.documentTitle()) + "}}\n";
    // The footer sits half the bottom margin up from the paper's edge.
    doc += "\\paperw" + num(twips(page.width())) + "\\paperh" + num(twips(page.height())) + "\\margl" +
           num(twips(margins.left())) + "\\margr" + num(twips(margins.right())) + "\\margt" +
           num(twips(margins.top())) + "\\margb" + num(twips(margins.bottom())) + "\n\\sectd\\footery" +
           num(twips(margins.bottom() / 2)) + "\\pard\\plain\\f0\\fs18\n";
    doc += body;
    doc += "}\n";
    return doc;
}

ReportExportResult ReportRtfWriter::write(const QString &path) const
{
    FileSave file(path);
    // Any failure to open, write or commit returns the FileSave's error string. Success reports
    // the path.
    if (!file.open())
        return ReportExportResult::failure(file.errorString());
    if (!file.write(document()) || !file.commit())
        return ReportExportResult::failure(file.errorString());
    return ReportExportResult::success({path});
}
