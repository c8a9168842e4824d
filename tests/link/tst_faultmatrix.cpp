// Every fault kdsim can inject, for reads and writes, over RTU (with and without
// an echoing adapter, and through a TCP gateway) and TCP, hitting the first attempt, the first five or
// every attempt: the attempts made, the "Error Detected" dialogs shown, the
// value returned and what the drive holds.
// The dialog is answered Retry once, then Abort.
#include "linkfixture.h"

#include <QtTest>

namespace {

constexpr quint16 Reg = 8602;
constexpr quint16 Held = 601;    // what the drive holds before the request
constexpr quint16 Written = 603; // what a write sends

enum Op { Read, Write };
// RtuEcho: a two-wire adapter that hears its own transmission; RtuTcp: RTU frames
// on a TCP connection to a serial device server.
enum Line { Rtu, Tcp, RtuEcho, RtuTcp };
enum Hits { First = 1, FirstFive = 5, Every = 0 };

} // namespace

class TestFaultMatrix : public QObject {
    Q_OBJECT
    LinkFixture *m_rtu = nullptr;
    LinkFixture *m_tcp = nullptr;
    LinkFixture *m_echo = nullptr;
    LinkFixture *m_rtuTcp = nullptr;

private slots:
    void initTestCase()
    {
        m_rtu = new LinkFixture;
        m_tcp = new LinkFixture;
        // The program's default response delay: a 100 ms reply time-out.
        QVERIFY(m_rtu->start({}, 10));
        QVERIFY(m_tcp->start({"--tcp", "127.0.0.1:0"}, 10));
        m_echo = new LinkFixture;
        QVERIFY(m_echo->start({"--echo"}, 10));
        m_rtuTcp = new LinkFixture;
        QVERIFY(m_rtuTcp->start({"--rtu-tcp", "127.0.0.1:0"}, 10));
    }
    void cleanupTestCase()
    {
        delete m_rtu;
        delete m_tcp;
        delete m_echo;
        delete m_rtuTcp;
    }

    void matrix_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("op");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("hits");
        QTest::addColumn<int>("attempts");
        QTest::addColumn<int>("dialogs");
        QTest::addColumn<bool>("success");

