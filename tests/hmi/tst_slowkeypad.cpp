// The keypad's poll on a drive whose replies come late for a while, from the
// start of a poll and from its middle: every state, lamp, limit and monitor
// value it shows is the drive's own, or it shows "Warning Communication
// Lost"; once the drive answers in time again the displays are right and the
// warning is gone. One kdsim per line serves every row.

#include "drivefixture.h"
#include "hmi/keypadcontroller.h"
#include "params/parameterdatabase.h"
#include "protocol/driveregisters.h"
#include "slowline.h"

#include <QtTest>

#include <array>
#include <map>
#include <memory>

using namespace DriveRegister;

namespace {

// What the poll reads, each at a distinct value: a drive at current limit
// (CLI), under PC control turned to reverse, not running, without a fault.
const std::array<std::pair<int, int>, 8> Held = {{
    {StatusWord, 0x0001},
    {DriveStatusWord, 0x0002},
    {ExtendedStatusWord, 0x0800},
    {3104, 473}, // maximum frequency 47.3 Hz
    {MaxSpeedReference, 1417},
    {CommandChannel, 10},
    {ReferenceChannel, 164},
    {CommandWord, 0x080E},
}};

// The five monitor lines: signal, register and held value.
struct MonitorPlan {
    const char *signal;
    int reg;
    int raw;
};
const std::array<MonitorPlan, 5> Monitors = {{
    {"Motor Current", MotorCurrent, 123},
    {"Output Frequency", OutputFrequency, 456},
    {"Output Torque", MotorTorque, 78},
    {"Motor Voltage", MotorVoltage, 398},
    {"AC Input Voltage", MainsVoltage, 4321},
}};

// The position of a row's slow period: from the start of a poll (its status
// reads), or from its fourth read on (the limits, lamps and monitor).
constexpr int PollStart = 0;
constexpr int MidPoll = 3;

// One keypad on the line for one row, with a check of its displays after every poll.
struct Keypad {
    explicit Keypad(SlowLine &line) : l(line)
    {
        ProgramState &s = l.state;
        KeypadContext c{s.db, s.comm, s.network, s.settings, l.ui, s.link.get(), s.scheduler.get()};
        k = std::make_unique<KeypadController>(c);
        QObject::connect(k.get(), &KeypadController::polled, k.get(), [this] { check(); });
    }

    void open()
    {
        k->open();
        const QStringList names = k->signalList().names();
        for (int i = 0; i < 5; ++i) {
            const MonitorPlan &m = Monitors[size_t(i)];
            const int entry = int(names.indexOf(QLatin1String(m.signal)));
            k->chooseMonitor(i, entry);
            const SignalDefinition &def = l.state.db.signalTable()[k->signalList().signalPosition(entry)];
            const QString text = keypadValueText(keypadMonitorValue(def, quint16(m.raw), 47.3, 10));
            expected[size_t(i)] = i == 0 ? text : text + QLatin1Char(' ') + def.unit;
        }
    }

    void check()
    {
        ++polls;
        const KeypadDisplay &d = k->display();
        auto expect = [&](const QString &what, const QString &shown, const QString &truth) {
            if (shown != truth)
                wrong << QStringLiteral("poll %1: %2 showed %3, the drive says %4").arg(polls).arg(what, shown, truth);
        };
        auto yes = [](bool b) { return b ? QStringLiteral("on") : QStringLiteral("off"); };
        // Nothing shown yet, or a text that marks the reading as not current, is no value.
        auto shown = [](const QString &text) { return !text.isEmpty() && text != KeypadController::NotCurrent; };
        // Before the first poll that got through (and while the drive is lost) there is no state.
        if (d.stateText.isEmpty())
            return;
        expect(QStringLiteral("the state"), d.stateText, QStringLiteral("CLI"));
        if (shown(d.maxFrequencyText))
            expect(QStringLiteral("the maximum frequency"), d.maxFrequencyText, QStringLiteral("47.3"));
        expect(QStringLiteral("the largest reference"), QString::number(k->maxReference()), QStringLiteral("1417"));
        expect(QStringLiteral("the command channel lamp"), yes(d.commandChannelLamp), yes(true));
        expect(QStringLiteral("the reference channel lamp"), yes(d.referenceChannelLamp), yes(true));
        expect(QStringLiteral("the reverse lamp"), yes(d.reverseLamp), yes(true));
        expect(QStringLiteral("the forward lamp"), yes(d.forwardLamp), yes(false));
        expect(QStringLiteral("the run lamp"), yes(d.runLamp), yes(false));
        expect(QStringLiteral("the fault lamp"), yes(d.faultLamp), yes(false));
        expect(QStringLiteral("the caption"), d.caption, QStringLiteral("KD Series Drive HMI : ONLINE (PC Control)"));
        if (shown(d.mainText) && d.mainText != QLatin1String("0")) // 0 until the main monitor's turn came
            expect(QStringLiteral("the main display"), d.mainText, expected[0]);
        for (int i = 1; i < 5; ++i)
            if (shown(d.smallLines[size_t(i - 1)]))
                expect(QStringLiteral("monitor %1").arg(i), d.smallLines[size_t(i - 1)], expected[size_t(i)]);
    }

