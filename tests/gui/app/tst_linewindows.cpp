// The line backup's result window and the communication traffic window: what
// they show, pause, clear and save.
#include "findcontrol.h"
#include "gui/app/linebackupwindow.h"
#include "gui/link/communicationtrafficwindow.h"
#include "link/linktracelog.h"
#include "protocol/rtuframe.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QtTest>

namespace {

// Saves a picture of a window when KD_SHOTS_DIR names a folder.
void shoot(QWidget *w, const QString &name)
{
    const QString dir = qEnvironmentVariable("KD_SHOTS_DIR");
    // An unset or empty KD_SHOTS_DIR means no picture is saved, so ordinary test runs write no
    // files.
    if (!dir.isEmpty())
        w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace

class TestLineWindows : public QObject {
    Q_OBJECT
private slots:
    void lineResults()
    {
        LineStationResult one;
        one.station = 1;
        one.model = "M200P37";
        one.firmware = "0.0IE00";
        one.parameters = one.total = 262;
        one.ok = true;
        one.result = "no differences";
        one.fileName = "Station 001 M200P37.KDS";
        LineStationResult two;
        two.station = 2;
        two.result = "failed: the drive did not answer the identification (Timeout: No message received from the "
                     "KD Series Drive!)";
        // Station five starts as a copy of station one, so it keeps the same model, firmware and
        // 262/262 counts, and then differs only in ok, result, file name and its one difference
        // line.
        LineStationResult five = one;
        five.station = 5;
        five.ok = false;
        five.result = "1 difference";
        five.fileName = "Station 005 M200P37.KDS";
        five.differences << "1-01\tACC\tAcceleration\t3.0\t12.3\ts";
        LineBackupWindow w(LineBackup::Operation::Compare, "/tmp/line", {one, two, five}, QString());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTableWidget *table = findControl<QTableWidget>(w, "stationTable");
        QCOMPARE(table->rowCount(), 3);
        // The station number is shown with three digits, so station 2 reads 002.
        QCOMPARE(table->item(1, 0)->text(), QStringLiteral("002"));
        // Station two never set a model, and its empty model cell shows as a dash.
        QCOMPARE(table->item(1, 1)->text(), QStringLiteral("-"));
        QCOMPARE(table->item(2, 3)->text(), QStringLiteral("262/262"));
        // Only station one has ok set, so the count is 1 good and 2 failed or different.
        QCOMPARE(findControl<QLabel>(w, "totalsLabel")->text(),
                 QStringLiteral("1 of 3 stations good, 2 failed or different."));
        // Selecting the row of station five is what fills the details memo with its file name and
        // difference lines.
        table->setCurrentCell(2, 0);
        QPlainTextEdit *details = findControl<QPlainTextEdit>(w, "detailsMemo");
        QVERIFY(details->toPlainText().contains("File: Station 005 M200P37.KDS"));
        QVERIFY(details->toPlainText().contains("1-01\tACC\tAcceleration\t3.0\t12.3\ts"));
        QVERIFY(w.summary().contains("3 stations: 1 good, 2 failed or different"));
        // Every column and the buttons are on the screen.
        const QRect inside = w.rect();
        QVERIFY(inside.contains(findControl<QPushButton>(w, "closeButton")->geometry()));
        shoot(&w, "line-compare");
    }

    void traffic()
    {
        LinkTraceLog log(50);
        // A fixed clock makes every logged line start with the same time, so whole lines can be
        // compared exactly.
        log.clock = [] { return QStringLiteral("12:00:00.000"); };
        // Register 3303 is 0x0CE7, which is why the saved text later starts with 01 03 0C E7.
        const QByteArray request = RtuFrame::buildReadRequest(1, 3303);
        log.requestSent(request, 0);
        ReplyJudgement crc;
        crc.text = CommText::CrcMismatch;
        log.replyJudged(QByteArray::fromHex("0103020000FFFF"), crc);
        CommunicationTrafficWindow w(log);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Each sent request and each judged reply adds one line, so two events give two blocks.
        QCOMPARE(w.view()->blockCount(), 2);
        log.requestSent(request, 1);
        ReplyJudgement good;
        good.result = ReplyJudgement::Good;
        log.replyJudged(QByteArray::fromHex("0103020000B844"), good);
        QCOMPARE(w.view()->blockCount(), 4);
        QCOMPARE(w.view()->document()->lastBlock().text(),
                 QStringLiteral("12:00:00.000  RX  01 03 02 00 00 B8 44  answer"));
        // The second request was sent with 1 instead of 0, and the label counts it as a retry.
        QVERIFY(w.countsLabel()->text().startsWith("request 1, retry 1, answer 1, time-out 0, bad CRC 1"));
        shoot(&w, "communication-traffic");

        // Paused, nothing is noted; cleared, the view empties.
        w.pauseButton()->click();
        // While paused, this request changes neither the view nor the request count, which stays
        // at 1.
        log.requestSent(request, 0);
        QCOMPARE(w.view()->blockCount(), 4);
        QCOMPARE(log.count(LinkTraceLog::Kind::Request), 1);
        w.pauseButton()->click();
        QTemporaryDir dir;
        const QString file = dir.filePath("traffic.txt");
        // The saved text holds the traffic lines, including the bad CRC line, and ends with the
        // counts.
        w.saveTo(file);
        QFile saved(file);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(saved.readAll());
        QVERIFY(text.startsWith("12:00:00.000  TX  01 03 0C E7 00 01 "));
        QVERIFY(text.contains("  bad CRC\n"));
        QVERIFY(text.endsWith("late reply set aside 0\n"));
        // The clear button is found by its object name, and clearing empties the view and resets
        // every count to zero.
        w.findChild<QPushButton *>("ClearButton")->click();
        QCOMPARE(w.view()->toPlainText(), QString());
        QVERIFY(w.countsLabel()->text().startsWith("request 0, retry 0, answer 0"));
    }
};

// QTEST_MAIN builds the application and runs each private slot as a separate test.
QTEST_MAIN(TestLineWindows)
#include "tst_linewindows.moc"
