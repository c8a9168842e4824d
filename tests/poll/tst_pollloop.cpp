// The polling loop against kdsim over a pseudo-terminal: Start and Stop, the
// cycle of the window's reads, the end at a lost link or a silent drive, and
// the keypad going first on the line.

#include "drivefixture.h"
#include "keypadstandin.h"
#include "poll/pollloop.h"
#include "poll/pollnodes.h"
#include "protocol/driveregisters.h"

#include <QSignalSpy>
#include <QtTest>

#include <array>

namespace R = DriveRegister;

namespace {

// A window that reads its registers in order, one cycle after the other.
// With `wholeCycleTurn` the cycle is one turn on the line.
class Window : public PollLoop::Client {
public:
    explicit Window(QList<quint16> regs) : m_regs(std::move(regs)) {}

    bool nextRead(PollRead *read) override
    {
        if (m_next >= m_regs.size())
            return false;
        const quint16 reg = m_regs[m_next++];
        *read = {1, reg, !wholeCycleTurn};
        return true;
    }
    void takeAnswer(bool ok, quint16 value) override
    {
        const quint16 reg = m_regs[m_next - 1];
        if (ok)
            values[reg] = value;
        else
            ++failed;
        if (log)
            *log << QStringLiteral("W%1").arg(m_next);
    }
    void cycleEnded() override
    {
        m_next = 0;
        ++cycles;
    }
    int failuresForLoss() const override { return lossAfter; }

    bool wholeCycleTurn = false;
    int lossAfter = 0;
    QHash<quint16, quint16> values;
    int failed = 0;
    int cycles = 0;
    QStringList *log = nullptr;

private:
    QList<quint16> m_regs;
    int m_next = 0;
};

// A node table of five addresses.
struct NodeTable {
    static constexpr int NodeCount = 5;
    struct Node {
        bool present;
    };
    std::array<bool, NodeCount> present{};
    Node node(int a) const { return {present[size_t(a - 1)]}; }
};

} // namespace

class TestPollLoop : public QObject {
    Q_OBJECT

    QTemporaryDir m_settings;

private slots:
    void initTestCase() { DriveFixture::isolateSettings(m_settings.path()); }

    // Start reads the window's registers cycle after cycle; Stop ends the
    // loop, once, and the window leaves the line.
    void startAndStop()
    {
        DriveFixture fx;
        QVERIFY(fx.start({}));
        QVERIFY(fx.set(1, R::MotorCurrent, 123));
        QVERIFY(fx.set(1, R::OutputFrequency, 456));
        Window window({R::MotorCurrent, R::OutputFrequency});
        PollLoop loop(LinkScheduler::Role::Monitor, window);
        QSignalSpy finished(&loop, &PollLoop::finished);
        QSignalSpy lost(&loop, &PollLoop::linkLost);
        QVERIFY(!loop.start(nullptr)); // no line, no loop
        QVERIFY(loop.start(fx.state.scheduler.get()));
        QVERIFY(!loop.start(fx.state.scheduler.get())); // running already
        QVERIFY(loop.active());
        QVERIFY(fx.state.scheduler->windowPolling());
        QCOMPARE(window.cycles, 0); // the first cycle starts from the event loop
        QTRY_VERIFY_WITH_TIMEOUT(window.cycles >= 3, 10000);
        QCOMPARE(int(window.values.value(R::MotorCurrent)), 123);
        QCOMPARE(int(window.values.value(R::OutputFrequency)), 456);
        QVERIFY(loop.readsDone() >= 6);
        loop.stop();
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 5000);
        QVERIFY(!loop.active());
        QVERIFY(!fx.state.scheduler->windowPolling());
        QCOMPARE(fx.state.scheduler->pendingCount(), 0);
        QCOMPARE(window.failed, 0);
        QVERIFY(lost.isEmpty());
        loop.stop(); // stopped already: nothing more
        QCOMPARE(finished.count(), 1);
        QCOMPARE(fx.state.scheduler->pollsInsideTransaction(), 0);

