/*
 * Turns a ReportModel into a one-sheet workbook through libxlsxwriter functions loaded at run
 * time. writeWorkbook sets the page, the print footer and the column widths. It then writes the
 * title and page-header bands line by line through ReportFlow, followed by a caption row and one
 * sheet row per model row. Formats builds each cell format on the workbook, and every text and
 * picture handed to the library stays alive in a local list until workbookClose writes the file.
 * write builds the workbook in a temporary folder and copies its bytes to the target through
 * FileSave.
 */
#include "report/reportxlsxwriter.h"

#include "platform/filesave.h"
#include "report/reportflow.h"
#include "report/reportmodel.h"
#include "report/writerlibraries.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QPair>
#include <QTemporaryDir>

#include <cmath>
#include <list>

namespace {

// One default sheet row in millimetres, about 5.29 mm; it turns a picture's height into a count of
// rows.
constexpr qreal MmPerDefaultRow = 15.0 * 25.4 / 72.0; // 15 pt rows
// Divides millimetres into sheet column width units, so a 38 mm column gets a width of 20.
constexpr qreal MmPerCharacter = 1.9;                 // width unit of a sheet column, roughly

// Sheet programs do not grow a row for wrapped text by themselves, so the
// row height comes from an estimate of the wrapped lines: an average glyph of
// a fifth of the point size in millimetres, a little generous for Arial.
int wrappedLines(const QString &text, qreal columnMm, qreal points)
{
    // Characters per line come from the column width less 2 mm. At 9 pt in a 40 mm column that is
    // int(38 / 1.8) = 21, and it is never below 1, so the division below always has a divisor.
    const int perLine = qMax(1, int((columnMm - 2.0) / (points * 0.2)));
    int lines = 0;
    // Each hard line break starts a new line, and an empty part still counts as one. So "" gives 1
    // line, and a 50-character text at 21 per line gives 3.
    for (const QString &part : text.split(QLatin1Char('\n')))
        lines += qMax(1, int((part.size() + perLine - 1) / perLine));
    return lines;
}

double rowHeightFor(int lines, qreal points)
{
    // Row height in points is 1.3 times the point size per line plus 3, so 3 lines at 9 pt give
    // 38.1.
    return lines * points * 1.3 + 3.0;
}

lxw_color_t rgb(const QColor &c)
{
    // Packs the colour as 0xRRGGBB, the form libxlsxwriter takes; any alpha is dropped.
    return lxw_color_t((c.red() << 16) | (c.green() << 8) | c.blue());
}

QByteArray utf8(const QString &text)
{
    return text.toUtf8();
}

// Escapes the control character of sheet header and footer texts.
QString footerText(const QString &text)
{
    QString t = text;
    // Ampersands are doubled before the page tokens are replaced, so the "&P" and "&N" put in
    // below are not escaped themselves: "A & B [Page#]" becomes "A && B &P".
    t.replace(QLatin1Char('&'), QLatin1String("&&"));
    t.replace(QLatin1String("[Page#]"), QLatin1String("&P"));
    t.replace(QLatin1String("[TotalPages#]"), QLatin1String("&N"));
    return t;
}

// Adds formats to one workbook: each call makes a fresh format, and the workbook holds all of
// them. It keeps references to the function table and the workbook, so it must not outlive either.
class Formats {
public:
    Formats(const XlsxFunctions &x, lxw_workbook *book) : m_x(x), m_book(book) {}

