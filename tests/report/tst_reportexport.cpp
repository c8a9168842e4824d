// Every export format writes a file that a reader of that format accepts,
// with the report's texts in it: PDF through pdftotext (poppler-utils), the
// workbook through unzip, RTF through a small RTF reader, HTML through an XML
// reader, the images through Qt's image readers.

#include "reportfixture.h"

#include "report/libraryloader.h"
#include "report/reportexporter.h"
#include "report/reportformat.h"
#include "report/reportimagewriter.h"
#include "report/reportrenderer.h"
#include "report/reportrtfwriter.h"
#include "report/reportxlsxwriter.h"

#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// Runs a program and returns its standard output. If the run does not finish within 60 seconds it
// returns an empty array and leaves *exitCode untouched, which is why callers start it at -1: the
// later check then fails.
QByteArray run(const QString &program, const QStringList &args, int *exitCode = nullptr)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000))
        return {};
    if (exitCode)
        *exitCode = p.exitCode();
    return p.readAllStandardOutput();
}

// The whole file, or an empty array when it cannot be opened.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Plain text of an RTF document: groups of destinations (font and colour
// tables, info, pictures, field instructions) skipped, \par, \line, \cell and
// \row as line breaks, \'hh and \uN decoded.
QString rtfText(const QByteArray &rtf, bool *balanced)
{
    QString out;
    // skip is a stack with one flag per open group. A new group inherits its parent's flag, so
    // everything inside a skipped destination stays skipped.
    QList<bool> skip{false};
    int depth = 0;
    int ucSkip = 0;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        const char c = rtf.at(i);
        if (c == '{') {
            ++depth;
            skip.append(skip.last());
            continue;
        }
        if (c == '}') {
            --depth;
            // The root entry is never popped, so an extra closing brace cannot empty the stack; it
            // still shows up as a depth below zero.
            if (skip.size() > 1)
                skip.removeLast();
            continue;
        }
        // Raw line breaks are only layout in RTF; text breaks come from control words.
        if (c == '\r' || c == '\n')
            continue;
        if (c != '\\') {
            if (ucSkip > 0) {
                --ucSkip;
                continue;
            }
            if (!skip.last())
                out += QLatin1Char(c);
            continue;
        }
        // A backslash at the very end reads '\0' and falls through to the control-word path with
        // an empty word.
        const char n = i + 1 < rtf.size() ? rtf.at(i + 1) : '\0';
        if (n == '\\' || n == '{' || n == '}') {
            if (!skip.last())
                out += QLatin1Char(n);
            ++i;
            continue;
        }
        // \* marks the rest of the current group as a destination to skip.
        if (n == '*') {
            skip.last() = true;
            ++i;
            continue;
        }
        // For \'hh the two hex digits are taken as a character code. i moves onto the second
        // digit, so the loop's ++i steps past it.
        if (n == '\'') {
            if (!skip.last())
                out += QChar(rtf.mid(i + 2, 2).toInt(nullptr, 16));
            i += 3;
            continue;
        }
        qsizetype j = i + 1;
        QByteArray word;
        while (j < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf.at(j))))
            word += rtf.at(j++);
        QByteArray number;
        if (j < rtf.size() && (rtf.at(j) == '-' || std::isdigit(static_cast<unsigned char>(rtf.at(j))))) {
            number += rtf.at(j++);
            while (j < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf.at(j))))
                number += rtf.at(j++);
        }
        if (j < rtf.size() && rtf.at(j) == ' ')
            ++j;
        // j is the first unread byte; the loop's ++i lands on it.
        i = j - 1;
        // Destination words set the flag for the current group only, so text resumes after that
        // group's closing brace.
        if (word == "fonttbl" || word == "colortbl" || word == "info" || word == "pict" || word == "fldinst")
            skip.last() = true;
        else if (skip.last())
            continue;
        else if (word == "par" || word == "line" || word == "row")
            out += QLatin1Char('\n');
        else if (word == "cell")
            out += QLatin1Char('|');
        else if (word == "tab")
            out += QLatin1Char('\t');
        else if (word == "u") {
            out += QChar(ushort(number.toShort()));
            ucSkip = 1;
        }
    }
    *balanced = depth == 0;
    return out;
}

