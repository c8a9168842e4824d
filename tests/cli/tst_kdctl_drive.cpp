// kdctl identify, scan, read, write and compare against the virtual drive.
#include "kdctlrun.h"
#include "simprocess.h"

#include <QTemporaryDir>
#include <QtTest>

// Runs kdctl's single-drive commands against one kdsim process on a pseudo-terminal, and checks
// exit codes and the exact text kdctl prints.
class TestKdctlDrive : public QObject {
    Q_OBJECT
private:
    // The connection arguments go after the command and its own arguments: kdsim's
    // pseudo-terminal, a 20 ms reply time-out and no transmit delay.
    QStringList line(SimProcess &sim) { return {"--port", sim.ptyPath(), "--response-delay", "20", "--tx-delay", "0"}; }

private slots:
    void identify()
    {
        SimProcess sim;
        // The firmware is given to kdsim in hex, so identify can be checked below to print that
        // same hex value after its readable form.
        QVERIFY(sim.start({"--pty", "--model", "N4007P5", "--firmware", "0x1203"}));
        const KdctlResult r = runKdctl(QStringList{"identify"} + line(sim));
        QCOMPARE(r.code, 0);
        QVERIFY2(r.out.contains("firmware: 1.2IE03 (0x1203)\n"), qPrintable(r.out));
        QVERIFY2(r.out.contains("model: N4007P5 KD410"), qPrintable(r.out));
        // Nobody at station 9: failure.
        QVERIFY(runKdctl(QStringList{"identify", "--station", "9"} + line(sim)).code != 0);
    }

    void scan()
    {
        SimProcess sim;
        // Three stations answer. Station 2 is set to N4007P5, and stations 1 and 5 report M200P37
        // as the scan's expected lines show.
        QVERIFY(sim.start({"--pty", "--stations", "1,2,5", "--model", "2=N4007P5"}));
        const KdctlResult r = runKdctl(QStringList{"scan", "--max", "6"} + line(sim));
        QCOMPARE(r.code, 0);
        const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
        // Scanning addresses 1..6 gives exactly one line per answering station, in address order.
        // Addresses 3, 4 and 6 print nothing.
        QCOMPARE(lines.size(), 3);
        // The whole model name, not the node table's 25 characters of it.
        QCOMPARE(lines[0], QStringLiteral("001\tM200P37\tKD201 200..240V (1PH) / 0.37 kW (0.5 HP)\t0.0IE00"));
        QVERIFY(lines[1].startsWith("002\tN4007P5\t"));
        QVERIFY(lines[2].startsWith("005\tM200P37\t"));
        QVERIFY(lines[2].endsWith("\t0.0IE00"));
        // A maximum address of 0 leaves nothing to scan, and kdctl must end with status 2.
        QVERIFY(runKdctl(QStringList{"scan", "--max", "0"} + line(sim)).code == 2);
    }

    void readWriteCompare()
    {
        QTemporaryDir dir;
        SimProcess sim;
        QVERIFY(sim.start({"--pty", "--model", "N4007P5"}));
        QVERIFY(sim.command("set 1 9001 123").startsWith("OK")); // ACC 12.3 s
        const QString file = dir.filePath("drive.KDS");
        KdctlResult r = runKdctl(QStringList{"read", file} + line(sim));
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY(QFile::exists(file));
        // The file and the drive agree.
        r = runKdctl(QStringList{"compare", file} + line(sim));
        QVERIFY2(r.code == 0, qPrintable(r.err));
        // An empty standard output is how compare reports no differences.
        QCOMPARE(r.out, QString());
        // The drive changes: compare shows it, write without --yes stops at the question.
        QVERIFY(sim.command("set 1 9001 200").startsWith("OK"));
        r = runKdctl(QStringList{"compare", file} + line(sim));
        QCOMPARE(r.code, 0);
        // A changed row has these tab-separated fields: page and index, short name, description,
        // file value, drive value and unit. The raw register 123 shows as 12.3 and 200 as 20.0.
        QVERIFY2(r.out.contains("21-00\tACC\tAcceleration ramp time\t12.3\t20.0\tsec.\n"), qPrintable(r.out));
        // The store count taken here lets the test prove that the refused write stores nothing and
        // the confirmed one stores exactly once.
        const int stores = sim.value("stores 1");
        r = runKdctl(QStringList{"write", file} + line(sim));
        QVERIFY(r.code != 0);
        QVERIFY(r.err.contains("question: Overwrite drive settings!"));
        QCOMPARE(sim.value("stores 1"), stores);
        QCOMPARE(sim.value("get 1 9001"), 200);
        r = runKdctl(QStringList{"write", file, "--yes"} + line(sim));
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QCOMPARE(sim.value("get 1 9001"), 123);
        QCOMPARE(sim.value("stores 1"), stores + 1);
        // Another model: the write command's model question needs --yes too.
        QVERIFY(sim.command("model 1 M200P37").startsWith("OK"));
        r = runKdctl(QStringList{"compare", file} + line(sim));
        // After the model changes, compare stops at the model question because no --yes was given.
        QVERIFY(r.code != 0);
        QVERIFY(r.err.contains(
            "The KD Series Drive model connected does not match the model selected in program!, Proceed? "));
    }
};

QTEST_GUILESS_MAIN(TestKdctlDrive)
#include "tst_kdctl_drive.moc"