        // Started again, it reads again from the first register.
        const int cycles = window.cycles;
        QVERIFY(fx.set(1, R::MotorCurrent, 77));
        QVERIFY(loop.start(fx.state.scheduler.get()));
        QTRY_VERIFY_WITH_TIMEOUT(window.cycles >= cycles + 2, 10000);
        QCOMPARE(int(window.values.value(R::MotorCurrent)), 77);
        loop.finish();
        QCOMPARE(finished.count(), 2);
    }

    // The link closed, or a drive silent for as many reads as the window
    // allows: the loop ends and says so, after `finished`. A window that
    // allows any number of failures keeps polling a silent drive.
    void lostLink_data()
    {
        QTest::addColumn<bool>("closeLink");
        QTest::addColumn<int>("lossAfter");
        QTest::addColumn<bool>("ends");
        QTest::newRow("link closed") << true << 0 << true;
        QTest::newRow("silent drive, loss after 2") << false << 2 << true;
        QTest::newRow("silent drive, never lost") << false << 0 << false;
    }
    void lostLink()
    {
        QFETCH(bool, closeLink);
        QFETCH(int, lossAfter);
        QFETCH(bool, ends);
        DriveFixture fx;
        QVERIFY(fx.start({}));
        Window window({R::MotorCurrent, R::OutputFrequency, R::MotorVoltage});
        window.lossAfter = lossAfter;
        PollLoop loop(LinkScheduler::Role::Diagnostics, window);
        QStringList events;
        connect(&loop, &PollLoop::finished, [&] { events << QStringLiteral("finished"); });
        connect(&loop, &PollLoop::linkLost, [&] { events << QStringLiteral("lost"); });
        QVERIFY(loop.start(fx.state.scheduler.get()));
        QTRY_VERIFY_WITH_TIMEOUT(window.cycles >= 2, 10000);
        if (closeLink)
            fx.state.link->closeLink();
        else
            QCOMPARE(fx.sim.command(QStringLiteral("fault noreply always")), QStringLiteral("OK"));
        if (ends) {
            QTRY_VERIFY_WITH_TIMEOUT(!loop.active(), 20000);
            QCOMPARE(events, (QStringList{"finished", "lost"}));
            QVERIFY(!fx.state.scheduler->windowPolling());
            if (!closeLink)
                QCOMPARE(window.failed, lossAfter - 1); // the last one ended the loop instead
        } else {
            const int cycles = window.cycles;
            QTRY_VERIFY_WITH_TIMEOUT(window.failed >= 4 && window.cycles >= cycles + 1, 20000);
            QVERIFY(loop.active());
            QVERIFY(events.isEmpty());
            QCOMPARE(fx.sim.command(QStringLiteral("fault off")), QStringLiteral("OK"));
            const int failed = window.failed;
            QVERIFY(fx.set(1, R::MotorVoltage, 399));
            QTRY_VERIFY_WITH_TIMEOUT(window.values.value(R::MotorVoltage) == 399, 20000);
            QVERIFY(window.failed <= failed + 1); // the read under way when the drive came back
            loop.stop();
            QTRY_VERIFY_WITH_TIMEOUT(!loop.active(), 10000);
            QCOMPARE(events, QStringList{"finished"});
        }
        QVERIFY(fx.ui.messages.isEmpty()); // what to tell the user is the window's business
    }

    // The keypad goes first: while it keeps asking, every turn of the window
    // is followed by one of the keypad's, and a window's turn of several
    // reads is never cut by it. A keypad holding the line pauses the window
    // until it closes.
    void keypadFirst_data()
    {
        QTest::addColumn<bool>("wholeCycleTurn");
        QTest::newRow("one read a turn") << false;
        QTest::newRow("one cycle a turn") << true;
    }
    void keypadFirst()
    {
        QFETCH(bool, wholeCycleTurn);
        DriveFixture fx;
        QVERIFY(fx.start({}));
        LinkScheduler &s = *fx.state.scheduler;
        QStringList log;
        Window window({R::MotorCurrent, R::OutputFrequency, R::MotorVoltage});
        window.wholeCycleTurn = wholeCycleTurn;
        window.log = &log;
        PollLoop loop(LinkScheduler::Role::Trend, window);
        KeypadStandIn keypad(&s);
        loop.setKeypadHost(&keypad);
        QVERIFY(loop.start(&s));
        QTRY_VERIFY_WITH_TIMEOUT(window.cycles >= 1, 10000);
        // Asked for while the loop runs, the keypad opens when the window hands the line over.
        loop.requestKeypad();
        QCOMPARE(keypad.shown, 0);
        QTRY_COMPARE_WITH_TIMEOUT(keypad.shown, 1, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(keypad.turns >= 6, 10000);
        const int keypadTurns = keypad.turns;
        const int cycles = window.cycles;
        QTRY_VERIFY_WITH_TIMEOUT(window.cycles >= cycles + 3, 10000);
        const int windowTurns = (window.cycles - cycles) * (wholeCycleTurn ? 1 : 3);
        QVERIFY2(qAbs((keypad.turns - keypadTurns) - windowTurns) <= 3,
                 qPrintable(QStringLiteral("%1 keypad turns beside %2 window turns")
                                .arg(keypad.turns - keypadTurns)
                                .arg(windowTurns)));
        QVERIFY(log.size() >= 3);

        // A keypad that keeps the line: the window's read waits and shows as paused.
        keypad.handsBack = false;
        QTRY_VERIFY_WITH_TIMEOUT(loop.paused(), 5000);
        QVERIFY(s.turnHeldBy(LinkScheduler::Role::Keypad));
        const int reads = loop.readsDone();
        QTest::qWait(200);
        QCOMPARE(loop.readsDone(), reads);
        // Stop withdraws the waiting read: the loop ends at once.
        QSignalSpy finished(&loop, &PollLoop::finished);
        const int requests = fx.requests();
        loop.stop();
        QCOMPARE(finished.count(), 1);
        QCOMPARE(loop.readsDone(), reads);
        QCOMPARE(fx.requests(), requests);
        QVERIFY(!loop.paused());
        // Closed, the keypad gives the line up; a new run reads at once.
        loop.closeKeypad();
        QCOMPARE(keypad.closed, 1);
        QVERIFY(!s.turnHeldBy(LinkScheduler::Role::Keypad));
        QVERIFY(loop.start(&s));
        QTRY_VERIFY_WITH_TIMEOUT(loop.readsDone() >= 3, 10000);
        loop.finish();
        QCOMPARE(s.pollsInsideTransaction(), 0);
    }

    // Not running, "HMI Panel (Keypad)" opens the keypad at once; an open
    // keypad is only brought to the front.
    void keypadBesideAStoppedLoop()
    {
        Window window({R::MotorCurrent});
        PollLoop loop(LinkScheduler::Role::Monitor, window);
        loop.requestKeypad(); // no keypad in this program: nothing
        KeypadStandIn keypad(nullptr);
        loop.setKeypadHost(&keypad);
        loop.requestKeypad();
        QCOMPARE(keypad.shown, 1);
        QVERIFY(loop.keypadOpen());
        loop.requestKeypad();
        QCOMPARE(keypad.shown, 2);
        loop.closeKeypad();
        QVERIFY(!loop.keypadOpen());
        loop.closeKeypad();
        QCOMPARE(keypad.closed, 1);
    }

    void nodeTexts()
    {
        QCOMPARE(PollNodes::nodeText(3), QStringLiteral("Node 003"));
        QCOMPARE(PollNodes::nodeText(254), QStringLiteral("Node 254"));
        QCOMPARE(PollNodes::addressOfNodeText(QStringLiteral("Node 017")), 17);
        QCOMPARE(PollNodes::addressOfNodeText(QStringLiteral("No Network")), 0);
        NodeTable table;
        table.present[1] = table.present[4] = true;
        QCOMPARE(PollNodes::presentAddresses(table), (QList<int>{2, 5}));
    }
};

QTEST_MAIN(TestPollLoop)
#include "tst_pollloop.moc"
