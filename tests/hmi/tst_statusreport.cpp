// The diagnostics status report: every named object filled from the values
// on display, one page whatever the project information holds, and the
// exports read back.

#include "files/projectinfo.h"
#include "hmi/diagnosticsvalues.h"
#include "hmi/statusreport.h"
#include "report/reportexporter.h"
#include "report/reportmodel.h"
#include "report/reportrenderer.h"
#include "report/statusreportlayout.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using V = DiagnosticsValues;

// A drive running forward at 31.5 Hz with LI1 and LI3 on, R1 and LO2 set,
// and an overload in its fault log.
V runningDrive()
{
    // Entries left unset here stay unread, and the report treats an unread word differently from
    // one read as 0, as nothingSetPrintsNone shows.
    V v;
    v.setWord(V::StatusWordEntry, 0x0027);
    v.setWord(V::DriveStatusEntry, 0x0004);
    v.setWord(V::ExtendedStatusEntry, 0x8200); // reverse ramp, in acceleration
    v.setWord(V::FrequencyReferenceEntry, 500);
    // Tenths of a hertz: 315 is expected as "31.5 Hz" in VAL4, and the references of 500 as "50.0
    // Hz".
    v.setWord(V::OutputFrequencyEntry, 315);
    v.setWord(V::HmiFrequencyReferenceEntry, 500);
    // Tenths of a volt: 4012 is expected as "401.2 Vac".
    v.setWord(V::MainsVoltageEntry, 4012);
    v.setWord(V::DriveThermalEntry, 41);
    v.setWord(V::EnergyEntry, 17);
    // With this unit word the energy of 17 is expected as "17 kWh".
    v.setWord(V::EnergyUnitEntry, 1);
    // Tenths of an ampere: 83 is expected as "8.3 A.".
    v.setWord(V::MotorCurrentEntry, 83);
    v.setWord(V::MotorSpeedEntry, 945);
    v.setWord(V::MotorVoltageEntry, 230);
    v.setWord(V::MotorPowerEntry, 30);
    // Read as a signed 16-bit word, 0xFF9C is -100, which the report is expected to show as "-10.0
    // %".
    v.setWord(V::MotorTorqueEntry, 0xFF9C);
    v.setWord(V::MotorThermalEntry, 60);
    // 4096 is expected as "50.0 %" on AI1 and 8192 as "100.0 %" on AO3, half and all of 8192; the
    // + 2 puts the second word on the third analog output.
    v.setWord(V::FirstAnalogInputEntry, 4096);
    v.setWord(V::FirstAnalogOutputEntry + 2, 8192);
    // Bits 0 and 2 set, expected in DIGIN_Label as "(LI1) (LI3) ".
    v.setWord(V::LogicInputsEntry, 0x0005);
    // Bits 0 and 9 set, expected as "(R1) " in DIGOUT_Label and "(LO2) " in LOGICOUT_Label.
    v.setWord(V::OutputsEntry, 0x0201);
    // An active fault word of 0, expected as "NOF No fault memorized" in FaultLabel1.
    v.setWord(V::ActiveFaultEntry, 0);
    // A known code gives its own text in FLT1, while the code 150 in the next record gives the
    // generic "Error (fault code 150)" in FLT2.
    v.setWord(V::FirstFaultRecordEntry, 17);
    v.setWord(V::FirstFaultRecordEntry + 1, 150);
    return v;
}

// Project information with the given number of numbered lines; with 0 the list is empty, and
// UserInfo is empty too.
ProjectInfo project(int lines)
{
    ProjectInfo p;
    p.projectName = QStringLiteral("Conveyor line 3");
    p.userName = QStringLiteral("J. Smith");
    for (int n = 1; n <= lines; ++n)
        p.lines << QStringLiteral("Information line %1").arg(n);
    return p;
}

} // namespace

