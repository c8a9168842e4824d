// A drive slower than the reply time-out for a while: replies 1.5, 3 and 10
// time-outs late, for one, two or three replies in a row or for every reply,
// over RTU (with and without an echoing adapter) and TCP. Reads of registers
// that hold different values, and writes read back, run through the slow
// period: every value is the register's own, or the operation fails and says
// so. Afterwards the line serves every request right again.
#include "linkfixture.h"

#include <QtTest>

namespace {

enum Line { Rtu, RtuEcho, Tcp };

constexpr quint16 Registers[] = {3017, 3201, 3206, 3250, 8602};
constexpr quint16 Values[] = {1017, 1201, 1206, 1250, 1602};
constexpr int Written = 4;     // the register the writes go to
constexpr int Operations = 12; // per row

} // namespace

class TestSlowDrive : public QObject {
    Q_OBJECT
    LinkFixture *m_fixture[3] = {};

    bool resetValues(LinkFixture &f)
    {
        for (int k = 0; k < 5; ++k)
            if (!f.cmd(QStringLiteral("set 1 %1 %2").arg(Registers[k]).arg(Values[k])))
                return false;
        return true;
    }

private slots:
    void initTestCase()
    {
        const QList<QStringList> args{{}, {"--echo"}, {"--tcp", "127.0.0.1:0"}};
        for (int line : {Rtu, RtuEcho, Tcp}) {
            m_fixture[line] = new LinkFixture;
            // The program's default response delay: a 100 ms reply time-out.
            QVERIFY(m_fixture[line]->start(args[line], 10));
        }
    }
    void cleanupTestCase()
    {
        for (LinkFixture *f : m_fixture)
            delete f;
    }