// Holds what readHtml gathers from an exported HTML file.
struct HtmlTable {
    // Texts of the th cells, with each <br> kept as '\n'.
    QStringList captions;
    QList<QStringList> rows; // cell texts, a spanning cell once
    // Runs in parallel with rows: true for a tr that carries any class attribute.
    QList<bool> groupRows;
    // Set by an img whose src is a base64 PNG data URI.
    bool hasPicture = false;
    // QXmlStreamReader's message; it is non-empty when the HTML is not well-formed XML.
    QString error;
};

// Reads the HTML as XML, so the export must be well-formed for this to succeed. Only the table
// with class "rows" yields rows, and a cell's text is gathered between its start and end tags.
HtmlTable readHtml(const QByteArray &html)
{
    HtmlTable t;
    QXmlStreamReader xml(html);
    QString cell;
    bool inCell = false;
    bool inRows = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto name = xml.name();
            if (name == QLatin1String("table") &&
                xml.attributes().value(QLatin1String("class")) == QLatin1String("rows"))
                inRows = true;
            else if (name == QLatin1String("img") &&
                     xml.attributes().value(QLatin1String("src")).startsWith(QLatin1String("data:image/png;base64,")))
                t.hasPicture = true;
            else if (inRows && name == QLatin1String("tr") &&
                     xml.attributes().hasAttribute(QLatin1String("class")) == false) {
                t.rows.append(QStringList());
                t.groupRows.append(false);
            } else if (inRows && name == QLatin1String("tr")) {
                t.rows.append(QStringList());
                t.groupRows.append(true);
            } else if (inRows && (name == QLatin1String("td") || name == QLatin1String("th"))) {
                inCell = true;
                cell.clear();
            } else if (inCell && name == QLatin1String("br")) {
                cell += QLatin1Char('\n');
            }
        } else if (xml.isCharacters() && inCell) {
            cell += xml.text();
        } else if (xml.isEndElement()) {
            const auto name = xml.name();
            // Header-cell texts go to captions, not to a row.
            if (name == QLatin1String("th")) {
                t.captions << cell;
                inCell = false;
            } else if (name == QLatin1String("td") && inCell) {
                if (inRows && !t.rows.isEmpty())
                    t.rows.last() << cell;
                inCell = false;
            } else if (name == QLatin1String("table")) {
                inRows = false;
            }
        }
    }
    if (xml.hasError())
        t.error = xml.errorString();
    // The caption row opened a row entry too.
    if (!t.rows.isEmpty() && t.rows.first().isEmpty()) {
        t.rows.removeFirst();
        t.groupRows.removeFirst();
    }
    return t;
}

} // namespace

// Exports two shared sample reports to every format and reads each file back with a reader
// independent of the writers.
class TestReportExport : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void pdfTextHasEveryPageWithCaptionsAndPageNumbers();
    void workbookCellsHoldTheRows();
    void workbookNumbers_data();
    void workbookNumbers();
    void workbookCarriesPictureAndPrintFooter();
    void rtfReadsBackAsTheRows();
    void htmlTableHoldsTheRows();
    void htmlAndRtfEmbedPictures();
    void imagesOnePerPage_data();
    void imagesOnePerPage();
    void onePageImageKeepsTheChosenName();
    void gifKeepsTheGroupShade();
    void writerLibraryMissing();
    void exportErrorsAreReported_data();
    void exportErrorsAreReported();

private:
    // All exported files go into this one directory, which is removed when the test object is
    // destroyed.
    QTemporaryDir m_dir;
    // Eight groups of twenty parameters in the Program kind, enough for several pages.
    ReportModel m_report;
    // Two groups of five in the Differences kind, small enough to check cell by cell.
    ReportModel m_comparison;
};

// Runs once before the other tests, so every test shares these models and this directory.
void TestReportExport::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_report = ReportFixture::parameterReport(8, 20);
    m_comparison = ReportFixture::parameterReport(2, 5, ParameterReportKind::Differences);
}