class TestStatusReport : public QObject {
    Q_OBJECT
private slots:
    void namedObjects()
    {
        const QDateTime when(QDate(2026, 3, 4), QTime(10, 20, 30));
        // A fixed time makes ReportDate predictable; with two information lines, UserInfo ends
        // each line with a newline, the last one included.
        const ReportModel r = StatusReport::create(runningDrive(), QStringLiteral("ONLINE"), project(2), when);
        QCOMPARE(r.text("ReportTitle"), QStringLiteral("Status Report"));
        QCOMPARE(r.text("ProjectName"), QStringLiteral("Conveyor line 3"));
        QCOMPARE(r.text("UserName"), QStringLiteral("J. Smith"));
        QCOMPARE(r.text("UserInfo"), QStringLiteral("Information line 1\nInformation line 2\n"));
        // The date part must follow the system locale's short format, whatever locale the test
        // runs under.
        QVERIFY(r.text("ReportDate").contains(QLocale::system().toString(when.date(), QLocale::ShortFormat)));
        // The date and time in the form of every report.
        QCOMPARE(r.text("ReportDate"), ReportModel::dateTimeText(when));
        // The 17 lamps as the report derives them from the status words set in runningDrive, in
        // LBL order.
        const QStringList lamps = {"OFF", "ON", "ON",  "ON",  "ON",  "ON",  "OFF", "ON", "OFF",
                                   "OFF", "ON", "OFF", "OFF", "OFF", "OFF", "OFF", "OFF"};
        for (int n = 1; n <= 17; ++n)
            QCOMPARE(r.text(QStringLiteral("LBL%1").arg(n)), lamps.at(n - 1));
        // VAL1 to VAL7: both references at one decimal, "0.0 %" for a value runningDrive never
        // set, then the output frequency, mains voltage, drive thermal state and energy.
        const QStringList drive = {"50.0 Hz", "50.0 Hz", "0.0 %", "31.5 Hz", "401.2 Vac", "41 %", "17 kWh"};
        for (int n = 1; n <= 7; ++n)
            QCOMPARE(r.text(QStringLiteral("VAL%1").arg(n)), drive.at(n - 1));
        const QStringList motor = {"8.3 A.", "945 RPM", "230 Volt", "30 %", "-10.0 %", "60 %"};
        for (int n = 1; n <= 6; ++n)
            QCOMPARE(r.text(QStringLiteral("MOT%1").arg(n)), motor.at(n - 1));
        // AI2 was never set and still prints as "0.0 %".
        QCOMPARE(r.text("AI1"), QStringLiteral("50.0 %"));
        QCOMPARE(r.text("AI2"), QStringLiteral("0.0 %"));
        QCOMPARE(r.text("AO3"), QStringLiteral("100.0 %"));
        QCOMPARE(r.text("FaultLabel1"), QStringLiteral("NOF No fault memorized"));
        QCOMPARE(r.text("FLT1"), QStringLiteral("Motor overload fault"));
        QCOMPARE(r.text("FLT2"), QStringLiteral("Error (fault code 150)"));
        QCOMPARE(r.text("DIGIN_Label"), QStringLiteral("(LI1) (LI3) "));
        QCOMPARE(r.text("DIGOUT_Label"), QStringLiteral("(R1) "));
        QCOMPARE(r.text("LOGICOUT_Label"), QStringLiteral("(LO2) "));
        QCOMPARE(r.text("ONLINE_Label"), QStringLiteral("ONLINE"));
        // The model keeps the page placeholder as it is; the exports replace it, as the HTML and
        // PDF checks below show.
        QCOMPARE(r.text("PageNumber"), QStringLiteral("[Page#]/[TotalPages#]"));
    }

    void nothingSetPrintsNone()
    {
        // Empty values and no information lines: each bit list falls back to "<None>".
        const ReportModel r = StatusReport::create(V(), QStringLiteral("DEMO MODE"), project(0));
        QCOMPARE(r.text("DIGIN_Label"), QStringLiteral("<None>"));
        QCOMPARE(r.text("DIGOUT_Label"), QStringLiteral("<None>"));
        QCOMPARE(r.text("LOGICOUT_Label"), QStringLiteral("<None>"));
        QCOMPARE(r.text("LBL1"), QStringLiteral("OFF")); // "Stop": nothing was read, no lamp is lit
        V stopped;
        // Setting a word, even to 0, marks it as read; that lights the Stop lamp, which an unread
        // word leaves off.
        stopped.setWord(V::DriveStatusEntry, 0); // read: the drive stands
        QCOMPARE(StatusReport::create(stopped, QStringLiteral("ONLINE"), project(0)).text("LBL1"),
                 QStringLiteral("ON"));
        // With no fault record read, FLT1 shows a dash.
        QCOMPARE(r.text("FLT1"), QStringLiteral("-"));
        QCOMPARE(r.text("ONLINE_Label"), QStringLiteral("DEMO MODE"));
        QCOMPARE(r.text("UserInfo"), QString());
    }