    // Format for a band text. It wraps only when asked, uses the object's size, weight, slant,
    // colour and optional solid fill, takes its horizontal alignment from the style and is always
    // top-aligned.
    lxw_format *text(const ReportObject &o, bool wrap)
    {
        lxw_format *f = m_x.workbookAddFormat(m_book);
        if (wrap)
            m_x.formatSetTextWrap(f);
        m_x.formatSetFontName(f, "Arial");
        m_x.formatSetFontSize(f, o.style.pointSize);
        if (o.style.bold)
            m_x.formatSetBold(f);
        if (o.style.italic)
            m_x.formatSetItalic(f);
        m_x.formatSetFontColor(f, rgb(o.style.colour));
        if (o.fill.isValid()) {
            m_x.formatSetPattern(f, LXW_PATTERN_SOLID);
            m_x.formatSetBgColor(f, rgb(o.fill));
        }
        if (o.style.alignment & Qt::AlignRight)
            m_x.formatSetAlign(f, LXW_ALIGN_RIGHT);
        else if (o.style.alignment & Qt::AlignHCenter)
            m_x.formatSetAlign(f, LXW_ALIGN_CENTER);
        // Vertical alignment is a separate call and leaves the horizontal alignment set above in
        // place.
        m_x.formatSetAlign(f, LXW_ALIGN_VERTICAL_TOP);
        return f;
    }

    // A solid cell with a thin border on every side, used for box objects.
    lxw_format *fill(const QColor &colour)
    {
        lxw_format *f = m_x.workbookAddFormat(m_book);
        m_x.formatSetPattern(f, LXW_PATTERN_SOLID);
        m_x.formatSetBgColor(f, rgb(colour));
        m_x.formatSetBorder(f, LXW_BORDER_THIN);
        return f;
    }

    // decimals >= 0: a number cell shown with that many decimals.
    lxw_format *cell(qreal points, bool bold, Qt::Alignment alignment, bool caption, bool group, int decimals = -1)
    {
        lxw_format *f = m_x.workbookAddFormat(m_book);
        if (decimals >= 0) {
            // Number pattern from the count of decimals: 0 gives "0" and 2 gives "0.00".
            const QByteArray pattern = decimals == 0 ? QByteArray("0") : QByteArray("0.") + QByteArray(decimals, '0');
            m_x.formatSetNumFormat(f, pattern.constData());
            // Numbers stand where the column's texts stand, as on the printed page.
            if (!(alignment & (Qt::AlignRight | Qt::AlignHCenter)))
                m_x.formatSetAlign(f, LXW_ALIGN_LEFT);
        }
        m_x.formatSetFontName(f, "Arial");
        m_x.formatSetFontSize(f, points);
        if (bold)
            m_x.formatSetBold(f);
        if (!group) // a group's texts run on over the empty cells beside them
            m_x.formatSetTextWrap(f);
        // Captions sit at the bottom of their row, which may be taller than one line; all other
        // cells sit at the top.
        m_x.formatSetAlign(f, caption ? LXW_ALIGN_VERTICAL_BOTTOM : LXW_ALIGN_VERTICAL_TOP);
        if (alignment & Qt::AlignRight)
            m_x.formatSetAlign(f, LXW_ALIGN_RIGHT);
        else if (alignment & Qt::AlignHCenter)
            m_x.formatSetAlign(f, LXW_ALIGN_CENTER);
        // Three looks: the caption row has medium rules above and below, group header rows have
        // thin coloured rules, and plain rows have only a hair line beneath.
        if (caption) {
            m_x.formatSetPattern(f, LXW_PATTERN_SOLID);
            m_x.formatSetBgColor(f, 0xEEEEEE);
            m_x.formatSetTop(f, LXW_BORDER_MEDIUM);
            m_x.formatSetBottom(f, LXW_BORDER_MEDIUM);
        } else if (group) {
            m_x.formatSetPattern(f, LXW_PATTERN_SOLID);
            m_x.formatSetBgColor(f, 0xDCE4EE);
            m_x.formatSetTop(f, LXW_BORDER_THIN);
            m_x.formatSetBottom(f, LXW_BORDER_THIN);
            m_x.formatSetTopColor(f, 0x5B6F86);
            m_x.formatSetBottomColor(f, 0x5B6F86);
        } else {
            m_x.formatSetBottom(f, LXW_BORDER_HAIR);
            m_x.formatSetBottomColor(f, 0xC8C8C8);
        }
        return f;
    }

private:
    const XlsxFunctions &m_x;
    lxw_workbook *m_book;
};

} // namespace