void TestReportExport::pdfTextHasEveryPageWithCaptionsAndPageNumbers()
{
    const QString path = m_dir.filePath(QStringLiteral("KD PROJECT Parameters.pdf"));
    // The date text is taken before and after the export, since the printed stamp may fall on
    // either side of a minute change.
    const QString printedBefore = ReportModel::dateTimeText(QDateTime::currentDateTime());
    const ReportExportResult result = ReportExporter(m_report).exportTo(ReportFormat::Pdf, path);
    const QString printedAfter = ReportModel::dateTimeText(QDateTime::currentDateTime());
    // Kept to ask which pages repeat a group header.
    const ReportRenderer renderer(m_report);
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.files, QStringList{path});
    const QByteArray bytes = readAll(path);
    QVERIFY(bytes.startsWith("%PDF-"));
    QVERIFY(bytes.trimmed().endsWith("%%EOF"));
    const int pages = ReportRenderer(m_report).pageCount();
    QVERIFY(pages >= 3);

    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty()) {
        // Without poppler-utils only the page objects can be counted.
        QCOMPARE(int(bytes.count("/Type /Page\n") + bytes.count("/Type /Page ") + bytes.count("/Type /Page/")), pages);
        QSKIP("pdftotext (poppler-utils) is not installed; the PDF's text was not read back");
    }
    int code = -1;
    const QString text =
        QString::fromUtf8(run(pdftotext, {QStringLiteral("-layout"), path, QStringLiteral("-")}, &code));
    QCOMPARE(code, 0);
    // pdftotext ends each page with a form feed, so the split leaves an empty piece after the last
    // page.
    QStringList pageTexts = text.split(QLatin1Char('\f'));
    if (pageTexts.last().trimmed().isEmpty())
        pageTexts.removeLast();
    QCOMPARE(pageTexts.size(), pages);
    for (int p = 0; p < pages; ++p) {
        const QString &page = pageTexts.at(p);
        QVERIFY2(page.contains(QStringLiteral("Parameter")),
                 qPrintable(QStringLiteral("no captions on page %1").arg(p + 1)));
        QVERIFY(page.contains(QStringLiteral("Eng.")));
        QVERIFY(page.contains(QStringLiteral("KD Series Orvex Software")));
        // The page number reads "current/total", e.g. "2/5" on the second of five pages.
        QVERIFY2(page.contains(QStringLiteral("%1/%2").arg(p + 1).arg(pages)), qPrintable(page.right(200)));
        // When it was written, in one format, on every page.
        QVERIFY2(page.contains(QStringLiteral("Printed ") + printedBefore) ||
                     page.contains(QStringLiteral("Printed ") + printedAfter),
                 qPrintable(page.right(300)));
        // A page that goes on with a group starts with its header again.
        if (renderer.repeatedHeader(p) >= 0)
            QVERIFY(page.contains(m_report.value(renderer.repeatedHeader(p), QStringLiteral("title")) +
                                  QStringLiteral(" (continued)")));
    }
    QVERIFY(pageTexts.first().contains(QStringLiteral("Parameter Settings (Program)")));
    QVERIFY(pageTexts.first().contains(QStringLiteral("Conveyor line 3")));
    QVERIFY(pageTexts.first().contains(QStringLiteral("*** GROUP ***")));
    QVERIFY(pageTexts.first().contains(QStringLiteral("[ Group 1 settings ]")));
    // The escape-test text reaches the PDF unchanged.
    QVERIFY(text.contains(QStringLiteral("Ä & <b> {x} \\ µ \"q\"")));
    for (int g = 1; g <= 8; ++g) {
        // Checks the titles of parameters 1, 4, 7 … 19 in every group: seven per group, 56 in all.
        for (int i = 1; i <= 20; i += 3)
            QVERIFY2(text.contains(ReportFixture::parameterTitle(g, i)),
                     qPrintable(ReportFixture::parameterTitle(g, i)));
    }
}

