// The report model's filling by name, the parameter report's kinds, and the
// pagination of the renderer.

#include "reportfixture.h"

#include "report/parameterreportlayout.h"
#include "report/reportmodel.h"
#include "report/reportrenderer.h"

#include <QImage>
#include <QtTest>

// Qt Test runs each private slot as one test case. A slot ending in _data fills a table, and each
// of its rows is run through the slot of the same name without the suffix, which reads the row
// back with QFETCH.
class TestReportModel : public QObject {
    Q_OBJECT

private slots:
    void fillsObjectsByName();
    void refusesUnknownAndDuplicateNames();
    void rowsCarryValuesByFieldName();
    void hidingAFieldObjectHidesItsColumn();
    void kindSetsTitleAndSecondDriveObjects_data();
    void kindSetsTitleAndSecondDriveObjects();
    void groupHeaderRowTexts();
    void resolvesPageTokens_data();
    void resolvesPageTokens();
    void pagesHoldEveryRowOnceAndWhole_data();
    void pagesHoldEveryRowOnceAndWhole();
    void groupHeaderIsRepeatedOnAPageThatGoesOnWithIt();
    void paperFollowsTheLocale_data();
    void paperFollowsTheLocale();
    void printDateOnEveryPage();
    void groupHeaderNeverEndsAPage();
    void captionsArePaintedOnEveryPage();
    void longTextsWrapIntoTallerRows();
    void growingMemoPushesLaterObjectsDown();
    void formReportIsOnePage();
};

