// kdctl backup, restore and compare-line against a line of three virtual
// drives, one of which fails: the others go on, and the failure says which
// station and how far it got.
#include "kdctlrun.h"
#include "simprocess.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

// Backs up, restores and compares a line of three virtual stations on one pseudo-terminal, putting
// faults on one station at a time.
class TestKdctlLine : public QObject {
    Q_OBJECT
private:
    static QStringList line(SimProcess &sim)
    {
        return {"--port", sim.ptyPath(), "--response-delay", "20", "--tx-delay", "0"};
    }
    // The entries are sorted by name, so each comparison with a fixed list does not depend on
    // directory order.
    static QStringList files(const QString &dir) { return QDir(dir).entryList(QDir::Files, QDir::Name); }

private slots:
    void roundTrip()
    {
        QTemporaryDir tmp;
        const QString dir = tmp.filePath("line");
        SimProcess sim;
        QVERIFY(sim.start({"--pty", "--stations", "1,2,5", "--model", "2=N4007P5"}));

        // Station 2 does not answer: it is said, and 1 and 5 are backed up.
        QVERIFY(sim.command("fault noreply always at 2").startsWith("OK"));
        // One silent station makes the backup end with status 1. The answering stations are still
        // backed up and are not named on standard error.
        KdctlResult r = runKdctl(QStringList{"backup", "--stations", "1,2,5", "--dir", dir} + line(sim));
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains("kdctl backup: station 2: failed: the drive did not answer the identification"),
                 qPrintable(r.err));
        QVERIFY(!r.err.contains("station 1:") && !r.err.contains("station 5:"));
        // Each backup file is named by its three-digit station address and model. Station 2 gets
        // no file, only a row in the summary.
        QCOMPARE(files(dir), (QStringList{"Station 001 M200P37.KDS", "Station 005 M200P37.KDS", "backup summary.txt"}));
        QFile summary(QDir(dir).filePath("backup summary.txt"));
        QVERIFY(summary.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(summary.readAll());
        // The backreference requires both counts on station 1's row to be equal, for example
        // 274/274, so every parameter was backed up.
        QVERIFY2(text.contains(QRegularExpression("\\n001 +M200P37 +\\S+ +(\\d+)/\\1 +backed up\\n")),
                 qPrintable(text));
        QVERIFY(text.contains(QRegularExpression("\\n002 +- +- +- +failed: the drive did not answer")));
        QVERIFY(text.contains("3 stations: 2 good, 1 failed or different"));

        // The whole line, then a change on station 5 that the comparison finds.
        QVERIFY(sim.command("fault off").startsWith("OK"));
        // A second backup into the same folder adds station 2's file now that it answers.
        r = runKdctl(QStringList{"backup", "--stations", "1,2,5", "--dir", dir} + line(sim));
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY(files(dir).contains("Station 002 N4007P5.KDS"));
        // The original ACC is kept so the final restore can be checked against it.
        const int acc = sim.value("get 5 9001");
        QVERIFY(sim.command("set 5 9001 123").startsWith("OK"));
        r = runKdctl(QStringList{"compare-line", "--dir", dir} + line(sim));
        QCOMPARE(r.code, 1);
        // ACC is listed on two pages (21-00 and 81-03): one register, two rows.
        QVERIFY2(r.err.contains("kdctl compare-line: station 5: 2 differences"), qPrintable(r.err));
        QVERIFY(r.out.contains(QRegularExpression("\\n001 .* no differences\\n")));
        QVERIFY(r.out.contains(QRegularExpression("\\n +\\S+ \\| ACC \\| .* \\| 12\\.3 \\| ")));

        // A restore needs --yes; nothing is written without it.
        r = runKdctl(QStringList{"restore", "--dir", dir} + line(sim));
        QCOMPARE(r.code, 1);
        QVERIFY(r.err.contains("stations 1,2,5 would be overwritten with their backups; run again with --yes"));
        // The refused restore exits with status 1 and leaves station 5 holding the changed value.
        QCOMPARE(sim.value("get 5 9001"), 123);

        // Station 5 stops answering part-way through its write.
        QVERIFY(sim.command("fault noreply always at 5 after 60").startsWith("OK"));
        r = runKdctl(QStringList{"restore", "--dir", dir, "--yes"} + line(sim));
        QCOMPARE(r.code, 1);
        const QRegularExpressionMatch m =
            QRegularExpression("kdctl restore: station 5: failed after (\\d+) of (\\d+) parameters written: the drive "
                               "holds a mix of old and new values and stored none of them")
                .match(r.err);
        QVERIFY2(m.hasMatch(), qPrintable(r.err));
        // The written count must lie strictly between 0 and the total, which proves the failure
        // came in the middle of the write.
        QVERIFY(m.captured(1).toInt() > 0 && m.captured(1).toInt() < m.captured(2).toInt());
        // Stations 1 and 2 are still restored and read back even though station 5 failed.
        QVERIFY(r.out.contains(QRegularExpression("\\n001 .* restored, read back equal")));
        QVERIFY(r.out.contains(QRegularExpression("\\n002 +N4007P5 .* restored, read back equal")));

        // Once it answers again the restore completes and the line equals its backup.
        QVERIFY(sim.command("fault off").startsWith("OK"));
        r = runKdctl(QStringList{"restore", "--dir", dir, "--yes"} + line(sim));
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QCOMPARE(sim.value("get 5 9001"), acc);
        r = runKdctl(QStringList{"compare-line", "--dir", dir} + line(sim));
        // Exit status 0 from compare-line means every station equals its backup again.
        QVERIFY2(r.code == 0, qPrintable(r.err + r.out));
    }

    void badArguments_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("no folder") << QStringList{"backup", "--stations", "1"} << "give the folder with --dir DIR";
        QTest::newRow("bad station") << QStringList{"backup", "--stations", "1,300", "--dir", "x"}
                                     << "'300' is not a station address or range of 1..254";
        // The "." placeholder is replaced below by a fresh empty temporary folder, so this message
        // is checked against a real folder with no backups.
        QTest::newRow("empty folder") << QStringList{"restore", "--dir", "."} << "holds no station backups";
    }
    void badArguments()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        QTemporaryDir tmp;
        if (args.contains("."))
            args.replace(args.indexOf("."), tmp.path());
        // The port does not exist, so each expected message has to come from checking the
        // arguments, not from the line.
        const KdctlResult r = runKdctl(args + QStringList{"--port", "/nonexistent/tty"});
        QVERIFY(r.code != 0);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
    }
};

QTEST_GUILESS_MAIN(TestKdctlLine)
#include "tst_kdctl_line.moc"