void TestReportExport::workbookCellsHoldTheRows()
{
    const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
    if (unzip.isEmpty())
        QSKIP("unzip is not installed; the workbook cannot be opened");
    const QString path = m_dir.filePath(QStringLiteral("report.xlsx"));
    const ReportExportResult result = ReportExporter(m_comparison).exportTo(ReportFormat::Xlsx, path);
    QVERIFY2(result.ok, qPrintable(result.error));
    int code = -1;
    // -t tests every member of the archive and -q keeps it quiet; exit code 0 means no member
    // failed.
    run(unzip, {QStringLiteral("-tq"), path}, &code);
    QCOMPARE(code, 0); // the archive is whole
    // -p writes a single member to standard output.
    const QByteArray strings = run(unzip, {QStringLiteral("-p"), path, QStringLiteral("xl/sharedStrings.xml")});
    const QByteArray sheet = run(unzip, {QStringLiteral("-p"), path, QStringLiteral("xl/worksheets/sheet1.xml")});
    QVERIFY(!strings.isEmpty());
    QVERIFY(!sheet.isEmpty());

    // Shared strings in order of first use.
    QStringList shared;
    QXmlStreamReader xml(strings);
    while (!xml.atEnd()) {
        // Each t element of the shared strings, in document order.
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("t"))
            shared << xml.readElementText();
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    // Caption line breaks stay inside the cell texts, and the Differences kind brings the second
    // model number and "Compare to:".
    for (const QString &expected :
         {QStringLiteral("Parameters Comparison"), QStringLiteral("Compare to:"),
          QStringLiteral("400..480V (3PH) / 7.5 kW (10 HP)"), QStringLiteral("Conveyor line 3"),
          QStringLiteral("Packing hall"), QStringLiteral("Motor 5.5 kW, 1460 rpm"), QStringLiteral("Parameter"),
          QStringLiteral("Drive Setting\nInformation"), QStringLiteral("[ Group 2 settings ]"),
          QStringLiteral("*** GROUP ***"), QStringLiteral("Ä & <b> {x} \\ µ \"q\""),
          ReportFixture::parameterTitle(2, 5)})
        QVERIFY2(shared.contains(expected), qPrintable(expected));
    // Values are number cells, not texts, shown with the decimals of the report.
    for (const QString &number : {QStringLiteral("205.0"), QStringLiteral("206.0")})
        QVERIFY2(!shared.contains(number), qPrintable(number));
    const QByteArray styles = run(unzip, {QStringLiteral("-p"), path, QStringLiteral("xl/styles.xml")});
    QVERIFY(styles.contains("formatCode=\"0.0\""));
    // The padding blanks of the grid are not carried into the cells.
    QVERIFY(!shared.contains(ReportFixture::parameterTitle(2, 5).leftJustified(45)));

    // Rows of the table: the caption row plus one sheet row per report row, six cells each.
    QXmlStreamReader rows(sheet);
    // Counts the rows that hold exactly six c elements: the caption row and every report row,
    // group headers included.
    int rowsWithSix = 0;
    int cells = 0;
    while (!rows.atEnd()) {
        rows.readNext();
        if (rows.isStartElement() && rows.name() == QLatin1String("row"))
            cells = 0;
        else if (rows.isStartElement() && rows.name() == QLatin1String("c"))
            ++cells;
        else if (rows.isEndElement() && rows.name() == QLatin1String("row") && cells == 6)
            ++rowsWithSix;
    }
    QVERIFY(!rows.hasError());
    QCOMPARE(rowsWithSix, 1 + m_comparison.rowCount());

    // Every program and drive value of the data rows is a number cell with its value.
    QXmlStreamReader cellsXml(sheet);
    QStringList numbers;
    QString type;
    while (!cellsXml.atEnd()) {
        cellsXml.readNext();
        // Cells without a t attribute are numbers; only their v texts are collected.
        if (cellsXml.isStartElement() && cellsXml.name() == QLatin1String("c"))
            type = cellsXml.attributes().value(QLatin1String("t")).toString();
        else if (cellsXml.isStartElement() && cellsXml.name() == QLatin1String("v") && type.isEmpty())
            numbers << cellsXml.readElementText();
    }
    QVERIFY(!cellsXml.hasError());
    QStringList expected;
    for (int r = 0; r < m_comparison.rowCount(); ++r)
        if (m_comparison.rowKind(r) == ReportRowKind::Data)
            for (const char *field : {"value", "value2"})
                expected << QString::number(m_comparison.value(r, QLatin1String(field)).toDouble());
    QCOMPARE(numbers, expected);
}

