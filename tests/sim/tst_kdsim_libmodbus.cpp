// libmodbus as an independent master talks to kdsim over its pseudo-terminal
// (RTU) and over loopback TCP: reads, writes and exception replies.

#include "simprocess.h"

#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <modbus.h>

// One kdsim serves both rows. It is started once with a pseudo-terminal and a TCP listener,
// answers as stations 1 and 7, and reports the model and firmware that the conversation later
// reads back.
class TestKdsimLibmodbus : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void conversation_data();
    void conversation();

private:
    // Its path is exported as KD_RUNTIME_DIR before kdsim is started, so that the simulator is
    // given its own runtime folder.
    QTemporaryDir m_runtime;
    SimProcess m_sim;
};

void TestKdsimLibmodbus::initTestCase()
{
    QVERIFY(m_runtime.isValid());
    qputenv("KD_RUNTIME_DIR", m_runtime.path().toUtf8());
    // Port 0 on loopback leaves the choice of port open, and tcpPort() supplies it later. Register
    // 3303 returns the firmware 0x1203. Registers 3011 and 3012 return the model 0x60010 split
    // into a low word 0x0010 and a high word 6.
    QVERIFY(m_sim.start({QStringLiteral("--pty"), QStringLiteral("--tcp"), QStringLiteral("127.0.0.1:0"),
                         QStringLiteral("--stations"), QStringLiteral("1,7"), QStringLiteral("--model"),
                         QStringLiteral("0x60010"), QStringLiteral("--firmware"), QStringLiteral("0x1203")}));
}

void TestKdsimLibmodbus::cleanupTestCase()
{
    m_sim.stop();
}

void TestKdsimLibmodbus::conversation_data()
{
    QTest::addColumn<bool>("tcp");
    // On TCP every address goes out one lower; for example, register 9001 is sent as 9000. On RTU
    // the address is sent unchanged.
    QTest::addColumn<int>("offset"); // wire address = register - offset
    QTest::newRow("rtu over the pty") << false << 0;
    QTest::newRow("tcp on loopback") << true << 1;
}

void TestKdsimLibmodbus::conversation()
{
    QFETCH(bool, tcp);
    QFETCH(int, offset);
    modbus_t *ctx = tcp ? modbus_new_tcp(qPrintable(m_sim.tcpHost()), m_sim.tcpPort())
                        : modbus_new_rtu(qPrintable(m_sim.ptyPath()), 19200, 'E', 8, 1);
    QVERIFY(ctx);
    auto freeCtx = qScopeGuard([ctx] {
        modbus_close(ctx);
        modbus_free(ctx);
    });
    // RTU talks to station 7. TCP uses unit 0, and the final check reads station 1 for it, so
    // kdsim answers unit 0 as station 1.
    QCOMPARE(modbus_set_slave(ctx, tcp ? 0 : 7), 0);
    QCOMPARE(modbus_set_response_timeout(ctx, 2, 0), 0);
    QCOMPARE(modbus_connect(ctx), 0);

    uint16_t words[2] = {};
    QCOMPARE(modbus_read_registers(ctx, 3303 - offset, 1, words), 1);
    QCOMPARE(words[0], uint16_t(0x1203));
    QCOMPARE(modbus_read_registers(ctx, 3011 - offset, 2, words), 2); // drive type code, low and high word
    QCOMPARE(words[0], uint16_t(0x0010));
    QCOMPARE(words[1], uint16_t(6));

    QCOMPARE(modbus_write_register(ctx, 9001 - offset, 123), 1);
    QCOMPARE(modbus_read_registers(ctx, 9001 - offset, 1, words), 1);
    QCOMPARE(words[0], uint16_t(123));

    // Both refusals come back as illegal data value. A failed call returns -1 and leaves the
    // libmodbus exception in errno.
    QCOMPARE(modbus_write_register(ctx, 9001 - offset, 0), -1); // below ACC's minimum
    QCOMPARE(errno, int(EMBXILVAL));
    QCOMPARE(modbus_write_register(ctx, 3202 - offset, 1), -1); // read-only
    QCOMPARE(errno, int(EMBXILVAL));
    QCOMPARE(modbus_read_registers(ctx, 2 - offset, 1, words), -1); // no such register
    QCOMPARE(errno, int(EMBXILADD));
    // The span is refused as a whole: 3011 and 3012 exist but 3013 does not, so the reply is
    // illegal address and no partial data comes back.
    QCOMPARE(modbus_read_registers(ctx, 3011 - offset, 3, words), -1); // 3013 is missing
    QCOMPARE(errno, int(EMBXILADD));
    // Read input registers (function 4) and write multiple registers (function 16) are refused as
    // illegal function, even at addresses that function 3 and function 6 serve.
    QCOMPARE(modbus_read_input_registers(ctx, 3303 - offset, 1, words), -1); // function 4
    QCOMPARE(errno, int(EMBXILFUN));
    uint16_t many[2] = {1, 2};
    QCOMPARE(modbus_write_registers(ctx, 9001 - offset, 2, many), -1); // function 16
    QCOMPARE(errno, int(EMBXILFUN));

    // The drive is still in step after the exceptions.
    QCOMPARE(modbus_read_registers(ctx, 9001 - offset, 1, words), 1);
    QCOMPARE(words[0], uint16_t(123));
    // This asks kdsim's own console for the stored value, which confirms that the write reached
    // the simulated drive and not only the reply.
    QCOMPARE(m_sim.value(tcp ? QStringLiteral("get 1 9001") : QStringLiteral("get 7 9001")), 123);
}

QTEST_GUILESS_MAIN(TestKdsimLibmodbus)
#include "tst_kdsim_libmodbus.moc"