    // Twenty information lines still fit the one page.
    void onePage_data()
    {
        QTest::addColumn<int>("lines");
        QTest::newRow("none") << 0;
        QTest::newRow("twenty") << 20;
    }
    void onePage()
    {
        QFETCH(int, lines);
        const ReportModel r = StatusReport::create(runningDrive(), QStringLiteral("ONLINE"), project(lines));
        const ReportRenderer renderer(r);
        // Both 0 and 20 information lines must render on exactly one page.
        QCOMPARE(renderer.pageCount(), 1);
        // The grown title band stays clear of the footer.
        const qreal room = r.pageSizeMm().height() - r.margins().top() - r.margins().bottom() -
                           r.bandHeight(ReportBandKind::PageFooter);
        // The room is the page height less the top and bottom margins and the footer band; the
        // title band grows with the information lines and must stay within it.
        QVERIFY2(renderer.titleBandHeightMm() <= room,
                 qPrintable(QStringLiteral("%1 > %2").arg(renderer.titleBandHeightMm()).arg(room)));
        // A picture of the page when KD_SHOTS_DIR names a folder.
        const QString shots = qEnvironmentVariable("KD_SHOTS_DIR");
        // The picture is written only when the variable is set, so ordinary runs create no files.
        if (!shots.isEmpty())
            ReportRenderer(r).renderPage(0, 100).save(shots + QStringLiteral("/status-report-%1.png").arg(lines));
    }

    void htmlReadsBack()
    {
        QTemporaryDir dir;
        const ReportModel r = StatusReport::create(runningDrive(), QStringLiteral("OFFLINE"), project(3));
        // The export goes into a temporary folder that is removed when dir goes out of scope.
        const QString path = dir.filePath(StatusReportLayout::fileBaseName() + QStringLiteral(".html"));
        const ReportExportResult result = ReportExporter(r).exportTo(ReportFormat::Html, path);
        QVERIFY2(result.ok, qPrintable(result.error));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(f.readAll());
        // The exported page must carry the report title, the displayed values, the OFFLINE state
        // passed to create and the third information line.
        QVERIFY(html.contains(QStringLiteral("<title>Status Report</title>")));
        for (const QString &t :
             {QStringLiteral("Conveyor line 3"), QStringLiteral("Drive running"), QStringLiteral("31.5 Hz"),
              QStringLiteral("(LI1) (LI3)"), QStringLiteral("Motor overload fault"),
              QStringLiteral("Error (fault code 150)"), QStringLiteral("OFFLINE"), QStringLiteral("Information line 3"),
              QStringLiteral("KD Series Orvex Software")})
            QVERIFY2(html.contains(t), qPrintable(t));
        // No unresolved page placeholder may be left in the HTML.
        QVERIFY(!html.contains(QStringLiteral("[Page#]")));
    }

    void pdfReadsBack()
    {
        QTemporaryDir dir;
        const ReportModel r = StatusReport::create(runningDrive(), QStringLiteral("ONLINE"), project(1));
        const QString path = dir.filePath(StatusReportLayout::fileBaseName() + QStringLiteral(".pdf"));
        const ReportExportResult result = ReportExporter(r).exportTo(ReportFormat::Pdf, path);
        QVERIFY2(result.ok, qPrintable(result.error));
        // The PDF's text is read back with pdftotext; without it the test is skipped, but only
        // after the export itself has been checked.
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (pdftotext.isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed; the PDF's text was not read back");
        QProcess p;
        // -layout keeps the page's arrangement, and "-" sends the text to standard output.
        p.start(pdftotext, {QStringLiteral("-layout"), path, QStringLiteral("-")});
        QVERIFY(p.waitForFinished(30000));
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        // "1/1" is the page placeholder resolved for the single page.
        for (const QString &t : {QStringLiteral("Status Report"), QStringLiteral("Switched on disabled"),
                                 QStringLiteral("-10.0 %"), QStringLiteral("(R1)"), QStringLiteral("1/1")})
            QVERIFY2(text.contains(t), qPrintable(t + QStringLiteral(" in ") + text));
    }
};

QTEST_MAIN(TestStatusReport)
#include "tst_statusreport.moc"