void TestReportExport::workbookNumbers_data()
{
    // numberOf accepts plain decimals with an optional minus sign. It refuses leading zeros other
    // than a lone "0", a trailing point, exponents, units and words, and counts the digits after
    // the point as decimals.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("number");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::newRow("whole") << "1700" << true << 1700.0 << 0;
    QTest::newRow("one decimal") << "3.0" << true << 3.0 << 1;
    QTest::newRow("negative") << "-0.5" << true << -0.5 << 1;
    QTest::newRow("four decimals") << "4.1234" << true << 4.1234 << 4;
    QTest::newRow("zero") << "0" << true << 0.0 << 0;
    QTest::newRow("a code with leading zeros") << "001" << false << 0.0 << 0;
    QTest::newRow("a parameter reference") << "11-02" << false << 0.0 << 0;
    QTest::newRow("a group mark") << "*** GROUP ***" << false << 0.0 << 0;
    QTest::newRow("with a unit") << "50.0 Hz" << false << 0.0 << 0;
    QTest::newRow("no digits after the point") << "5." << false << 0.0 << 0;
    QTest::newRow("exponent") << "1e5" << false << 0.0 << 0;
    QTest::newRow("None") << "None" << false << 0.0 << 0;
}

void TestReportExport::workbookNumbers()
{
    QFETCH(QString, text);
    QFETCH(bool, number);
    QFETCH(double, value);
    QFETCH(int, decimals);
    // Start values that no row expects, so a call that claims a number without writing v and d
    // fails.
    double v = -1;
    int d = -1;
    QCOMPARE(ReportXlsxWriter::numberOf(text, &v, &d), number);
    if (number) {
        QCOMPARE(v, value);
        QCOMPARE(d, decimals);
    }
}

void TestReportExport::workbookCarriesPictureAndPrintFooter()
{
    const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
    if (unzip.isEmpty())
        QSKIP("unzip is not installed; the workbook cannot be opened");
    const ReportModel form = ReportFixture::formReport();
    // The footer band in the sheet's header/footer codes: the left text after &L, then
    // "[Page#]/[TotalPages#]" turned into &P/&N after &R.
    QCOMPARE(ReportXlsxWriter::sheetFooter(form), QStringLiteral("&LKD Series Orvex Software&R&P/&N"));
    const QString path = m_dir.filePath(QStringLiteral("form.xlsx"));
    QVERIFY(ReportExporter(form).exportTo(ReportFormat::Xlsx, path).ok);
    const QString listing = QString::fromUtf8(run(unzip, {QStringLiteral("-l"), path}));
    // The form's picture is stored as a PNG member of the archive.
    QVERIFY2(listing.contains(QStringLiteral("xl/media/image1.png")), qPrintable(listing));
    const QByteArray sheet = run(unzip, {QStringLiteral("-p"), path, QStringLiteral("xl/worksheets/sheet1.xml")});
    // Inside the sheet XML each & is escaped.
    QVERIFY(sheet.contains("<oddFooter>&amp;LKD Series Orvex Software&amp;R&amp;P/&amp;N</oddFooter>"));
    const QByteArray strings = run(unzip, {QStringLiteral("-p"), path, QStringLiteral("xl/sharedStrings.xml")});
    // Texts set by name appear as shared strings; "50.0 Hz" stays text because of its unit.
    for (const char *text : {"Monitor Report", "Pump station 7", "Output frequency", "50.0 Hz", "DEMO MODE"})
        QVERIFY2(strings.contains(text), text);
    QVERIFY(!strings.contains("[Page#]"));
}