// Example: "-12.50" gives -12.5 with 2 decimals, and "0.5" is accepted because its zero stands
// alone. "1.", ".5", "1e3", "+4" and "12,5" are rejected. Only ASCII digits count.
bool ReportXlsxWriter::numberOf(const QString &text, double *value, int *decimals)
{
    // Plain decimal numbers only, as the program writes values: an optional
    // minus, digits, an optional point with digits. A leading zero before
    // another digit ("007") is a code, not a number, and stays text.
    const qsizetype n = text.size();
    qsizetype i = 0;
    if (i < n && text.at(i) == QLatin1Char('-'))
        ++i;
    const qsizetype digitsFrom = i;
    while (i < n && text.at(i).isDigit() && text.at(i).unicode() < 128)
        ++i;
    const qsizetype intDigits = i - digitsFrom;
    // No integer digits, more than 12 of them, or a leading zero followed by another digit leaves
    // the text as a string.
    if (intDigits == 0 || intDigits > 12 || (intDigits > 1 && text.at(digitsFrom) == QLatin1Char('0')))
        return false;
    int places = 0;
    if (i < n && text.at(i) == QLatin1Char('.')) {
        ++i;
        while (i < n && text.at(i).isDigit() && text.at(i).unicode() < 128) {
            ++i;
            ++places;
        }
        // A point must be followed by 1 to 6 digits.
        if (places == 0 || places > 6)
            return false;
    }
    // Any character left over, such as a unit, keeps the whole text a string.
    if (i != n)
        return false;
    bool ok = false;
    // The C locale reads the point as the decimal separator whatever the user's locale is.
    const double v = QLocale::c().toDouble(text, &ok);
    if (!ok)
        return false;
    *value = v;
    *decimals = places;
    return true;
}

ReportXlsxWriter::ReportXlsxWriter(const ReportModel &model) : m_model(model)
{}

// Takes only page-footer text objects that ReportFlow says carry content. Each one joins the left,
// centre or right part by its horizontal alignment, separated by spaces in band order.
QString ReportXlsxWriter::sheetFooter(const ReportModel &model)
{
    QString left, centre, right;
    for (const ReportObject &o : model.objects(ReportBandKind::PageFooter)) {
        if (o.kind != ReportObjectKind::Text || !ReportFlow::carriesContent(o))
            continue;
        // Right wins when both flags are set; with neither flag the text goes left.
        QString &part = (o.style.alignment & Qt::AlignRight)     ? right
                        : (o.style.alignment & Qt::AlignHCenter) ? centre
                                                                 : left;
        if (!part.isEmpty())
            part += QLatin1Char(' ');
        part += footerText(ReportModel::shownText(o.text));
    }
    QString footer;
    if (!left.isEmpty())
        footer += QStringLiteral("&L") + left;
    if (!centre.isEmpty())
        footer += QStringLiteral("&C") + centre;
    if (!right.isEmpty())
        footer += QStringLiteral("&R") + right;
    // Parts come out in left, centre, right order and empty ones are left out, e.g.
    // "&LProject&R&P/&N". The result is cut at 255 characters.
    return footer.left(255);
}

