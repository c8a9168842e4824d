// kdctl record and trend-show against kdsim: a recording without a window,
// and the recorder's reader printing and refusing files.
#include "kdctlrun.h"
#include "simprocess.h"

#include <QTemporaryDir>
#include <QtTest>

// runKdctl returns kdctl's exit code and its output. The rows use exit code 2 for refused
// arguments or signals and exit code 1 for a run or file that fails. Each test that needs a drive
// starts its own kdsim on a pty.
class TestKdctlTrend : public QObject {
    Q_OBJECT
private slots:
    void recordThenShow()
    {
        SimProcess sim;
        QVERIFY(sim.start({"--pty"}));
        // A held 3204 of 123 is printed as a motor current of 12.30. Setting 5201 to 4 sets bit 2,
        // which the columns show as LI3 closed while LI1 (bit 0) stays open.
        QVERIFY(sim.command("set 1 3204 123").startsWith("OK"));
        QVERIFY(sim.command("set 1 5201 4").startsWith("OK"));
        QTemporaryDir dir;
        const QString out = dir.filePath("run.kdo");
        // The signals are given by name, by register number and by name again. The recording lasts
        // one second.
        KdctlResult r = runKdctl({"record", "motor current", "5201", "Logic Input LI3", "--out", out, "--duration", "1",
                                  "--port", sim.ptyPath()});
        QCOMPARE(r.code, 0);
        QVERIFY2(r.err.contains("samples written"), qPrintable(r.err));
        // The recording is asked for as run.kdo but is looked for as run.KDO, so the test expects
        // the saved file under an upper-case extension.
        const QString saved = dir.filePath("run.KDO");
        QVERIFY(QFileInfo::exists(saved));

        r = runKdctl({"trend-show", saved});
        QCOMPARE(r.code, 0);
        const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
        // One second of recording must give at least five samples.
        QVERIFY(lines.size() >= 5);
        for (const QString &line : lines) {
            const QStringList f = line.split('\t');
            // Each line holds a timestamp and six channels; the three unused channels are printed
            // as 0.00.
            QCOMPARE(f.size(), 7);
            QVERIFY(QDateTime::fromString(f[0], "yyyy-MM-dd hh:mm:ss.zzz").isValid());
            // Motor current; LI1 (5201 bit 0) open; LI3 closed; the rest unused.
            QCOMPARE(f.mid(1), (QStringList{"12.30", "0.00", "1.00", "0.00", "0.00", "0.00"}));
        }
        // --csv: the recorder's CSV table, headed by the signals' names and
        // units, the values as recorded.
        r = runKdctl({"trend-show", saved, "--csv"});
        QCOMPARE(r.code, 0);
        const QStringList rows = r.out.split('\n', Qt::SkipEmptyParts);
        // The CSV has one heading row plus one row per sample, so it holds the same samples as the
        // plain listing.
        QCOMPARE(rows.size(), lines.size() + 1);
        const QStringList heading = rows[0].split(',');
        // The CSV heads only the recorded signals: Time plus three.
        QCOMPARE(heading.size(), 4);
        QCOMPARE(heading[0], QStringLiteral("Time"));
        QCOMPARE(heading[1], QStringLiteral("Motor Current [A]"));
        // Only the start of this heading is pinned, so whatever follows the name is not checked.
        QVERIFY2(heading[3].startsWith(QLatin1String("Logic Input LI3")), qPrintable(rows[0]));
        for (const QString &row : rows.mid(1))
            QCOMPARE(row.section(',', 1), QStringLiteral("12.3,0,1"));
    }