void TestReportExport::rtfReadsBackAsTheRows()
{
    const QString path = m_dir.filePath(QStringLiteral("report.rtf"));
    const ReportExportResult result = ReportExporter(m_comparison).exportTo(ReportFormat::Rtf, path);
    QVERIFY2(result.ok, qPrintable(result.error));
    const QByteArray rtf = readAll(path);
    QVERIFY(rtf.startsWith("{\\rtf1\\ansi"));
    // Twips at 1440 per inch: 8.5 × 1440 = 12240 and 11 × 1440 = 15840.
    QVERIFY(rtf.contains("\\paperw12240\\paperh15840")); // letter
    // 10 / 25.4 × 1440 ≈ 566.9 twips, rounded to 567.
    QVERIFY(rtf.contains("\\margl567"));                 // 10 mm
    QCOMPARE(rtf.count("\\trhdr"), 1);                   // the caption row repeats on every page
    // The page number and the total are field instructions, so the RTF reader computes them;
    // rtfText skips the instruction text.
    QVERIFY(rtf.contains("{\\field{\\*\\fldinst PAGE}"));
    QVERIFY(rtf.contains("{\\field{\\*\\fldinst NUMPAGES}"));
    bool balanced = false;
    // In the text from rtfText each cell ends in '|', and rows and \line breaks become '\n'.
    const QString text = rtfText(rtf, &balanced);
    QVERIFY(balanced);
    QVERIFY(text.contains(QStringLiteral("Parameters Comparison")));
    QVERIFY(text.contains(QStringLiteral("Compare to:")));
    QVERIFY(text.contains(QStringLiteral("Packing hall\nMotor 5.5 kW, 1460 rpm")));
    QVERIFY(text.contains(QStringLiteral("Parameter|Program \nSetting|Drive \nSetting|Eng.\nUnits|")));
    // A group row reads as two cells: its title and the group mark.
    QVERIFY(text.contains(QStringLiteral("[ Group 1 settings ]|*** GROUP ***|\n")));
    // A data row: the unpadded title, both values, the units, the info, then the empty info2 cell.
    QVERIFY(text.contains(ReportFixture::parameterTitle(1, 2) +
                          QStringLiteral("|102.0|103.0|Hz|Ä & <b> {x} \\ µ \"q\"||")));
    QVERIFY(text.contains(ReportFixture::parameterTitle(2, 5) + QStringLiteral("|205.0|206.0|Hz|||")));
    QVERIFY(!text.contains(QStringLiteral("[Page#]")));
}

void TestReportExport::htmlTableHoldsTheRows()
{
    const QString path = m_dir.filePath(QStringLiteral("report.html"));
    const ReportExportResult result = ReportExporter(m_report).exportTo(ReportFormat::Html, path);
    QVERIFY2(result.ok, qPrintable(result.error));
    const QByteArray html = readAll(path);
    const HtmlTable table = readHtml(html);
    QVERIFY2(table.error.isEmpty(), qPrintable(table.error));
    // The Program kind shows four columns, with no second value and no second information column.
    QCOMPARE(table.captions,
             (QStringList{QStringLiteral("Parameter"), QStringLiteral("Program \nSetting"),
                          QStringLiteral("Eng.\nUnits"), QStringLiteral("Program Setting\nInformation")}));
    QCOMPARE(table.rows.size(), m_report.rowCount());
    for (int r = 0; r < m_report.rowCount(); ++r) {
        // Group rows are told apart only by their class attribute.
        QCOMPARE(table.groupRows.at(r), m_report.rowKind(r) == ReportRowKind::GroupHeader);
        if (table.groupRows.at(r)) {
            // The group's texts, the second running on over the empty cells.
            QCOMPARE(table.rows.at(r),
                     (QStringList{m_report.value(r, QStringLiteral("title")), QStringLiteral("*** GROUP ***")}));
            continue;
        }
        // The title as ReportModel::shownText gives it; the other cells as the model holds them.
        const QStringList expected = {ReportModel::shownText(m_report.value(r, QStringLiteral("title"))),
                                      m_report.value(r, QStringLiteral("value")),
                                      m_report.value(r, QStringLiteral("units")),
                                      m_report.value(r, QStringLiteral("info"))};
        QCOMPARE(table.rows.at(r), expected);
    }
    const QString text = QString::fromUtf8(html);
    QVERIFY(text.contains(QStringLiteral("<title>Parameter Settings (Program)</title>")));
    QVERIFY(text.contains(QStringLiteral("Conveyor line 3")));
    QVERIFY(text.contains(QStringLiteral("KD Series Orvex Software")));
    QVERIFY(!text.contains(QStringLiteral("[Page#]")));
    QVERIFY(!text.contains(QStringLiteral("Compare to:"))); // hidden outside comparisons
}