void TestReportModel::fillsObjectsByName()
{
    ReportModel r = ReportFixture::formReport();
    // Each setter looks the object up by name and returns whether it found one it could fill. The
    // matching getter then shows the stored value, so a true return alone is not taken as proof.
    QVERIFY(r.setText(QStringLiteral("ProjectName"), QStringLiteral("Line 4")));
    QCOMPARE(r.text(QStringLiteral("ProjectName")), QStringLiteral("Line 4"));
    QVERIFY(r.setFillColour(QStringLiteral("SIG1COLOR"), QColor(0, 128, 0)));
    QCOMPARE(r.object(QStringLiteral("SIG1COLOR"))->fill, QColor(0, 128, 0));
    // The 10 by 20 size is odd enough that comparing sizes after setPicture shows the given image
    // was stored rather than some default picture.
    QImage picture(10, 20, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QVERIFY(r.setPicture(QStringLiteral("CHART01"), picture));
    QCOMPARE(r.object(QStringLiteral("CHART01"))->picture.size(), QSize(10, 20));
    // A picture only goes into a picture object.
    QVERIFY(!r.setPicture(QStringLiteral("ProjectName"), picture));
    // Visibility is kept per named object and read back through isVisible; here a picture object
    // is hidden.
    QVERIFY(r.setVisible(QStringLiteral("CHART01"), false));
    QVERIFY(!r.isVisible(QStringLiteral("CHART01")));
}

void TestReportModel::refusesUnknownAndDuplicateNames()
{
    ReportModel r = ReportFixture::formReport();
    // An unknown name makes every setter return false and object() return nullptr, rather than
    // creating an object.
    QVERIFY(!r.setText(QStringLiteral("NoSuchObject"), QStringLiteral("x")));
    QVERIFY(!r.setVisible(QStringLiteral("NoSuchObject"), false));
    QVERIFY(!r.setFillColour(QStringLiteral("NoSuchObject"), Qt::red));
    QVERIFY(r.object(QStringLiteral("NoSuchObject")) == nullptr);
    // The band's object count is taken first so that the refused addObject can be shown to leave
    // the band unchanged.
    const int before = int(r.objects(ReportBandKind::PageHeader).size());
    // ProjectName already names an object of the form report, so adding a second object under that
    // name must fail.
    QVERIFY(!r.addObject(ReportBandKind::PageHeader, ReportObject::makeText(QStringLiteral("ProjectName"),
                                                                            QRectF(0, 0, 10, 5), QStringLiteral("x"))));
    QCOMPARE(r.objects(ReportBandKind::PageHeader).size(), before);
    // A column's field object shares its namespace with band objects. VAL1 is already taken by
    // one, so the column is refused.
    ReportColumn c;
    c.field = QStringLiteral("a");
    c.fieldObject = QStringLiteral("VAL1"); // taken by a band object
    QVERIFY(!r.addColumn(c));
}

void TestReportModel::rowsCarryValuesByFieldName()
{
    ReportModel r = ParameterReportLayout::create();
    // The pairs map field name to value. "nofield" matches no column and is dropped, so it reads
    // back empty, like "value", which is never given.
    r.addRow(ReportRowKind::Data, {{QStringLiteral("title"), QStringLiteral("ACC Acceleration   ")},
                                   {QStringLiteral("units"), QStringLiteral("s")},
                                   {QStringLiteral("nofield"), QStringLiteral("ignored")}});
    QCOMPARE(r.rowCount(), 1);
    QCOMPARE(r.value(0, QStringLiteral("title")), QStringLiteral("ACC Acceleration   "));
    // value returns the text as stored, trailing spaces included, while cellText trims them: "ACC
    // Acceleration   " is shown as "ACC Acceleration".
    QCOMPARE(r.cellText(0, r.columnOfField(QStringLiteral("title"))), QStringLiteral("ACC Acceleration"));
    QCOMPARE(r.value(0, QStringLiteral("units")), QStringLiteral("s"));
    QCOMPARE(r.value(0, QStringLiteral("value")), QString());
    QCOMPARE(r.value(0, QStringLiteral("nofield")), QString());
    QCOMPARE(r.rowKind(0), ReportRowKind::Data);
}

void TestReportModel::hidingAFieldObjectHidesItsColumn()
{
    ReportModel r = ParameterReportLayout::create();
    // The Differences kind shows six columns, so hiding one field object must leave exactly five.
    ParameterReportLayout::applyKind(r, ParameterReportKind::Differences);
    QCOMPARE(r.visibleColumns().size(), 6);
    QVERIFY(r.setVisible(QStringLiteral("Info2Field"), false));
    const QList<int> shown = r.visibleColumns();
    QCOMPARE(shown.size(), 5);
    // Hiding Info2Field removes the column whose field is info2, found through columnOfField.
    QVERIFY(!shown.contains(r.columnOfField(QStringLiteral("info2"))));
    // A caption object only blanks the caption.
    QVERIFY(r.setVisible(QStringLiteral("Value2Label"), false));
    QCOMPARE(r.visibleColumns().size(), 5);
    QVERIFY(!r.isVisible(QStringLiteral("Value2Label")));
}

void TestReportModel::kindSetsTitleAndSecondDriveObjects_data()
{
    QTest::addColumn<ParameterReportKind>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("secondDrive");
    // Program and Search share one title; only Differences shows the second-drive objects.
    QTest::newRow("program") << ParameterReportKind::Program << "Parameter Settings (Program)" << false;
    QTest::newRow("search") << ParameterReportKind::Search << "Parameter Settings (Program)" << false;
    QTest::newRow("differences") << ParameterReportKind::Differences << "Parameters Comparison" << true;
    QTest::newRow("modified") << ParameterReportKind::Modified << "Modified Parameters" << false;
}

void TestReportModel::kindSetsTitleAndSecondDriveObjects()
{
    QFETCH(ParameterReportKind, kind);
    QFETCH(QString, title);
    QFETCH(bool, secondDrive);
    ReportModel r = ParameterReportLayout::create();
    // Start from the other state so that the kind has to change it.
    for (const QString &name : ParameterReportLayout::secondDriveObjects())
        r.setVisible(name, !secondDrive);
    // applyKind must set the title and the visibility of each second-drive object itself, whatever
    // state the layout was left in.
    ParameterReportLayout::applyKind(r, kind);
    QCOMPARE(r.text(QStringLiteral("ReportTitle")), title);
    // These names are checked one by one against the expected state, with the name as the failure
    // message.
    const QStringList names = {"DRIVECOMPARELABEL", "ModelNumber2Label", "SoftwareVersion2Label",
                               "ModelNumber2",      "SoftwareVersion2",  "Value2Field",
                               "Value2Label",       "Info2Field",        "Info2Label"};
    for (const QString &name : names) {
        QVERIFY2(r.hasObject(name), qPrintable(name));
        QCOMPARE(r.isVisible(name), secondDrive);
    }
    // Without the second drive two columns disappear: six stay visible for Differences, four for
    // the other kinds.
    QCOMPARE(r.visibleColumns().size(), secondDrive ? 6 : 4);
    // These objects stay visible for every kind.
    for (const char *name : {"ModelNumber", "SoftwareVersion", "ProjectName", "UserName", "UserInfo", "PrintFooter"})
        QVERIFY2(r.isVisible(QLatin1String(name)), name);
}

void TestReportModel::groupHeaderRowTexts()
{
    ReportModel r = ParameterReportLayout::create();
    // addGroupHeader appends one row of kind GroupHeader. It puts the name wrapped as "[ NAME ]"
    // in title and a fixed mark in value, and leaves the other fields empty.
    ParameterReportLayout::addGroupHeader(r, QStringLiteral("SIMPLY START"));
    QCOMPARE(r.rowKind(0), ReportRowKind::GroupHeader);
    QCOMPARE(r.value(0, QStringLiteral("title")), QStringLiteral("[ SIMPLY START ]"));
    QCOMPARE(r.value(0, QStringLiteral("value")), QStringLiteral("*** GROUP ***"));
    for (const char *field : {"value2", "units", "info", "info2"})
        QCOMPARE(r.value(0, QLatin1String(field)), QString());
}

void TestReportModel::resolvesPageTokens_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("expected");
    // The page is counted from zero and printed from one: page 0 of 3 becomes "1/3", and page 11
    // of 12 becomes "12/12".
    QTest::newRow("footer") << "[Page#]/[TotalPages#]" << 0 << 3 << "1/3";
    QTest::newRow("last") << "[Page#]/[TotalPages#]" << 11 << 12 << "12/12";
    QTest::newRow("words") << "Page [Page#] of [TotalPages#]" << 1 << 2 << "Page 2 of 2";
    // Bracketed text that is not a page token passes through unchanged.
    QTest::newRow("plain") << "[title]" << 0 << 1 << "[title]";
}