    // The value held in 3204 never changes during the half second, so no rising edge through level
    // 10 occurs. kdctl exits with 1 and writes no file.
    void triggerThatNeverFiresRecordsNothing()
    {
        SimProcess sim;
        QVERIFY(sim.start({"--pty"}));
        QVERIFY(sim.command("set 1 3204 50").startsWith("OK"));
        QTemporaryDir dir;
        const KdctlResult r = runKdctl({"record", "3204", "--out", dir.filePath("t.KDO"), "--duration", "0.5",
                                        "--trigger", "1:rise:10", "--port", sim.ptyPath()});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains("no samples recorded"), qPrintable(r.err));
        QVERIFY(!QFileInfo::exists(dir.filePath("t.KDO")));
    }

    // The edge trigger: on a signal that is not recorded it is refused; one that
    // never passes the level records nothing.
    void edgeTriggerOnTheDrive()
    {
        SimProcess sim;
        QVERIFY(sim.start({"--pty"}));
        QVERIFY(sim.command("set 1 3204 50").startsWith("OK"));
        QTemporaryDir dir;
        // The SIGNAL form must name one of the recorded signals. Otherwise it is refused as an
        // argument error (code 2).
        const KdctlResult other = runKdctl({"record", "3204", "--out", dir.filePath("t.KDO"), "--trigger",
                                            "rise:No Such Signal:10", "--port", sim.ptyPath()});
        QCOMPARE(other.code, 2);
        QVERIFY2(other.err.contains("the trigger signal 'No Such Signal' is not one of the recorded signals"),
                 qPrintable(other.err));
        const KdctlResult never = runKdctl({"record", "3204", "--out", dir.filePath("t.KDO"), "--duration", "0.5",
                                            "--trigger", "rise:3204:10", "--pre", "1", "--port", sim.ptyPath()});
        QCOMPARE(never.code, 1);
        QVERIFY2(never.err.contains("no samples recorded"), qPrintable(never.err));
        QVERIFY(!QFileInfo::exists(dir.filePath("t.KDO")));
    }

    void badInput_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        // The files are read from the folder given by KD_TEST_DATA; absent.KDO is expected not to
        // exist there.
        const QString data = QStringLiteral(KD_TEST_DATA "/trend/");
        QTest::addRow("junk file") << QStringList{"trend-show", data + "junk.KDO"} << 1
                                   << "error: Drive Type Information Missing!";
        QTest::addRow("bad data line") << QStringList{"trend-show", data + "value-too-wide.KDO"} << 1
                                       << "Error Trend Recorder data , line : 40!";
        QTest::addRow("missing file") << QStringList{"trend-show", data + "absent.KDO"} << 1
                                      << "TREND RECORDER DATA FILE ERROR!";
        QTest::addRow("no file") << QStringList{"trend-show"} << 2 << "give one trend file";
        // The code-2 rows are refused from their arguments alone; /dev/null only fills --port.
        QTest::addRow("no signals") << QStringList{"record", "--out", "x.KDO", "--port", "/dev/null"} << 2
                                    << "give one to six signals";
        // Channel 7 is outside 1..6.
        QTest::addRow("bad trigger") << QStringList{"record",    "3204",     "--out",  "x.KDO",
                                                    "--trigger", "7:rise:1", "--port", "/dev/null"}
                                     << 2 << "--trigger takes";
        QTest::addRow("edge trigger without level")
            << QStringList{"record", "3204", "--out", "x.KDO", "--trigger", "rise:3204", "--port", "/dev/null"} << 2
            << "--trigger takes CH:rise|fall:LEVEL[:single] with CH 1..6, or rise|fall:SIGNAL:LEVEL";
        QTest::addRow("edge trigger bad level")
            << QStringList{"record", "3204", "--out", "x.KDO", "--trigger", "fall:3204:lo", "--port", "/dev/null"} << 2
            << "--trigger takes";
        // --pre is refused with the channel form of the trigger and accepted only with the edge
        // form.
        QTest::addRow("pre without edge") << QStringList{"record",   "3204",  "--out", "x.KDO",  "--trigger",
                                                         "1:rise:1", "--pre", "2",     "--port", "/dev/null"}
                                          << 2 << "--pre needs an edge trigger (--trigger rise|fall:SIGNAL:LEVEL)";
        // 5000 seconds lies beyond the 0..3600 range.
        QTest::addRow("pre out of range") << QStringList{"record",      "3204",  "--out", "x.KDO",  "--trigger",
                                                         "rise:3204:5", "--pre", "5000",  "--port", "/dev/null"}
                                          << 2 << "--pre takes seconds from 0 to 3600";
        // A duration of 0 is refused.
        QTest::addRow("bad duration") << QStringList{"record",     "3204", "--out",  "x.KDO",
                                                     "--duration", "0",    "--port", "/dev/null"}
                                      << 2 << "--duration takes";
    }
    void badInput()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, text);
        const KdctlResult r = runKdctl(args);
        QCOMPARE(r.code, code);
        // Only a substring of stderr is compared, so a row pins the wording it names and not the
        // whole message.
        QVERIFY2(r.err.contains(text), qPrintable(r.err));
    }

    // Signal names are checked against the drive's recordable signals, so this test runs against a
    // live kdsim. The refusal still exits with 2.
    void unknownSignalIsRefused()
    {
        SimProcess sim;
        QVERIFY(sim.start({"--pty"}));
        QTemporaryDir dir;
        const KdctlResult r =
            runKdctl({"record", "No Such Signal", "--out", dir.filePath("x.KDO"), "--port", sim.ptyPath()});
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains("no recordable signal 'No Such Signal'"), qPrintable(r.err));
    }
};

QTEST_GUILESS_MAIN(TestKdctlTrend)
#include "tst_kdctl_trend.moc"
