// kdctl reg get/set against the virtual drive, on a pty, over TCP and as RTU
// frames over TCP (a serial device server).
#include "kdctlrun.h"
#include "simprocess.h"

#include <QtTest>

// Each test starts its own simulator and runs kdctl as a separate process through runKdctl, then
// checks the result against the simulator's registers through its command channel.
class TestKdctlReg : public QObject {
    Q_OBJECT
private slots:
    void serialGetAndSet()
    {
        SimProcess sim;
        // The simulator answers for stations 1 and 5 with no parity and two stop bits, and the
        // kdctl line below repeats those settings.
        QVERIFY(sim.start({"--stations", "1,5", "--parity", "none", "--stop", "2"}));
        QVERIFY(sim.command("set 5 3017 321").startsWith("OK"));
        const QStringList line{"--port", sim.ptyPath(), "--parity", "none", "--stop", "2"};
        KdctlResult r = runKdctl(QStringList{"reg", "get", "3017", "--station", "5"} + line);
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, QStringLiteral("321\n"));

        // 0x219A is 8602 (2*4096 + 1*256 + 9*16 + 10), so a hex register argument must reach the
        // same register that the simulator reads back in decimal.
        r = runKdctl(QStringList{"reg", "set", "0x219A", "1234", "--station", "5", "--tx-delay", "0"} + line);
        QCOMPARE(r.code, 0);
        QCOMPARE(sim.command("get 5 8602"), QStringLiteral("VALUE 1234"));

        // The engine's own failure text, and a failing status.
        r = runKdctl(QStringList{"reg", "get", "3017", "--station", "9", "--response-delay", "5"} + line);
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains("Timeout: No message received from the KD Series Drive!"), qPrintable(r.err));
        QVERIFY(r.out.isEmpty());

        // The drive refuses 0 for register 8609 with a limit error, which also gives exit status
        // 1. The expected text keeps its leading space as the engine prints it.
        r = runKdctl(QStringList{"reg", "set", "8609", "0", "--station", "5"} + line);
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(" Write-in Upper/lower Limit Error"), qPrintable(r.err));
    }

    void tcpGet()
    {
        SimProcess sim;
        // Port 0 lets the simulator bind any free port, which is then read back through tcpPort()
        // to build the address.
        QVERIFY(sim.start({"--tcp", "127.0.0.1:0"}));
        QVERIFY(sim.command("set 1 3017 77").startsWith("OK"));
        const QString address = sim.tcpHost() + ":" + QString::number(sim.tcpPort());
        // No --station is given, and the value that comes back is the one set on station 1.
        const KdctlResult r = runKdctl({"reg", "get", "3017", "--tcp", address});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, QStringLiteral("77\n"));
    }

    void rtuOverTcpGetAndSet()
    {
        SimProcess sim;
        QVERIFY(sim.start({"--stations", "1,5", "--rtu-tcp", "127.0.0.1:0"}));
        // A port above 0 shows that the gateway listener came up before kdctl tries to connect.
        QVERIFY(sim.rtuTcpPort() > 0);
        QVERIFY(sim.command("set 5 3017 654").startsWith("OK"));
        const QStringList line{"--rtu-tcp", sim.rtuTcpHost() + ":" + QString::number(sim.rtuTcpPort())};
        // RTU frames address the station and carry no register offset.
        KdctlResult r = runKdctl(QStringList{"reg", "get", "3017", "--station", "5"} + line);
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, QStringLiteral("654\n"));

        // This is the decimal form of the register that serialGetAndSet writes as 0x219A.
        r = runKdctl(QStringList{"reg", "set", "8602", "4321", "--station", "5"} + line);
        QCOMPARE(r.code, 0);
        QCOMPARE(sim.command("get 5 8602"), QStringLiteral("VALUE 4321"));

        // A station the gateway's line does not have: the serial line's time-out.
        r = runKdctl(QStringList{"reg", "get", "3017", "--station", "9", "--response-delay", "5"} + line);
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains("Timeout: No message received from the KD Series Drive!"), qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
    }

    // Status 2 marks arguments that kdctl rejects as such. Status 1 marks well-formed arguments
    // whose device path does not exist.
    void badArguments_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::newRow("no line") << QStringList{"reg", "get", "3017"} << 2;
        QTest::newRow("both lines") << QStringList{"reg", "get", "1", "--port", "/dev/null", "--tcp", "1.2.3.4"} << 2;
        // 70000 lies outside the 16-bit Modbus register range of 0 to 65535.
        QTest::newRow("register too big") << QStringList{"reg", "get", "70000", "--tcp", "127.0.0.1"} << 2;
        QTest::newRow("station 0") << QStringList{"reg", "get", "1", "--station", "0", "--tcp", "127.0.0.1"} << 2;
        QTest::newRow("bad baud") << QStringList{"reg", "get", "1", "--baud", "1200", "--port", "/dev/null"} << 2;
        QTest::newRow("missing port") << QStringList{"reg", "get", "1", "--port", "/nonexistent/tty"} << 1;
        QTest::newRow("serial and gateway")
            << QStringList{"reg", "get", "1", "--port", "/dev/null", "--rtu-tcp", "127.0.0.1:502"} << 2;
        // 70000 is above 65535, the highest TCP port.
        QTest::newRow("gateway port too big") << QStringList{"reg", "get", "1", "--rtu-tcp", "127.0.0.1:70000"} << 2;
        QTest::newRow("gateway without host") << QStringList{"reg", "get", "1", "--rtu-tcp", ":502"} << 2;
    }
    void badArguments()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        const KdctlResult r = runKdctl(args);
        QCOMPARE(r.code, code);
        // Whatever the status, a failure must print some explanation on stderr.
        QVERIFY(!r.err.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestKdctlReg)
#include "tst_kdctl_reg.moc"