void TestReportModel::resolvesPageTokens()
{
    QFETCH(QString, text);
    QFETCH(int, page);
    QFETCH(int, count);
    QFETCH(QString, expected);
    QCOMPARE(ReportRenderer::resolvePageTokens(text, page, count), expected);
}

void TestReportModel::pagesHoldEveryRowOnceAndWhole_data()
{
    QTest::addColumn<int>("groups");
    QTest::addColumn<int>("perGroup");
    QTest::addColumn<ParameterReportKind>("kind");
    // Up to 100 rows must fit one page and larger counts must not, as checked at the end. The last
    // row puts 200 rows in a single group, so a page break falls inside it.
    QTest::newRow("one page") << 1 << 10 << ParameterReportKind::Program;
    QTest::newRow("several pages") << 12 << 24 << ParameterReportKind::Program;
    QTest::newRow("comparison, narrow columns") << 12 << 24 << ParameterReportKind::Differences;
    QTest::newRow("one long group") << 1 << 200 << ParameterReportKind::Modified;
}

void TestReportModel::pagesHoldEveryRowOnceAndWhole()
{
    QFETCH(int, groups);
    QFETCH(int, perGroup);
    QFETCH(ParameterReportKind, kind);
    const ReportModel r = ReportFixture::parameterReport(groups, perGroup, kind);
    const ReportRenderer renderer(r);
    // footerTop is the height in millimetres at which the page footer band begins: page height
    // less the bottom margin less the footer band's height. No row may end below it.
    const qreal footerTop = r.pageSizeMm().height() - r.margins().bottom() - r.bandHeight(ReportBandKind::PageFooter);
    // Each page must begin where the previous one ended, so no row is skipped or repeated across
    // pages.
    int expectedFirst = 0;
    for (int page = 0; page < renderer.pageCount(); ++page) {
        QCOMPARE(renderer.firstRow(page), expectedFirst);
        // Every page holds at least one row.
        QVERIFY(renderer.endRow(page) > renderer.firstRow(page));
        const QRectF caption = renderer.captionRectMm(page);
        QVERIFY(caption.isValid());
        qreal previousBottom = caption.bottom();
        for (int row = renderer.firstRow(page); row < renderer.endRow(page); ++row) {
            const QRectF rect = renderer.rowRectMm(row);
            // Rows stack downward from the caption band without overlapping; the 1e-6 mm allows
            // for floating-point rounding.
            QVERIFY(rect.top() >= previousBottom - 1e-6);
            QVERIFY2(rect.bottom() <= footerTop + 1e-6,
                     qPrintable(QStringLiteral("row %1 runs into the footer").arg(row)));
            // pageOfRow must agree with the page's row range.
            QCOMPARE(renderer.pageOfRow(row), page);
            previousBottom = rect.bottom();
        }
        expectedFirst = renderer.endRow(page);
    }
    // After the last page, every row has been placed.
    QCOMPARE(expectedFirst, r.rowCount());
    if (groups * perGroup > 100)
        QVERIFY(renderer.pageCount() > 1);
    else
        QCOMPARE(renderer.pageCount(), 1);
}

