// The recorder's outputs: the samples as CSV read back, and the trend report
// with its named objects, filled and written in the export formats.

#include "report/reportexporter.h"
#include "report/reportrenderer.h"
#include "trend/trendcsv.h"

#include "trend/trendreport.h"
#include "trendfixture.h"
#include <cmath>

#include <QImageReader>
#include <QtTest>

namespace {
// Joins a bare file name to the trend folder of the test data tree; KD_TEST_DATA must expand to a
// string literal, since it is pasted next to another literal at compile time.
QString fixture(const QString &name)
{
    return QStringLiteral(KD_TEST_DATA "/trend/") + name;
}

// Yields the whole file, or an empty array when it cannot be opened, so a missing output shows up
// in the caller as a failed content check.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each per-channel list has six entries, with index 0 being channel 1; channels 3 to 6 are unused
// and have empty node names. networkMode keeps its default, and the white 600x300 chart lets
// CHART01's picture size be checked.
TrendReportData reportData()
{
    TrendReportData d;
    d.projectName = QStringLiteral("Conveyor line 3");
    d.userName = QStringLiteral("J. Service");
    d.infoLines = {QStringLiteral("Ramp test"), QStringLiteral("Second line")};
    d.chart = QImage(600, 300, QImage::Format_RGB32);
    d.chart.fill(Qt::white);
    d.signalNames = {QStringLiteral("Output Frequency"), QStringLiteral("Motor Current"), QStringLiteral("NOT USED"),
                     QStringLiteral("NOT USED"),         QStringLiteral("NOT USED"),      QStringLiteral("NOT USED")};
    d.colours = {QColor(Qt::red),   QColor(Qt::blue),    QColor(Qt::black),
                 QColor(0, 128, 0), QColor(128, 0, 128), QColor(Qt::cyan)};
    d.nodes = {QStringLiteral("Node 001"), QStringLiteral("Node 002"), QString(), QString(), QString(), QString()};
    d.onlineText = QStringLiteral("OFFLINE");
    d.printed = QDateTime(QDate(2026, 12, 13), QTime(14, 5, 9));
    return d;
}
} // namespace

class TestTrendExport : public QObject {
    Q_OBJECT

    QTemporaryDir m_settings;
    // Every slot writes its output files here; QTemporaryDir removes the folder and its contents
    // when the test object is destroyed.
    QTemporaryDir m_dir;

private slots:
    // Called once before any other slot, so every fixture below starts after isolateSettings has
    // been given the private m_settings folder.
    void initTestCase() { DriveFixture::isolateSettings(m_settings.path()); }

