// kdctl faults and status against the virtual drive: the fault log with its
// texts, an unknown code kept with its number, the reset of the active fault,
// and the decoded status words, inputs and outputs.
#include "kdctlrun.h"
#include "simprocess.h"

#include <QtTest>

class TestKdctlDiag : public QObject {
    Q_OBJECT
private slots:
    void faultsAndClear()
    {
        SimProcess sim;
        QVERIFY(sim.start({"--pty"}));
        const QStringList line{"--port", sim.ptyPath()};
        KdctlResult r = runKdctl(QStringList{"faults"} + line);
        QCOMPARE(r.code, 0);
        // A fresh simulator starts with no fault: the active line shows 0 NOF and all eight
        // records read "-".
        QVERIFY2(r.out.startsWith("Active fault:      0 NOF No fault memorized\n"), qPrintable(r.out));
        QVERIFY(r.out.contains("Fault Record 8:    -\n"));

        // The first number of each simulator command is the station; tripping 9, clearing it and
        // tripping 150 leaves two records, newest first.
        QVERIFY(sim.command("trip 1 9").startsWith("OK"));
        QVERIFY(sim.command("clear 1").startsWith("OK"));
        QVERIFY(sim.command("trip 1 150").startsWith("OK"));
        r = runKdctl(QStringList{"faults"} + line);
        QCOMPARE(r.code, 0);
        // Code 150 has no known text: it is kept with its number and shown with "---" in place of
        // a name.
        QCOMPARE(r.out, QStringLiteral("Active fault:      150 --- Error (fault code 150)\n"
                                       "Active/Last Fault: 150 --- Error (fault code 150)\n"
                                       "Fault Record 1:    150 --- Error (fault code 150)\n"
                                       "Fault Record 2:    9 OCF Over current fault\n"
                                       "Fault Record 3:    -\n"
                                       "Fault Record 4:    -\n"
                                       "Fault Record 5:    -\n"
                                       "Fault Record 6:    -\n"
                                       "Fault Record 7:    -\n"
                                       "Fault Record 8:    -\n"));

        // --clear resets the active fault and leaves the command word without a run bit.
        r = runKdctl(QStringList{"faults", "--clear"} + line);
        QCOMPARE(r.code, 0);
        QVERIFY2(r.out.startsWith("Fault reset.\nActive fault:      0 NOF No fault memorized\n"), qPrintable(r.out));
        // The reset leaves the fault log untouched.
        QVERIFY(r.out.contains("Fault Record 1:    150 --- Error (fault code 150)\n"));
        // Checked in the simulator's registers, not only in kdctl's own output.
        QCOMPARE(sim.value("get 1 7121"), 0);
        QCOMPARE(sim.value("get 1 3201") & 0x0008, 0);
        QCOMPARE(sim.value("get 1 8501"), 14);

        // A second reset finds nothing active and still exits 0.
        r = runKdctl(QStringList{"faults", "--clear"} + line);
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.startsWith("No active fault to reset.\n"));
    }

    void status()
    {
        SimProcess sim;
        QVERIFY(sim.start({"--pty"}));
        // 0x0005 sets the first and third input bits, printed as LI1 and LI3; 0x0208 in 5211 sets
        // bits 3 and 9, printed as R4 and LO2.
        QVERIFY(sim.command("inputs 1 0x0005").startsWith("OK"));
        QVERIFY(sim.command("set 1 5211 0x0208").startsWith("OK"));
        // 4096 in register 5223 is printed as AI2 at 50.0 %.
        QVERIFY(sim.command("set 1 5223 4096").startsWith("OK"));
        QVERIFY(sim.command("trip 1 17").startsWith("OK"));
        const KdctlResult r = runKdctl({"status", "--port", sim.ptyPath()});
        QCOMPARE(r.code, 0);
        QVERIFY2(r.out.contains("  Fault:                  ON\n"), qPrintable(r.out));
        QVERIFY(r.out.contains("  Stop:                   ON\n"));
        QVERIFY(r.out.contains("  Drive running:          OFF\n"));
        QVERIFY(r.out.contains("  Logic Inputs:           (LI1) (LI3) \n"));
        QVERIFY(r.out.contains("  Relay Outputs:          (R4) \n"));
        QVERIFY(r.out.contains("  Logic Outputs:          (LO2) \n"));
        QVERIFY(r.out.contains("  AI2:                    50.0 %\n"));
        QVERIFY(r.out.contains("  HMI torque ref.:        0.0 %\n"));
        QVERIFY(r.out.contains("Active fault:           17 OLF Motor overload fault\n"));
        // The status word is printed as four lowercase hex digits, zero padded, and must match
        // what the simulator holds.
        QVERIFY(r.out.contains(QStringLiteral("Status word (3201):          0x%1\n")
                                   .arg(sim.value("get 1 3201"), 4, 16, QLatin1Char('0'))));
    }

    // The counters as the drive holds them: a trip and a run command count,
    // the hours are the drive's service life.
    void statusCounters()
    {
        SimProcess sim;
        // Station 2 is started with its counters off, so the same run covers a drive with counter
        // registers and one without.
        QVERIFY(sim.start({"--stations", "1,2", "--do", "counters 2 off"}));
        QVERIFY(sim.command("trip 1 17").startsWith("OK"));
        const int trips = sim.value("get 1 7101");
        const int hours = sim.value("get 1 7102");
        const int runHours = sim.value("get 1 7103");
        const int starts = sim.value("get 1 7104");
        QCOMPARE(trips, 1);
        // Only bounds are checked for the hours and starts, since their values come from the
        // simulator; the printed numbers must match them.
        QVERIFY(hours > 0 && runHours > 0 && runHours <= hours && starts > 0);
        const KdctlResult r = runKdctl({"status", "--port", sim.ptyPath(), "--station", "1"});
        QCOMPARE(r.code, 0);
        QVERIFY2(r.out.contains("\nCounters\n  Trips:                  1\n"), qPrintable(r.out));
        QVERIFY(r.out.contains(QStringLiteral("  Power-on hours:         %1\n").arg(hours)));
        QVERIFY(r.out.contains(QStringLiteral("  Running hours:          %1\n").arg(runHours)));
        QVERIFY(r.out.contains(QStringLiteral("  Starts:                 %1\n").arg(starts)));

        // Station 2 has no counter registers: exception 2, said, no number.
        const KdctlResult none = runKdctl({"status", "--port", sim.ptyPath(), "--station", "2"});
        // Missing counters do not fail the command: exit status 0 and the rest of the status is
        // still printed.
        QCOMPARE(none.code, 0);
        QVERIFY2(none.out.contains("  Trips:                  not available (the drive has no register 7101)\n"),
                 qPrintable(none.out));
        QVERIFY(none.out.contains("  Power-on hours:         not available (the drive has no register 7102)\n"));
        QVERIFY(none.out.contains("  Running hours:          not available (the drive has no register 7103)\n"));
        QVERIFY(none.out.contains("  Starts:                 not available (the drive has no register 7104)\n"));
        QVERIFY(none.out.contains("Active fault:           0 "));
    }

    // Exit status 2 for a bad command line (no line given, unknown flag, flag on the wrong
    // command), 1 for a line that cannot be opened; the --tcp rows give a line, so only the flag
    // is wrong.
    void failures_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::newRow("no line") << QStringList{"faults"} << 2;
        QTest::newRow("unknown flag") << QStringList{"faults", "--wipe", "--tcp", "127.0.0.1"} << 2;
        QTest::newRow("status takes no flag") << QStringList{"status", "--clear", "--tcp", "127.0.0.1"} << 2;
        QTest::newRow("missing port") << QStringList{"status", "--port", "/nonexistent/tty"} << 1;
    }
    void failures()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        // No simulator runs here; each row fails on its arguments or the port alone, and stderr
        // explains either way.
        const KdctlResult r = runKdctl(args);
        QCOMPARE(r.code, code);
        QVERIFY(!r.err.isEmpty());
    }

    // A drive that does not answer: the link's failure, exit status 1, nothing printed.
    void silentDrive()
    {
        SimProcess sim;
        QVERIFY(sim.start({"--pty"}));
        // --station 9 addresses a drive the simulator does not answer for.
        const KdctlResult r = runKdctl({"faults", "--port", sim.ptyPath(), "--station", "9", "--response-delay", "5"});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains("Timeout: No message received from the KD Series Drive!"), qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestKdctlDiag)
#include "tst_kdctl_diag.moc"