// A page that goes on with a group starts with the group's header again,
// marked "(continued)", above the page's first row.
void TestReportModel::groupHeaderIsRepeatedOnAPageThatGoesOnWithIt()
{
    // Three groups of 70 rows give at least three pages, so some pages start in the middle of a
    // group.
    const ReportModel r = ReportFixture::parameterReport(3, 70);
    const ReportRenderer renderer(r);
    QVERIFY(renderer.pageCount() >= 3);
    // The first page never repeats a header; -1 means none.
    QCOMPARE(renderer.repeatedHeader(0), -1);
    int repeated = 0;
    for (int page = 1; page < renderer.pageCount(); ++page) {
        const int first = renderer.firstRow(page);
        // Walks back from the page's first row to the nearest group header before it, which heads
        // the group the page continues.
        int header = first - 1;
        while (header >= 0 && r.rowKind(header) != ReportRowKind::GroupHeader)
            --header;
        // A page that itself starts with a group header needs no repeated one.
        const int expected = r.rowKind(first) == ReportRowKind::GroupHeader ? -1 : header;
        QCOMPARE(renderer.repeatedHeader(page), expected);
        if (expected < 0)
            continue;
        ++repeated;
        // It stands between the captions and the first row.
        const QRectF caption = renderer.captionRectMm(page);
        const QRectF row = renderer.rowRectMm(first);
        // The gap of more than 3 mm between the captions and the first row is the room taken by
        // the repeated header.
        QVERIFY(row.top() - caption.bottom() > 3.0);
        // Painted with its title and the mark, in the group's shade.
        const int dpi = 96;
        const QImage image = renderer.renderPage(page, dpi);
        // Millimetres become pixels as mm / 25.4 × dpi, so at 96 dpi 1 mm is about 3.8 px. The
        // probe lies 3 mm left of the caption's right edge and 1 mm below it, inside the repeated
        // header.
        const QPoint probe(qRound((caption.right() - 3) / 25.4 * dpi), qRound((caption.bottom() + 1.0) / 25.4 * dpi));
        QCOMPARE(QColor(image.pixel(probe)), QColor(0xdc, 0xe4, 0xee));
    }
    // With three groups, at least two later pages continue a group.
    QVERIFY(repeated >= 2);
    QCOMPARE(ReportRenderer::ContinuedSuffix, QStringLiteral(" (continued)"));
}

void TestReportModel::paperFollowsTheLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<int>("paper");
    // Only these three countries expect Letter; the other three expect A4.
    QTest::newRow("United States") << QLocale(QLocale::English, QLocale::UnitedStates) << int(QPageSize::Letter);
    QTest::newRow("Canada") << QLocale(QLocale::French, QLocale::Canada) << int(QPageSize::Letter);
    QTest::newRow("Mexico") << QLocale(QLocale::Spanish, QLocale::Mexico) << int(QPageSize::Letter);
    QTest::newRow("United Kingdom") << QLocale(QLocale::English, QLocale::UnitedKingdom) << int(QPageSize::A4);
    QTest::newRow("Germany") << QLocale(QLocale::German, QLocale::Germany) << int(QPageSize::A4);
    QTest::newRow("Japan") << QLocale(QLocale::Japanese, QLocale::Japan) << int(QPageSize::A4);
}