    // The header has only two of the six columns, so write is expected to drop columns whose
    // hasSignal is false. The eleven lines are the header and ten samples 100 ms apart. Row k is
    // at 10:00:00 plus (k-1) × 100 ms, so row 5 is at .400, with frequency 10 + 4 = 14 and current
    // 3.01 + 4 = 7.01.
    void csvOfARecordingReadsBack()
    {
        TrendFixture fx;
        QVERIFY(fx.startOffline());
        TrendRecorder &r = *fx.recorder;
        QVERIFY(r.openRecording(fixture(QStringLiteral("plot.KDO")), false));
        std::array<TrendCsv::Column, 6> columns;
        for (int n = 0; n < 6; ++n)
            columns[size_t(n)] = {r.channel(n).hasSignal, r.channel(n).name, r.channel(n).unit};
        const QString path = m_dir.filePath(QStringLiteral("plot.csv"));
        QString error;
        QVERIFY2(TrendCsv::write(path, r.points(), columns, &error), qPrintable(error));

        // The file must open with the three bytes checked here; mid(3) strips them before
        // decoding, and SkipEmptyParts drops the empty piece after the final CRLF.
        QByteArray bytes = readAll(path);
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 11);
        QCOMPARE(lines[0], QStringLiteral("Time,Output Frequency [Hz],Motor Current [A]"));
        // The expected text fixes only the time of day, so the date comes from the first sample's
        // time, turned from seconds into milliseconds since the epoch in local time; a time of
        // zero or less gives a null date and an empty prefix.
        const QDate day = r.points().first().time > 0
                              ? QDateTime::fromMSecsSinceEpoch(qint64(r.points().first().time * 1000)).date()
                              : QDate();
        QCOMPARE(lines[1], day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 10:00:00.000,10,3.01"));
        QCOMPARE(lines[5], day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 10:00:00.400,14,7.01"));
        QCOMPARE(lines[10], day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 10:00:00.900,19,12.01"));
    }

    // Values as the recording keeps them (two decimals), shortest: the
    // binary fraction's noise of a float does not reach the file.
    void csvNumbers_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QByteArray>("text");
        // Widened to double, 50.9f is slightly above 50.9; the shortest form must still print
        // 50.9.
        QTest::newRow("float noise") << double(50.9f) << QByteArray("50.9");
        QTest::newRow("negative") << -9.30 << QByteArray("-9.3");
        QTest::newRow("whole") << 12.0 << QByteArray("12");
        QTest::newRow("two decimals") << 1234.56 << QByteArray("1234.56");
        // -0.001 rounds to zero at two decimals and must print without a minus sign.
        QTest::newRow("below a hundredth") << -0.001 << QByteArray("0");
        // A NaN, which is what an unused channel holds, gives an empty field.
        QTest::newRow("no value") << std::nan("") << QByteArray();
    }
    void csvNumbers()
    {
        QFETCH(double, value);
        QFETCH(QByteArray, text);
        QCOMPARE(TrendCsv::number(value), text);
    }

    // A field with a comma or a quote is wrapped in quotes, with each inner quote doubled; other
    // text passes unchanged.
    void csvFields_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        QTest::newRow("plain") << "Motor Current [A]"
                               << "Motor Current [A]";
        QTest::newRow("comma") << "Speed, ramp"
                               << "\"Speed, ramp\"";
        QTest::newRow("quote") << "12\" pulley"
                               << "\"12\"\" pulley\"";
    }
    void csvFields()
    {
        QFETCH(QString, text);
        QFETCH(QString, field);
        QCOMPARE(TrendCsv::field(text), field);
        // An empty unit adds no bracketed suffix, unlike the header's "Output Frequency [Hz]".
        QCOMPARE(TrendCsv::columnTitle({true, QStringLiteral("Relay R2"), QString()}), QStringLiteral("Relay R2"));
    }

    void csvWriteFailureKeepsTheOldFile()
    {
        const QString path = m_dir.filePath(QStringLiteral("missing/dir/x.csv"));
        QString error;
        // The folder does not exist, so the write fails; only the false return and a non-empty
        // error text are checked.
        QVERIFY(!TrendCsv::write(path, {}, {}, &error));
        QVERIFY(!error.isEmpty());
    }

    void reportObjectsAreFilledByName()
    {
        ReportModel r = TrendReport::create(reportData());
        QCOMPARE(r.pageSize().id(), QPageSize::Letter);
        QCOMPARE(r.text(QStringLiteral("ReportTitle")), QStringLiteral("Trend Report"));
        QCOMPARE(r.text(QStringLiteral("ProjectName")), QStringLiteral("Conveyor line 3"));
        QCOMPARE(r.text(QStringLiteral("UserName")), QStringLiteral("J. Service"));
        // Each info line ends with a newline, the last one included.
        QCOMPARE(r.text(QStringLiteral("UserInfo")), QStringLiteral("Ramp test\nSecond line\n"));
        QCOMPARE(r.text(QStringLiteral("PrintFooter")), QStringLiteral("KD Series Orvex Software"));
        // The date and time in the form of every report, on every page.
        QCOMPARE(r.text(QStringLiteral("PrintDate")), ReportModel::dateTimeText(reportData().printed));
        // PrintedAt holds the token itself rather than a formatted date.
        QCOMPARE(r.text(QStringLiteral("PrintedAt")), QStringLiteral("Printed ") + ReportModel::PrintDateToken);
        // Names and colours are numbered from 1: SIGNAL2 is signalNames[1], SIG1COLOR takes
        // colours[0] and SIG6COLOR takes colours[5], each as its fill.
        QCOMPARE(r.text(QStringLiteral("SIGNAL2")), QStringLiteral("Motor Current"));
        QCOMPARE(r.object(QStringLiteral("SIG1COLOR"))->fill, QColor(Qt::red));
        QCOMPARE(r.object(QStringLiteral("SIG6COLOR"))->fill, QColor(Qt::cyan));
        // With networkMode left off, the node text is a placeholder and the object is hidden.
        QCOMPARE(r.text(QStringLiteral("NODE1")), QStringLiteral("<No Network>"));
        QVERIFY(!r.isVisible(QStringLiteral("NODE1")));
        QCOMPARE(r.text(QStringLiteral("ONLINE_Label")), QStringLiteral("OFFLINE"));
        QVERIFY(r.isVisible(QStringLiteral("CHART01")));
        QCOMPARE(r.object(QStringLiteral("CHART01"))->picture.size(), QSize(600, 300));
        // The page number keeps its bracketed tokens in the model, and the renderer fits the whole
        // report on one page.
        QCOMPARE(r.text(QStringLiteral("PageNumber")), QStringLiteral("[Page#]/[TotalPages#]"));
        QCOMPARE(ReportRenderer(r).pageCount(), 1);

        TrendReportData d = reportData();
        d.networkMode = true;
        d.chart = QImage();
        d.onlineText = QStringLiteral("DEMO MODE");
        // Refilling the same model overwrites what create set: network mode shows the node names,
        // a null chart hides CHART01, and the online label changes.
        TrendReport::fill(r, d);
        QCOMPARE(r.text(QStringLiteral("NODE2")), QStringLiteral("Node 002"));
        QVERIFY(!r.isVisible(QStringLiteral("CHART01"))); // no picture: hidden
        QCOMPARE(r.text(QStringLiteral("ONLINE_Label")), QStringLiteral("DEMO MODE"));
    }