        // RTU: five silent attempts, then the dialog; Retry gives one more attempt
        // and every later failure asks again.
        const QStringList rtuFaults{"noreply", "badcrc",      "wrongstation", "short",
                                    "garbage", "exception 4", "exception 2",  "delay %1"};
        for (int op : {Read, Write}) {
            for (const QString &fault : rtuFaults) {
                const bool missing = fault == QLatin1String("exception 2");
                if (op == Write && missing)
                    continue; // a write to a register the drive lacks counts as done
                const bool refused = (op == Write && fault.startsWith(QLatin1String("exception"))) || missing;
                const char *opName = op == Read ? "read" : "write";
                if (refused) {
                    // A drive that refuses a write, or has no such register, is asked
                    // once: the dialog comes at once.
                    QTest::addRow("rtu %s %s first", opName, qPrintable(fault))
                        << int(Rtu) << op << fault << int(First) << 2 << 1 << true;
                    QTest::addRow("rtu %s %s five", opName, qPrintable(fault))
                        << int(Rtu) << op << fault << int(FirstFive) << 2 << 2 << false;
                    QTest::addRow("rtu %s %s every", opName, qPrintable(fault))
                        << int(Rtu) << op << fault << int(Every) << 2 << 2 << false;
                    continue;
                }
                if (fault.startsWith(QLatin1String("delay"))) {
                    // A reply later than the time-out answers the retry, which asks the very
                    // same thing: however many replies come late, the second attempt has one.
                    QTest::addRow("rtu %s late first", opName)
                        << int(Rtu) << op << fault << int(First) << 2 << 0 << true;
                    QTest::addRow("rtu %s late five", opName)
                        << int(Rtu) << op << fault << int(FirstFive) << 2 << 0 << true;
                    QTest::addRow("rtu %s late every", opName)
                        << int(Rtu) << op << fault << int(Every) << 2 << 0 << true;
                    // The same with an adapter that echoes the request at once and the reply late.
                    QTest::addRow("echo %s late echo first", opName)
                        << int(RtuEcho) << op << QStringLiteral("echo-late %1") << int(First) << 2 << 0 << true;
                    QTest::addRow("echo %s late echo five", opName)
                        << int(RtuEcho) << op << QStringLiteral("echo-late %1") << int(FirstFive) << 2 << 0 << true;
                    QTest::addRow("echo %s late echo every", opName)
                        << int(RtuEcho) << op << QStringLiteral("echo-late %1") << int(Every) << 2 << 0 << true;
                    continue;
                }
                QTest::addRow("rtu %s %s first", opName, qPrintable(fault))
                    << int(Rtu) << op << fault << int(First) << 2 << 0 << true;
                QTest::addRow("rtu %s %s five", opName, qPrintable(fault))
                    << int(Rtu) << op << fault << int(FirstFive) << 6 << 1 << true;
                QTest::addRow("rtu %s %s every", opName, qPrintable(fault))
                    << int(Rtu) << op << fault << int(Every) << 6 << 2 << false;
            }
        }
        // RTU over TCP: the serial line's rules, since a line is behind the gateway.
        const QStringList gatewayFaults{"noreply", "badcrc", "wrongstation", "exception 4", "delay %1"};
        for (int op : {Read, Write}) {
            for (const QString &fault : gatewayFaults) {
                const char *opName = op == Read ? "read" : "write";
                if (op == Write && fault.startsWith(QLatin1String("exception"))) {
                    QTest::addRow("rtu-tcp write %s first", qPrintable(fault))
                        << int(RtuTcp) << op << fault << int(First) << 2 << 1 << true;
                    QTest::addRow("rtu-tcp write %s every", qPrintable(fault))
                        << int(RtuTcp) << op << fault << int(Every) << 2 << 2 << false;
                    continue;
                }
                if (fault.startsWith(QLatin1String("delay"))) {
                    // The late reply is set aside and the request asked again.
                    QTest::addRow("rtu-tcp %s late first", opName)
                        << int(RtuTcp) << op << fault << int(First) << 2 << 0 << true;
                    QTest::addRow("rtu-tcp %s late every", opName)
                        << int(RtuTcp) << op << fault << int(Every) << 2 << 0 << true;
                    continue;
                }
                QTest::addRow("rtu-tcp %s %s first", opName, qPrintable(fault))
                    << int(RtuTcp) << op << fault << int(First) << 2 << 0 << true;
                QTest::addRow("rtu-tcp %s %s five", opName, qPrintable(fault))
                    << int(RtuTcp) << op << fault << int(FirstFive) << 6 << 1 << true;
                QTest::addRow("rtu-tcp %s %s every", opName, qPrintable(fault))
                    << int(RtuTcp) << op << fault << int(Every) << 6 << 2 << false;
            }
        }
        // TCP: the dialog at the first failure.
        const QStringList tcpFaults{"noreply", "short", "garbage", "exception 4", "exception 2", "delay %1"};
        for (int op : {Read, Write}) {
            for (const QString &fault : tcpFaults) {
                if (op == Write && fault == QLatin1String("exception 2"))
                    continue;
                const char *opName = op == Read ? "read" : "write";
                if (fault.startsWith(QLatin1String("delay"))) {
                    // Retry after the dialog asks the very same thing: the late reply answers it.
                    QTest::addRow("tcp %s late first", opName)
                        << int(Tcp) << op << fault << int(First) << 2 << 1 << true;
                    QTest::addRow("tcp %s late five", opName)
                        << int(Tcp) << op << fault << int(FirstFive) << 2 << 1 << true;
                    QTest::addRow("tcp %s late every", opName)
                        << int(Tcp) << op << fault << int(Every) << 2 << 1 << true;
                    continue;
                }
                QTest::addRow("tcp %s %s first", opName, qPrintable(fault))
                    << int(Tcp) << op << fault << int(First) << 2 << 1 << true;
                QTest::addRow("tcp %s %s five", opName, qPrintable(fault))
                    << int(Tcp) << op << fault << int(FirstFive) << 2 << 2 << false;
                QTest::addRow("tcp %s %s every", opName, qPrintable(fault))
                    << int(Tcp) << op << fault << int(Every) << 2 << 2 << false;
            }
        }
    }

    void matrix()
    {
        QFETCH(int, line);
        QFETCH(int, op);
        QFETCH(QString, fault);
        QFETCH(int, hits);
        QFETCH(int, attempts);
        QFETCH(int, dialogs);
        QFETCH(bool, success);

        LinkFixture &f = line == Tcp ? *m_tcp : line == RtuEcho ? *m_echo : line == RtuTcp ? *m_rtuTcp : *m_rtu;
        QVERIFY(f.link->online());
        QVERIFY(f.cmd(QStringLiteral("fault off")));
        QVERIFY(f.cmd(QStringLiteral("set 1 %1 %2").arg(Reg).arg(Held)));
        // Late by half a reply time-out beyond it.
        const int late = f.settings.replyTimeoutMs() * 3 / 2;
        const QString kind = fault.contains(QLatin1String("%1")) ? fault.arg(late) : fault;
        const QString count = hits == Every ? QStringLiteral("always") : QString::number(hits);
        QVERIFY(f.cmd(QStringLiteral("fault %1 %2").arg(kind, count)));
        f.ui.commErrors.clear();
        f.ui.commAnswers = {Ui::Retry};

        const int before = f.requests();
        bool ok;
        quint16 value = 0;
        if (op == Read) {
            const RegisterRead r = f.link->readRegister(1, Reg);
            ok = r.success;
            value = r.value;
        } else {
            ok = f.link->writeRegister(1, Reg, Written);
        }
        QVERIFY(f.cmd(QStringLiteral("fault off")));
        // A late reply still on its way lands before the next row.
        if (kind != fault)
            QTest::qWait(2 * late);

        QCOMPARE(ok, success);
        QCOMPARE(f.ui.commErrors.size(), dialogs);
        QCOMPARE(f.requests() - before, attempts);
        if (op == Read && ok)
            QCOMPARE(value, Held);
        if (op == Write && ok)
            QCOMPARE(f.sim.value(QStringLiteral("get 1 %1").arg(Reg)), int(Written));
        QVERIFY(f.ui.messages.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestFaultMatrix)
#include "tst_faultmatrix.moc"