void TestReportModel::paperFollowsTheLocale()
{
    QFETCH(QLocale, locale);
    QFETCH(int, paper);
    QCOMPARE(int(ReportModel::localePageSize(locale).id()), paper);
    // A new report takes the paper of the program's locale.
    const QLocale before;
    // QLocale::setDefault changes what a default-constructed QLocale is, which create() is
    // expected to follow. The saved default is restored straight after, so later tests are not
    // affected.
    QLocale::setDefault(locale);
    const ReportModel r = ParameterReportLayout::create();
    QLocale::setDefault(before);
    QCOMPARE(int(r.pageSize().id()), paper);
    // The content width is the paper width less 20 mm of margins: 190 mm on A4's 210 mm.
    QVERIFY(qAbs(r.contentWidthMm() - (r.pageSizeMm().width() - 20.0)) < 1e-6);
}

// Every page's footer says when the report was put out, in one format.
void TestReportModel::printDateOnEveryPage()
{
    // The default locale is saved and set back afterwards, since dateTimeText follows it.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QDateTime at(QDate(2026, 3, 9), QTime(14, 5, 30));
    // The German form writes day, month and a two-digit year with dots, then hours and minutes;
    // the seconds are dropped.
    QCOMPARE(ReportModel::dateTimeText(at), QStringLiteral("09.03.26 14:05"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString us = ReportModel::dateTimeText(at);
    QLocale::setDefault(before);
    // Only the start of the US text is compared, so whatever follows the minutes may vary.
    QVERIFY2(us.startsWith(QStringLiteral("3/9/26 2:05")), qPrintable(us));

    const ReportModel r = ReportFixture::parameterReport(4, 40);
    QCOMPARE(r.text(QStringLiteral("PrintDate")), QStringLiteral("Printed [PrintDate#]"));
    // stamped returns a copy in which the [PrintDate#] token is replaced by the formatted time.
    const ReportModel stamped = r.stamped(at);
    QCOMPARE(stamped.text(QStringLiteral("PrintDate")), QStringLiteral("Printed ") + ReportModel::dateTimeText(at));
    QCOMPARE(r.text(QStringLiteral("PrintDate")), QStringLiteral("Printed [PrintDate#]")); // the original stays
    // The copy keeps all rows of the original.
    QCOMPARE(stamped.rowCount(), r.rowCount());
}

void TestReportModel::groupHeaderNeverEndsAPage()
{
    // Group sizes chosen so that many group headers fall near page ends.
    for (int perGroup = 3; perGroup <= 9; ++perGroup) {
        // Forty groups of 3 to 9 rows each shift where the group headers land relative to page
        // ends.
        const ReportModel r = ReportFixture::parameterReport(40, perGroup);
        const ReportRenderer renderer(r);
        // The last page is skipped, since its final row ends the report rather than a page.
        for (int page = 0; page + 1 < renderer.pageCount(); ++page) {
            // A header as the last row of a page would stand apart from every row of its group.
            const int last = renderer.endRow(page) - 1;
            QVERIFY2(
                r.rowKind(last) != ReportRowKind::GroupHeader,
                qPrintable(
                    QStringLiteral("page %1 ends with a group header (%2 per group)").arg(page + 1).arg(perGroup)));
        }
    }
}

void TestReportModel::captionsArePaintedOnEveryPage()
{
    // Twelve groups of 24 rows give at least three pages.
    const ReportModel r = ReportFixture::parameterReport(12, 24);
    const ReportRenderer renderer(r);
    QVERIFY(renderer.pageCount() >= 3);
    const int dpi = 72;
    for (int page = 0; page < renderer.pageCount(); ++page) {
        const QImage image = renderer.renderPage(page, dpi);
        // The image is the paper size at 72 dpi: 210 mm gives 210 / 25.4 × 72 ≈ 595.3, rounded to
        // 595 px.
        QCOMPARE(image.size(), (r.pageSizeMm() / 25.4 * dpi).toSize()); // the paper at 72 dpi
        const QRectF caption = renderer.captionRectMm(page);
        // The caption band is shaded; sample its right end, where no caption text is.
        const QPoint probe(qRound((caption.right() - 3) / 25.4 * dpi), qRound((caption.top() + 1.5) / 25.4 * dpi));
        // The grey expected here is the caption band's shade.
        QCOMPARE(QColor(image.pixel(probe)), QColor(0xee, 0xee, 0xee));
        // From the second page on there is no title band, so the captions sit at the top margin;
        // the 1 mm allows for rounding.
        if (page > 0)
            QVERIFY(caption.top() < r.margins().top() + 1.0); // right at the top on later pages
    }
}

void TestReportModel::longTextsWrapIntoTallerRows()
{
    ReportModel r = ParameterReportLayout::create();
    r.addRow(ReportRowKind::Data, {{QStringLiteral("title"), QStringLiteral("ACC Acceleration")}});
    // The second row's info is "very long option text " repeated 12 times, 264 characters, which
    // must wrap over several lines.
    r.addRow(ReportRowKind::Data,
             {{QStringLiteral("title"), QStringLiteral("ACC Acceleration")},
              {QStringLiteral("info"), QString(QStringLiteral("very long option text ")).repeated(12)}});
    const ReportRenderer renderer(r);
    const qreal single = renderer.rowRectMm(0).height();
    // A one-line row is between 3 and 6 mm high, and the wrapped row must be more than three times
    // that.
    QVERIFY(single > 3.0 && single < 6.0);
    QVERIFY(renderer.rowRectMm(1).height() > 3 * single);
}

void TestReportModel::growingMemoPushesLaterObjectsDown()
{
    // The two reports differ only in the UserInfo memo: one line against twenty lines joined with
    // newlines.
    ReportModel shortMemo = ParameterReportLayout::create();
    shortMemo.setText(QStringLiteral("UserInfo"), QStringLiteral("one line"));
    ReportModel longMemo = ParameterReportLayout::create();
    QStringList lines;
    for (int i = 1; i <= 20; ++i)
        lines << QStringLiteral("Information line %1").arg(i);
    longMemo.setText(QStringLiteral("UserInfo"), lines.join(QLatin1Char('\n')));
    const qreal a = ReportRenderer(shortMemo).titleBandHeightMm();
    const qreal b = ReportRenderer(longMemo).titleBandHeightMm();
    // A one-line memo leaves the title band at the height the layout gives it; only extra lines
    // make it grow.
    QCOMPARE(a, shortMemo.bandHeight(ReportBandKind::Title));
    // Nineteen more lines of 9 pt text need well over 50 mm more.
    QVERIFY2(b - a > 55.0, qPrintable(QString::number(b - a)));
    // The captions below the title band move down by that growth too.
    QVERIFY(ReportRenderer(longMemo).captionRectMm(0).top() > ReportRenderer(shortMemo).captionRectMm(0).top() + 55.0);
}

void TestReportModel::formReportIsOnePage()
{
    const ReportModel r = ReportFixture::formReport();
    const ReportRenderer renderer(r);
    // The form report has no data rows, so it fits one page and has no caption band, and
    // captionRectMm then gives an invalid rectangle.
    QCOMPARE(renderer.pageCount(), 1);
    QVERIFY(!renderer.captionRectMm(0).isValid());
    // The colour box is painted with the colour it was given by name.
    const QImage image = renderer.renderPage(0, 100);
    // Object rectangles are relative to the top-left margin, so the margins are added to get a
    // position on the paper.
    const QRectF box = r.object(QStringLiteral("SIG1COLOR"))->rect.translated(r.margins().left(), r.margins().top());
    // At 100 dpi a point x mm in lies at x × 100 / 25.4 px, so a centre 50 mm in becomes pixel
    // 197.
    const QPoint centre(qRound(box.center().x() / 25.4 * 100), qRound(box.center().y() / 25.4 * 100));
    QCOMPARE(QColor(image.pixel(centre)), QColor(0xff, 0x00, 0x00));
}

// QTEST_MAIN supplies main() and the application object that text layout and painting into images
// rely on. The class with Q_OBJECT is declared in this .cpp, so its moc output is included below.
QTEST_MAIN(TestReportModel)
#include "tst_reportmodel.moc"