// Writes *error without a null check on its own failures, so callers must pass a valid pointer.
bool ReportXlsxWriter::writeWorkbook(const QString &path, QString *error) const
{
    // The library is loaded on first use; when it cannot be, the loader has already put its
    // message into *error.
    const XlsxFunctions *functions = XlsxFunctions::get(error);
    if (!functions)
        return false;
    const XlsxFunctions &lxw = *functions;
    const QByteArray file = QFile::encodeName(path);
    // The path is passed in the file system's 8-bit encoding.
    lxw_workbook *book = lxw.workbookNew(file.constData());
    if (!book) {
        *error = QStringLiteral("The workbook could not be created.");
        return false;
    }
    lxw_worksheet *sheet = lxw.workbookAddWorksheet(book, "Report");
    Formats formats(lxw, book);
    const ReportFlow flow(m_model);

    // The sheet's paper is the report's: 1 is Letter and 9 is A4 in the sheet's paper list.
    lxw.worksheetSetPaper(sheet, m_model.pageSize().id() == QPageSize::Letter ? 1 : 9);
    lxw.worksheetSetPortrait(sheet);
    const QMarginsF m = m_model.margins();
    // Margins go in as inches; the bottom one is 0.2 inch larger than the report's.
    lxw.worksheetSetMargins(sheet, m.left() / 25.4, m.right() / 25.4, m.top() / 25.4, m.bottom() / 25.4 + 0.2);
    // One page wide, and with 0, as many pages tall as the rows need.
    lxw.worksheetFitToPages(sheet, 1, 0);
    const QByteArray footer = utf8(sheetFooter(m_model));
    if (!footer.isEmpty())
        lxw.worksheetSetFooter(sheet, footer.constData());

    const QList<int> columns = flow.columns();
    const QList<qreal> widths = flow.columnWidthsMm();
    // At least six sheet columns get a width, even for reports with fewer or no table columns, so
    // band objects have columns to land in. Columns beyond the flow's widths share the content
    // width evenly, e.g. 180 mm over 6 columns gives 30 mm each.
    const int sheetColumns = qMax(int(columns.size()), 6);
    for (int i = 0; i < sheetColumns; ++i) {
        const qreal w = i < widths.size() ? widths.at(i) : m_model.contentWidthMm() / sheetColumns;
        lxw.worksheetSetColumn(sheet, lxw_col_t(i), lxw_col_t(i), w / MmPerCharacter, nullptr);
    }

    // A std::list never moves its elements, so pointers handed to the library stay valid as more
    // texts are added.
    std::list<QByteArray> keep; // strings and pictures must live until the workbook is closed
    auto keepUtf8 = [&keep](const QString &text) -> const char * {
        keep.push_back(text.toUtf8());
        return keep.back().constData();
    };

    // Band objects go to the sheet column under their left edge, each at
    // least one column right of the one before; texts that share a line wrap
    // in their cell instead of running into the next object.
    QList<qreal> columnLeft;
    qreal x = 0;
    for (int i = 0; i < sheetColumns; ++i) {
        columnLeft << x;
        x += i < widths.size() ? widths.at(i) : m_model.contentWidthMm() / sheetColumns;
    }
    // Picks the last column whose left edge is at most 0.5 mm right of the object's left edge.
    // With edges 0, 30 and 60, an object at 29.6 mm goes to column 1.
    auto columnAt = [&columnLeft](qreal left) {
        int c = 0;
        while (c + 1 < columnLeft.size() && columnLeft.at(c + 1) <= left + 0.5)
            ++c;
        return c;
    };

    auto columnWidth = [&](int c) {
        return c < widths.size() ? widths.at(c) : m_model.contentWidthMm() / sheetColumns;
    };
    QHash<lxw_row_t, int> heightLines; // title rows whose wrapped texts need more than one line

    lxw_row_t row = 0;
    auto writeLines = [&](ReportBandKind band) {
        for (const ReportFlowLine &line : flow.lines(band)) {
            int rowsUsed = 1;
            int previous = -1;
            // On a line with several objects, texts wrap in their cells and record their wrapped
            // line counts for the row heights.
            const bool shared = line.objects.size() > 1;
            for (const ReportObject *o : line.objects) {
                // An object never lands in or left of the previous object's column, so two objects
                // at the same edge take columns 3 and 4, not both 3.
                const lxw_col_t col = lxw_col_t(qMax(previous + 1, columnAt(o->rect.left())));
                previous = int(col);
                switch (o->kind) {
                case ReportObjectKind::Text: {
                    // Texts holding page tokens are not written here, but the next object still
                    // goes right of the column this one took.
                    if (ReportFlow::hasPageTokens(o->text))
                        continue;
                    lxw_format *f = formats.text(*o, shared);
                    const QStringList parts = ReportModel::shownText(o->text).split(QLatin1Char('\n'));
                    for (int k = 0; k < parts.size(); ++k) {
                        // Each hard line of a text goes to its own row, so a three-line text fills
                        // three rows and the band line moves down by three.
                        lxw.worksheetWriteString(sheet, row + lxw_row_t(k), col, keepUtf8(parts.at(k)), f);
                        if (shared) {
                            const int lines = wrappedLines(parts.at(k), columnWidth(int(col)), o->style.pointSize);
                            // Only the largest count above one is kept for each row.
                            if (lines > 1 && lines > heightLines.value(row + lxw_row_t(k)))
                                heightLines[row + lxw_row_t(k)] = lines;
                        }
                    }
                    rowsUsed = qMax(rowsUsed, int(parts.size()));
                    // Large texts such as the title get a row 1.6 times their point size: 25.6 for
                    // 16 pt.
                    if (o->style.pointSize > 11)
                        lxw.worksheetSetRow(sheet, row, o->style.pointSize * 1.6, nullptr);
                    break;
                }
                case ReportObjectKind::Picture: {
                    QByteArray png;
                    QBuffer buffer(&png);
                    buffer.open(QIODevice::WriteOnly);
                    o->picture.save(&buffer, "PNG");
                    keep.push_back(png);
                    QSizeF s = o->picture.size();
                    // Fits the picture into its object rectangle in millimetres while keeping its
                    // aspect ratio.
                    s.scale(o->rect.size(), Qt::KeepAspectRatio); // millimetres
                    lxw_image_options options{};
                    // Scale from millimetres at 96 pixels per inch: a 300-pixel-wide picture shown
                    // 50.8 mm wide is 192 pixels, a scale of 0.64.
                    options.x_scale = s.width() / 25.4 * 96.0 / o->picture.width();
                    options.y_scale = s.height() / 25.4 * 96.0 / o->picture.height();
                    lxw.worksheetInsertImageBufferOpt(sheet, row, col,
                                                      reinterpret_cast<const unsigned char *>(keep.back().constData()),
                                                      size_t(keep.back().size()), &options);
                    // Rows the picture covers, plus one: a picture 20 mm high gives ceil(3.78) + 1
                    // = 5 rows.
                    rowsUsed = qMax(rowsUsed, int(std::ceil(s.height() / MmPerDefaultRow)) + 1);
                    break;
                }
                // A box becomes a blank cell with its fill colour and a thin border.
                case ReportObjectKind::Box: lxw.worksheetWriteBlank(sheet, row, col, formats.fill(o->fill)); break;
                }
            }
            row += lxw_row_t(rowsUsed);
        }
    };
    writeLines(ReportBandKind::Title);
    writeLines(ReportBandKind::PageHeader);
    // Heights for wrapped shared texts are set after both bands, at a 9 pt line, and replace any
    // height set for those rows while writing.
    for (auto it = heightLines.cbegin(); it != heightLines.cend(); ++it)
        lxw.worksheetSetRow(sheet, it.key(), rowHeightFor(it.value(), 9.0), nullptr);

    if (!columns.isEmpty()) {
        // One empty row separates the bands from the table.
        ++row;
        int captionLines = 1;
        for (int i = 0; i < columns.size(); ++i) {
            const ReportColumn &c = m_model.columns().at(columns.at(i));
            const QString caption = c.captionVisible ? c.caption : QString();
            // The caption row is 13 points high per hard line of its tallest caption.
            captionLines = qMax(captionLines, int(caption.count(QLatin1Char('\n'))) + 1);
            lxw.worksheetWriteString(sheet, row, lxw_col_t(i), keepUtf8(caption),
                                     formats.cell(m_model.columnCaptionPointSize(), true, c.alignment, true, false));
        }
        lxw.worksheetSetRow(sheet, row, 13.0 * captionLines, nullptr);
        // The caption row prints on every page, and freezing the panes below it keeps it in view
        // while scrolling.
        lxw.worksheetRepeatRows(sheet, row, row);
        lxw.worksheetFreezePanes(sheet, row + 1, 0);
        ++row;

        QList<lxw_format *> plain, group;
        for (int c : columns) {
            const Qt::Alignment a = m_model.columns().at(c).alignment;
            plain << formats.cell(m_model.rowPointSize(), false, a, false, false);
            group << formats.cell(m_model.rowPointSize(), true, a, false, true);
        }
        // Number cells of a column, one format per count of decimals.
        QHash<QPair<int, int>, lxw_format *> numberFormats;
        // Builds each (column, decimals) format only once and then reuses it from the cache.
        auto numberFormat = [&](int i, int decimals) {
            const QPair<int, int> key(i, decimals);
            if (lxw_format *f = numberFormats.value(key))
                return f;
            lxw_format *f = formats.cell(m_model.rowPointSize(), false, m_model.columns().at(columns.at(i)).alignment,
                                         false, false, decimals);
            numberFormats.insert(key, f);
            return f;
        };
        for (int r = 0; r < m_model.rowCount(); ++r, ++row) {
            const bool isGroup = m_model.rowKind(r) == ReportRowKind::GroupHeader;
            int lines = 1;
            for (int i = 0; i < columns.size(); ++i) {
                const QString text = m_model.cellText(r, columns.at(i));
                // Group rows do not wrap, so only plain rows raise the row height.
                if (!isGroup)
                    lines = qMax(lines, wrappedLines(text, widths.at(i), m_model.rowPointSize()));
                lxw_format *f = isGroup ? group.at(i) : plain.at(i);
                double number = 0;
                int decimals = 0;
                // Empty cells are still written as blanks, so they keep the column's borders and,
                // in group rows, its fill.
                if (text.isEmpty())
                    lxw.worksheetWriteBlank(sheet, row, lxw_col_t(i), f);
                else if (!isGroup && numberOf(text, &number, &decimals))
                    // A sheet program can sum and compare these, with the decimals the report shows.
                    lxw.worksheetWriteNumber(sheet, row, lxw_col_t(i), number, numberFormat(i, decimals));
                else
                    lxw.worksheetWriteString(sheet, row, lxw_col_t(i), keepUtf8(text), f);
            }
            if (lines > 1)
                lxw.worksheetSetRow(sheet, row, rowHeightFor(lines, m_model.rowPointSize()), nullptr);
        }
    }

    // Closing the workbook is what writes the file; a failing error code becomes the message.
    const lxw_error result = lxw.workbookClose(book);
    if (result != LXW_NO_ERROR) {
        *error = QStringLiteral("The workbook could not be written: ") + QString::fromUtf8(lxw.lxwStrerror(result));
        return false;
    }
    return true;
}

ReportExportResult ReportXlsxWriter::write(const QString &path) const
{
    // libxlsxwriter writes only to a file name: build the workbook aside and
    // replace the target in one step, so a failure leaves the old file as it was.
    QTemporaryDir work;
    // The temporary folder and the built file are removed when work goes out of scope.
    if (!work.isValid())
        return ReportExportResult::failure(QStringLiteral("No temporary folder for the workbook."));
    const QString built = work.filePath(QStringLiteral("report.xlsx"));
    QString error;
    if (!writeWorkbook(built, &error))
        return ReportExportResult::failure(error);
    QFile in(built);
    if (!in.open(QIODevice::ReadOnly))
        return ReportExportResult::failure(in.errorString());
    // The whole workbook is read into memory before the target is opened.
    const QByteArray bytes = in.readAll();
    FileSave out(path);
    if (!out.open())
        return ReportExportResult::failure(out.errorString());
    if (!out.write(bytes) || !out.commit())
        return ReportExportResult::failure(out.errorString());
    return ReportExportResult::success({path});
}