    // Every display holds a value and the last poll got through.
    bool allShown() const
    {
        const KeypadDisplay &d = k->display();
        for (const QString &line : d.smallLines)
            if (line.isEmpty() || line == KeypadController::NotCurrent)
                return false;
        return d.mainText != QLatin1String("0") && d.mainText != KeypadController::NotCurrent &&
               !d.stateText.isEmpty() && d.maxFrequencyText == QLatin1String("47.3") && !d.communicationLost;
    }

    SlowLine &l;
    std::unique_ptr<KeypadController> k;
    std::array<QString, 5> expected;
    int polls = 0;
    QStringList wrong;
};

} // namespace

class TestSlowKeypad : public QObject {
    Q_OBJECT

    // A line with its keypad, open across the rows.
    struct KeypadLine {
        SlowLine line;
        std::unique_ptr<Keypad> keypad;
    };

    QTemporaryDir m_settings;
    std::map<int, std::unique_ptr<KeypadLine>> m_lines;

    KeypadLine *line(SlowLineKind kind)
    {
        std::unique_ptr<KeypadLine> &kl = m_lines[int(kind)];
        if (kl)
            return kl.get();
        kl = std::make_unique<KeypadLine>();
        SlowLine &l = kl->line;
        if (!l.start(kind))
            return nullptr;
        bool ok = true;
        for (const auto &[reg, value] : Held)
            ok = ok && l.hold(reg, value);
        for (const MonitorPlan &m : Monitors)
            ok = ok && l.hold(m.reg, m.raw);
        if (!ok)
            return nullptr;
        kl->keypad = std::make_unique<Keypad>(l);
        kl->keypad->open();
        return kl.get();
    }

private slots:
    void initTestCase() { DriveFixture::isolateSettings(m_settings.path()); }
    void cleanupTestCase()
    {
        for (auto &[kind, kl] : m_lines)
            if (kl && kl->keypad)
                kl->keypad->k->closed();
        m_lines.clear();
    }

    void slowReplies_data()
    {
        SlowRows::addColumns();
        QTest::addColumn<int>("at");
        for (SlowLineKind kind : {SlowLineKind::Rtu, SlowLineKind::Echo, SlowLineKind::Tcp})
            for (int late : SlowRows::LateMs)
                for (int run : SlowRows::Runs)
                    for (int at : {PollStart, MidPoll})
                        SlowRows::addRow(kind, late, run,
                                         at == PollStart ? QStringLiteral(", poll start")
                                                         : QStringLiteral(", mid-poll"))
                            << at;
    }

    void slowReplies()
    {
        QFETCH(int, line);
        QFETCH(int, lateMs);
        QFETCH(int, run);
        QFETCH(int, at);
        KeypadLine *kl = this->line(SlowLineKind(line));
        QVERIFY(kl);
        SlowLine &l = kl->line;
        Keypad &kp = *kl->keypad;
        // Every display right, the line clean: the previous row left it so.
        QVERIFY(QTest::qWaitFor([&] { return kp.allShown() && l.watch->goodInRow >= SlowLine::CleanRun; }, 20000));
        QVERIFY2(kp.wrong.isEmpty(), qPrintable(kp.wrong.join(QLatin1Char('\n'))));
        l.ui.messages.clear();
        l.ui.commErrors.clear();

        // The slow period, from the next poll's start or from its middle on.
        bool armed = false;
        QSignalSpy polled(kp.k.get(), &KeypadController::polled);
        QVERIFY(polled.wait(5000));
        l.slowAfter(at, lateMs, run, &armed);
        QVERIFY(QTest::qWaitFor([&] { return armed; }, 5000));
        // It ends when the line is clean again; the keypad may warn meanwhile.
        QVERIFY(l.waitOut(run, [] { return false; }));
        // Right again, and the warning gone, once the drive answers in time.
        const int polls = kp.polls;
        QVERIFY(QTest::qWaitFor([&] { return kp.polls >= polls + 2 && kp.allShown(); }, 30000));
        QVERIFY2(kp.wrong.isEmpty(), qPrintable(kp.wrong.join(QLatin1Char('\n'))));
        QVERIFY(!kp.k->display().communicationLost);
        QVERIFY(l.ui.messages.isEmpty()); // nothing waited to be sent: no message
        QVERIFY(l.ui.commErrors.isEmpty());
        QCOMPARE(l.state.scheduler->pollsInsideTransaction(), 0);
    }
};

QTEST_MAIN(TestSlowKeypad)
#include "tst_slowkeypad.moc"