    void slowPeriod_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("lateTenths"); // lateness in tenths of the reply time-out
        QTest::addColumn<int>("run");        // late replies in a row, 0 = every reply
        const char *lineNames[] = {"rtu", "echo", "tcp"};
        for (int line : {Rtu, RtuEcho, Tcp})
            for (int late : {15, 30, 100})
                for (int run : {1, 2, 3, 0})
                    QTest::addRow("%s %d.%dx %s", lineNames[line], late / 10, late % 10,
                                  run ? qPrintable(QStringLiteral("%1 in a row").arg(run)) : "every")
                        << line << late << run;
    }

    void slowPeriod()
    {
        QFETCH(int, line);
        QFETCH(int, lateTenths);
        QFETCH(int, run);
        LinkFixture &f = *m_fixture[line];
        QVERIFY(f.link->online());
        QVERIFY(f.cmd(QStringLiteral("fault off")));
        QVERIFY(resetValues(f));

        const int lateMs = f.settings.replyTimeoutMs() * lateTenths / 10;
        // An echoing adapter returns the request at once, whatever the drive does.
        const QString kind = line == RtuEcho ? QStringLiteral("echo-late") : QStringLiteral("delay");
        QVERIFY(f.cmd(QStringLiteral("fault %1 %2 %3")
                          .arg(kind)
                          .arg(lateMs)
                          .arg(run ? QString::number(run) : QStringLiteral("always"))));
        f.ui.commErrors.clear();
        quint16 held[5];
        std::copy(std::begin(Values), std::end(Values), held);
        int wrong = 0, failed = 0, good = 0;
        for (int i = 0; i < Operations; ++i) {
            const int k = (i * 3 + 1) % 5;
            if (i % 4 == 3) {
                // A write, then the register read back below.
                const quint16 value = quint16(2000 + i);
                const bool loud = i % 8 == 7;
                const int dialogs = int(f.ui.commErrors.size());
                const bool ok = loud ? f.link->writeRegister(1, Registers[Written], value)
                                     : f.link->writeRegisterQuiet(1, Registers[Written], value);
                if (ok) {
                    held[Written] = value;
                    ++good;
                } else {
                    ++failed;
                    // The drive may still act on a write it did not confirm.
                    held[Written] = quint16(f.sim.value(QStringLiteral("get 1 %1").arg(Registers[Written])));
                    if (loud)
                        QVERIFY2(f.ui.commErrors.size() > dialogs, "a failed write went unsaid");
                }
                continue;
            }
            const bool loud = i % 3 == 0;
            const int dialogs = int(f.ui.commErrors.size());
            const RegisterRead r =
                loud ? f.link->readRegister(1, Registers[k]) : f.link->readRegisterQuiet(1, Registers[k]);
            if (!r.success) {
                ++failed;
                if (loud)
                    QVERIFY2(f.ui.commErrors.size() > dialogs, "a failed read went unsaid");
                continue;
            }
            ++good;
            if (r.value != held[k]) {
                ++wrong;
                qWarning("operation %d: register %d read %d, holds %d", i, Registers[k], r.value, held[k]);
            }
        }
        QVERIFY(f.cmd(QStringLiteral("fault off")));
        qInfo("%d right, %d failed, %d wrong", good, failed, wrong);
        QCOMPARE(wrong, 0);
        if (run == 1 && lateTenths <= 30 && line != Tcp)
            QCOMPARE(failed, 0); // one late reply is served by the silent retry

        // The slow period is over: once the drive has answered what it still
        // owed, every register reads right again.
        QTest::qWait(lateMs + 2 * f.settings.replyTimeoutMs());
        for (int k = 0; k < 5; ++k) {
            const RegisterRead r = f.link->readRegisterQuiet(1, Registers[k]);
            QVERIFY2(r.success, qPrintable(QStringLiteral("register %1 after the slow period").arg(Registers[k])));
            QCOMPARE(r.value, held[k]);
        }
        QVERIFY(f.ui.messages.isEmpty());
    }

    // Replies to a command of another session on the same line (a drive that
    // answered after that session had given up and gone) are not taken for
    // the first replies of the next one.
    void repliesOfAnEarlierSessionAreNotTaken()
    {
        LinkFixture &f = *m_fixture[Rtu];
        QVERIFY(f.cmd(QStringLiteral("fault off")));
        QVERIFY(resetValues(f));
        const int lateMs = 8 * f.settings.replyTimeoutMs();
        QVERIFY(f.cmd(QStringLiteral("fault delay %1 1").arg(lateMs)));
        QVERIFY(!f.link->readRegisterQuiet(1, Registers[0]).success);
        // Closing waits for the owed replies; the next session starts on a quiet line.
        f.link->closeLink();
        f.link->openLink();
        QVERIFY(f.link->online());
        for (int k = 1; k < 5; ++k) {
            const RegisterRead r = f.link->readRegisterQuiet(1, Registers[k]);
            QVERIFY(r.success);
            QCOMPARE(r.value, Values[k]);
        }
    }

    // A write whose reply echoes another value answers an earlier write of
    // the same register: it is not this write's confirmation.
    void lateReplyOfAnEarlierWriteIsNotTaken()
    {
        LinkFixture &f = *m_fixture[Rtu];
        QVERIFY(f.cmd(QStringLiteral("fault off")));
        const int lateMs = 3 * f.settings.replyTimeoutMs() / 2;
        QVERIFY(f.cmd(QStringLiteral("fault delay %1 5").arg(lateMs)));
        QVERIFY(!f.link->writeRegisterQuiet(1, Registers[Written], 11) ||
                f.sim.value(QStringLiteral("get 1 %1").arg(Registers[Written])) == 11);
        QVERIFY(f.cmd(QStringLiteral("fault off")));
        QVERIFY(f.link->writeRegisterQuiet(1, Registers[Written], 22));
        QCOMPARE(f.sim.value(QStringLiteral("get 1 %1").arg(Registers[Written])), 22);
        const RegisterRead r = f.link->readRegisterQuiet(1, Registers[Written]);
        QVERIFY(r.success);
        QCOMPARE(r.value, quint16(22));
    }
};

QTEST_GUILESS_MAIN(TestSlowDrive)
#include "tst_slowdrive.moc"