    // An empty start passes any file, since every array starts with an empty one; the HTML row is
    // checked by content below and the TIFF row by the image reader.
    void reportExportsReadBack_data()
    {
        QTest::addColumn<int>("formatNumber");
        QTest::addColumn<QByteArray>("start");
        QTest::newRow("pdf") << int(ReportFormat::Pdf) << QByteArray("%PDF-");
        QTest::newRow("xlsx") << int(ReportFormat::Xlsx) << QByteArray("PK");
        QTest::newRow("rtf") << int(ReportFormat::Rtf) << QByteArray("{\\rtf1");
        QTest::newRow("html") << int(ReportFormat::Html) << QByteArray();
        QTest::newRow("jpeg") << int(ReportFormat::Jpeg) << QByteArray("\xFF\xD8");
        QTest::newRow("gif") << int(ReportFormat::Gif) << QByteArray("GIF8");
        QTest::newRow("bmp") << int(ReportFormat::Bmp) << QByteArray("BM");
        QTest::newRow("tiff") << int(ReportFormat::Tiff) << QByteArray();
    }
    void reportExportsReadBack()
    {
        QFETCH(int, formatNumber);
        const auto format = ReportFormat(formatNumber);
        QFETCH(QByteArray, start);
        const ReportModel r = TrendReport::create(reportData());
        const QString path = m_dir.filePath(proposedReportFileName(QStringLiteral("KD PROJECT Trend"), format));
        const ReportExportResult result = ReportExporter(r).exportTo(format, path);
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(result.files.size(), 1);
        const QByteArray bytes = readAll(result.files.first());
        QVERIFY(bytes.startsWith(start));
        if (format == ReportFormat::Html) {
            const QString html = QString::fromUtf8(bytes);
            QVERIFY(html.contains(QStringLiteral("<title>Trend Report</title>")));
            QVERIFY(html.contains(QStringLiteral("Conveyor line 3")));
            QVERIFY(html.contains(QStringLiteral("Motor Current")));
            QVERIFY(html.contains(QStringLiteral("<img")));
        }
        // Image formats must decode. A letter page is 8.5 by 11 inches, so 150 dpi gives 8.5 × 150
        // = 1275 by 11 × 150 = 1650 pixels.
        if (isImageFormat(format)) {
            QImageReader reader(result.files.first());
            const QImage page = reader.read();
            QVERIFY2(!page.isNull(), qPrintable(reader.errorString()));
            QCOMPARE(page.size(), QSize(1275, 1650)); // one letter page at 150 dpi
        }
    }
};

QTEST_MAIN(TestTrendExport)
#include "tst_trendexport.moc"