void TestReportExport::htmlAndRtfEmbedPictures()
{
    const ReportModel form = ReportFixture::formReport();
    const QString html = m_dir.filePath(QStringLiteral("form.html"));
    const QString rtf = m_dir.filePath(QStringLiteral("form.rtf"));
    QVERIFY(ReportExporter(form).exportTo(ReportFormat::Html, html).ok);
    QVERIFY(ReportExporter(form).exportTo(ReportFormat::Rtf, rtf).ok);
    const HtmlTable table = readHtml(readAll(html));
    QVERIFY2(table.error.isEmpty(), qPrintable(table.error));
    QVERIFY(table.hasPicture);
    // This colour comes from setFillColour in the fixture.
    QVERIFY(readAll(html).contains("background:#ff0000"));
    const QByteArray rtfBytes = readAll(rtf);
    const qsizetype pict = rtfBytes.indexOf("{\\pict\\pngblip");
    QVERIFY(pict > 0);
    // The embedded picture is a PNG that decodes to the chart.
    const qsizetype start = rtfBytes.indexOf('\n', pict) + 1;
    const QByteArray png = QByteArray::fromHex(rtfBytes.mid(start, rtfBytes.indexOf('}', start) - start));
    // The decoded size matches chartPicture's 400 × 200.
    QCOMPARE(QImage::fromData(png, "PNG").size(), QSize(400, 200));
    bool balanced = false;
    const QString text = rtfText(rtfBytes, &balanced);
    QVERIFY(balanced);
    QVERIFY(text.contains(QStringLiteral("Output frequency")));
    QVERIFY(text.contains(QStringLiteral("DEMO MODE")));
}

void TestReportExport::imagesOnePerPage_data()
{
    QTest::addColumn<ReportFormat>("format");
    QTest::newRow("jpeg") << ReportFormat::Jpeg;
    QTest::newRow("gif") << ReportFormat::Gif;
    QTest::newRow("bmp") << ReportFormat::Bmp;
    QTest::newRow("tiff") << ReportFormat::Tiff;
}

void TestReportExport::imagesOnePerPage()
{
    QFETCH(ReportFormat, format);
    // For example "Report.gif"; the page files take their names from it.
    const QString path = m_dir.filePath(QStringLiteral("Report.") + reportFormatExtension(format));
    ReportExporter exporter(m_report);
    // 100 dots per inch keeps the page images small: 850 × 1100 pixels for Letter.
    exporter.setImageResolution(100);
    const ReportExportResult result = exporter.exportTo(format, path);
    QVERIFY2(result.ok, qPrintable(result.error));
    const int pages = ReportRenderer(m_report).pageCount();
    QStringList expected;
    for (int p = 1; p <= pages; ++p)
        expected << m_dir.filePath(QStringLiteral("Report_p%1.%2").arg(p).arg(reportFormatExtension(format)));
    QCOMPARE(result.files, expected);
    QVERIFY(!QFile::exists(path));
    for (const QString &file : expected) {
        QImageReader reader(file);
        QVERIFY2(reader.canRead(), qPrintable(file));
        const QImage image = reader.read();
        QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(image.size(), QSize(850, 1100)); // letter at 100 dpi
        // Dark text pixels in the table area: the page is not blank.
        int dark = 0;
        // Every third pixel of the table area is sampled. A pixel with a grey value below 100
        // counts as dark, and more than 500 dark pixels are required.
        for (int y = 200; y < 1000; y += 3) {
            for (int x = 60; x < 790; x += 3)
                dark += qGray(image.pixel(x, y)) < 100;
        }
        QVERIFY2(dark > 500, qPrintable(QString::number(dark)));
    }
}

void TestReportExport::onePageImageKeepsTheChosenName()
{
    const ReportModel form = ReportFixture::formReport();
    const QString path = m_dir.filePath(QStringLiteral("KD PROJECT Monitor.jpg"));
    const ReportExportResult result = ReportExporter(form).exportTo(ReportFormat::Jpeg, path);
    QVERIFY2(result.ok, qPrintable(result.error));
    // A single page keeps the chosen name, without a _p suffix.
    QCOMPARE(result.files, QStringList{path});
    QCOMPARE(QImageReader(path).size(), QSize(1275, 1650)); // letter at 150 dpi
    // The suffix is added to the whole name; a dot in a folder name is not taken for an extension.
    QCOMPARE(ReportImageWriter::pageFileNames(QStringLiteral("/x/a.b/name"), 2),
             (QStringList{QStringLiteral("/x/a.b/name_p1"), QStringLiteral("/x/a.b/name_p2")}));
}

