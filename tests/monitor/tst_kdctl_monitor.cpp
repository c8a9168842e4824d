// kdctl watch against the virtual drive and kdctl monitor-show on monitor files.
#include "kdctlrun.h"
#include "simprocess.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Options appended to each watch call: kdctl talks to this kdsim through its pseudo-terminal with
// a 20 ms response delay and no transmit delay.
QStringList line(SimProcess &sim)
{
    return {"--port", sim.ptyPath(), "--response-delay", "20", "--tx-delay", "0"};
}

// A monitor file in the reader's format; %1 is the flash number, filled with 0 in monitorShow. S1
// to S4 are signal choices (0 shows as NOT USED) and M1 to M4 meter types; M4=9 is reported as "9
// (ignored)".
const char *const File = "[FILE INFO]\r\n\r\nFILE TYPE  : KD SERIES ORVEX FILE 0.02.00\r\n\r\n"
                         "[DRIVE TYPE]\r\n\r\nN4007P5\r\n\r\n[FLASH NO.]\r\n\r\n%1\r\n\r\n"
                         "[MONITOR SIGNALS KD]\r\n\r\nS1= 2;S2= 3;S3= 0;S4= 5;\r\n\r\n"
                         "[METER TYPE SETUP]\r\n\r\nM1= 0;M2= 4;M3= 3;M4= 9;\r\n";

} // namespace

class TestKdctlMonitor : public QObject {
    Q_OBJECT
private slots:
    void watchPrintsTheConvertedValues()
    {
        SimProcess sim;
        QVERIFY(sim.start({"--pty"}));
        QVERIFY(sim.command("set 1 3204 123").startsWith("OK"));   // 12.3 A
        QVERIFY(sim.command("set 1 3202 65036").startsWith("OK")); // 50.0 Hz
        // Signals can be named or given as register numbers; --count 3 gives exactly three lines,
        // each a millisecond timestamp and one tab-separated field per signal.
        KdctlResult r = runKdctl(QStringList{"watch", "motor current", "3202", "--count", "3"} + line(sim));
        QCOMPARE(r.code, 0);
        QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);
        for (const QString &l : lines) {
            const QStringList f = l.split('\t');
            QCOMPARE(f.size(), 3);
            QVERIFY(QDateTime::fromString(f[0], "yyyy-MM-dd hh:mm:ss.zzz").isValid());
            QCOMPARE(f[1], QStringLiteral("12.3 A"));
            QCOMPARE(f[2], QStringLiteral("50.0 Hz"));
        }
        // In CSV the header line comes first, so a count of 2 gives three lines; torque was never
        // set, so its value prints as 0.0.
        r = runKdctl(QStringList{"watch", "Output Torque", "--csv", "--count", "2", "--interval", "100"} + line(sim));
        QCOMPARE(r.code, 0);
        lines = r.out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0], QStringLiteral("time,Output Torque (%)"));
        QVERIFY(lines[1].endsWith(QLatin1String(",0.0")));
        // Bad names and options.
        QCOMPARE(runKdctl(QStringList{"watch", "No Such Signal", "--count", "1"} + line(sim)).code, 2);
        QCOMPARE(runKdctl(QStringList{"watch", "--count", "1"} + line(sim)).code, 2);
        QCOMPARE(runKdctl(QStringList{"watch", "3204", "--interval", "5"} + line(sim)).code, 2);
    }

    void watchEndsWhenTheDriveStopsAnswering()
    {
        SimProcess sim;
        QVERIFY(sim.start({"--pty"}));
        QProcess p;
        // KD_KDCTL gives the path to the kdctl binary; without --count the watch runs until
        // reading fails.
        p.start(qEnvironmentVariable("KD_KDCTL"), QStringList{"watch", "3204", "--interval", "50"} + line(sim));
        QVERIFY(p.waitForStarted());
        QVERIFY(p.waitForReadyRead(15000)); // the first lines
        QVERIFY(sim.command("fault noreply always").startsWith("OK"));
        QVERIFY(p.waitForFinished(30000));
        // A read that gets no reply ends the watch with status 1 and the monitor's failure text on
        // standard error.
        QCOMPARE(p.exitCode(), 1);
        QVERIFY(QString::fromUtf8(p.readAllStandardError())
                    .contains("Communication failed, monitor function stopped!, Press Start to Retry."));
    }

    void monitorShow()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("set.KDM");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QString::fromLatin1(File).arg(0).toLatin1());
        f.close();
        KdctlResult r = runKdctl({"monitor-show", path});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, QStringLiteral("1\tOutput Frequency\tAngular Gauge\n2\tMotor Current\tTrending\n"
                                       "3\tNOT USED\tLED Display\n4\tOutput Torque\t9 (ignored)\n"));
        // A refused file: the reader's message and exit status 1.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // This file opens straight with the signal section, with no FLASH NO. section before it.
        f.write("[MONITOR SIGNALS KD]\r\nS1= 2;S2= 3;S3= 0;S4= 5;\r\n");
        f.close();
        r = runKdctl({"monitor-show", path});
        QCOMPARE(r.code, 1);
        QVERIFY2(
            r.err.contains("Flash number Information must be set before parameter section !, file transfer aborted !"),
            qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
        // Without a path the command is refused with status 2.
        QCOMPARE(runKdctl({"monitor-show"}).code, 2);
    }
};

QTEST_MAIN(TestKdctlMonitor)
#include "tst_kdctl_monitor.moc"