// The writers' libraries are loaded when first used: one that is not there, or
// lacks a function, is named in the message and nothing is resolved.
void TestReportExport::writerLibraryMissing()
{
    void (*function)() = nullptr;
    QString error;
    // On failure the message starts with the library name, and the function pointer is left null.
    QVERIFY(!loadLibraryFunctions(QStringLiteral("libkd-no-such-writer.so.1"), {{"workbook_new", &function}}, &error));
    QVERIFY2(error.startsWith(QStringLiteral("libkd-no-such-writer.so.1 could not be loaded: ")), qPrintable(error));
    QVERIFY(!function);
#ifdef Q_OS_LINUX
    void (*present)() = nullptr;
    // libc loads and malloc is found and stored, but the missing function makes the call return
    // false, and the message names that function.
    QVERIFY(!loadLibraryFunctions(QStringLiteral("libc.so.6"),
                                  {{"malloc", &present}, {"kd_no_such_function", &function}}, &error));
    QCOMPARE(error, QStringLiteral("libc.so.6 has no function kd_no_such_function."));
    QVERIFY(present);
    QVERIFY(!function);
#endif
}

void TestReportExport::gifKeepsTheGroupShade()
{
    // One group of three rows; row 0 is the group header.
    const ReportModel form = ReportFixture::parameterReport(1, 3);
    const QString path = m_dir.filePath(QStringLiteral("shade.gif"));
    ReportExporter exporter(form);
    exporter.setImageResolution(100);
    QVERIFY(exporter.exportTo(ReportFormat::Gif, path).ok);
    const QByteArray head = readAll(path).left(6);
    // The GIF signature, in either version.
    QVERIFY(head == "GIF87a" || head == "GIF89a");
    const QImage image(path, "GIF");
    QVERIFY(!image.isNull());
    const QRectF group = ReportRenderer(form).rowRectMm(0);
    // Millimetres become pixels at 100 dpi as mm / 25.4 × 100, e.g. 50.8 mm gives 200. The probe
    // sits 2 mm inside the header's right edge, halfway down.
    const QPoint probe(qRound((group.right() - 2) / 25.4 * 100), qRound(group.center().y() / 25.4 * 100));
    const QColor shade(image.pixel(probe));
    // The palette keeps the light blue-grey of group headers within a step or two, and white paper white.
    QVERIFY2(qAbs(shade.red() - 0xdc) <= 2 && qAbs(shade.green() - 0xe4) <= 2 && qAbs(shade.blue() - 0xee) <= 2,
             qPrintable(shade.name()));
    // The corner pixel at (5, 5) stands for the paper.
    QCOMPARE(QColor(image.pixel(5, 5)), QColor(Qt::white));
}

void TestReportExport::exportErrorsAreReported_data()
{
    QTest::addColumn<ReportFormat>("format");
    // One row per format, named by its caption.
    for (ReportFormat f : allReportFormats())
        QTest::newRow(qPrintable(reportFormatCaption(f))) << f;
}

void TestReportExport::exportErrorsAreReported()
{
    QFETCH(ReportFormat, format);
    // The folders do not exist, so creating the file fails in every format.
    const QString path = m_dir.filePath(QStringLiteral("no/such/folder/report.") + reportFormatExtension(format));
    const ReportExportResult result = ReportExporter(ReportFixture::formReport()).exportTo(format, path);
    QVERIFY(!result.ok);
    QVERIFY(!result.error.isEmpty());
    QVERIFY(result.files.isEmpty());
    // A failed export leaves no file behind.
    QVERIFY(!QFile::exists(path));
}

// Unlike the protocol test, an application object is created before the tests run.
QTEST_MAIN(TestReportExport)
#include "tst_reportexport.moc"
