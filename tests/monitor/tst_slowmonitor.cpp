// The monitor panel's loop on a drive whose replies come late for a while:
// every reading and PI point the panel shows is the drive's own value, or
// the panel stops with its message; once the drive answers in time again the
// readings are right again. One kdsim per line serves every row.

#include "drivefixture.h"
#include "monitor/monitorcontroller.h"
#include "monitor/monitorkeys.h"
#include "protocol/driveregisters.h"
#include "slowline.h"

#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

#include <array>
#include <map>
#include <memory>

namespace R = DriveRegister;

namespace {

// The four channels: signal, register, held value and the text it shows.
struct ChannelPlan {
    const char *signal;
    int reg;
    int raw;
    const char *text;
};
const std::array<ChannelPlan, 4> Channels = {{
    {"Motor Current", R::MotorCurrent, 123, "12.3"},
    {"Output Frequency", R::OutputFrequency, 456, "45.6"},
    {"Output Torque", R::MotorTorque, 78, "7.8"},
    {"Motor Voltage", R::MotorVoltage, 398, "398"},
}};

// The PI chart's registers with distinct values: feedback 25 %, input 13 %, output 75 %.
const std::array<std::pair<int, int>, 6> PiHeld = {{
    {R::PiFeedbackMin, 11},
    {R::PiFeedbackMax, 1000},
    {R::PiOutputMax, 800},
    {R::PiFeedback, 250},
    {R::PiError, 130},
    {R::PiOutput, 600},
}};
constexpr double PiFeedback = 25.0, PiInput = 13.0, PiOutput = 75.0;

// One panel on the line for one row, with a check of everything it shows.
struct Panel {
    explicit Panel(SlowLine &line) : l(line)
    {
        ProgramState &s = l.state;
        MonitorContext c{s.db, s.comm, s.network, s.project, l.ui, store, s.link.get(), s.scheduler.get(), nullptr};
        m = std::make_unique<MonitorController>(c);
        m->prepare();
        for (int n = 0; n < 4; ++n)
            m->setChoice(n, m->signalList().choiceOf(QLatin1String(Channels[size_t(n)].signal)));
        QObject::connect(m.get(), &MonitorController::readingChanged, m.get(), [this](int n) {
            ++shown[size_t(n)];
            const QString text = m->channel(n).reading.text;
            if (text != QLatin1String(Channels[size_t(n)].text))
                wrong << QStringLiteral("%1 showed %2, the drive holds %3")
                             .arg(QLatin1String(Channels[size_t(n)].signal), text,
                                  QLatin1String(Channels[size_t(n)].text));
        });
        QObject::connect(m.get(), &MonitorController::piPointAdded, m.get(),
                         [this](double, double feedback, double input, double output) {
                             ++piPoints;
                             if (!qFuzzyCompare(feedback, PiFeedback) || !qFuzzyCompare(input, PiInput) ||
                                 !qFuzzyCompare(output, PiOutput))
                                 wrong << QStringLiteral("the PI chart showed %1 / %2 / %3 %, the drive holds %4 / "
                                                         "%5 / %6 %")
                                              .arg(feedback)
                                              .arg(input)
                                              .arg(output)
                                              .arg(PiFeedback)
                                              .arg(PiInput)
                                              .arg(PiOutput);
                         });
        QObject::connect(m.get(), &MonitorController::loopFinished, m.get(), [this] { ++finished; });
    }

    // Every channel and the PI chart showed at least `count` values since `mark()`.
    bool allShownSinceMark(int count) const
    {
        for (int n = 0; n < 4; ++n)
            if (shown[size_t(n)] - marked[size_t(n)] < count)
                return false;
        return piPoints - markedPi >= count;
    }
    void mark()
    {
        marked = shown;
        markedPi = piPoints;
    }

    bool stop()
    {
        if (!m->loopActive())
            return true;
        m->stop();
        return QTest::qWaitFor([this] { return !m->loopActive(); }, 20000);
    }

    SlowLine &l;
    QSettings store;
    std::unique_ptr<MonitorController> m;
    std::array<int, 4> shown{}, marked{};
    int piPoints = 0, markedPi = 0, finished = 0;
    QStringList wrong;
};

} // namespace

class TestSlowMonitor : public QObject {
    Q_OBJECT

    QTemporaryDir m_settings;
    std::map<int, std::unique_ptr<SlowLine>> m_lines;

    SlowLine *line(SlowLineKind kind)
    {
        std::unique_ptr<SlowLine> &l = m_lines[int(kind)];
        if (l)
            return l.get();
        l = std::make_unique<SlowLine>();
        if (!l->start(kind))
            return nullptr;
        bool ok =
            l->hold(R::PiAssignment, 1) && l->hold(R::PiGain, 150) && l->hold(R::PiIntegral, 25) && l->hold(3104, 473);
        for (const ChannelPlan &c : Channels)
            ok = ok && l->hold(c.reg, c.raw);
        for (const auto &[reg, value] : PiHeld)
            ok = ok && l->hold(reg, value);
        return ok ? l.get() : nullptr;
    }

private slots:
    void initTestCase() { DriveFixture::isolateSettings(m_settings.path()); }
    void cleanupTestCase() { m_lines.clear(); }

    void slowReplies_data()
    {
        SlowRows::addColumns();
        SlowRows::addGrid(SlowLineKind::Rtu);
        SlowRows::addGrid(SlowLineKind::Echo);
        SlowRows::addGrid(SlowLineKind::Tcp);
    }

    void slowReplies()
    {
        QFETCH(int, line);
        QFETCH(int, lateMs);
        QFETCH(int, run);
        SlowLine *l = this->line(SlowLineKind(line));
        QVERIFY(l);
        QString why;
        QVERIFY2(l->settle(R::MotorCurrent, &why), qPrintable(why));
        l->ui.messages.clear();
        l->ui.commErrors.clear();

        Panel p(*l);
        QVERIFY(p.m->start());
        QVERIFY(QTest::qWaitFor([&] { return p.allShownSinceMark(1) || p.finished; }, 20000));
        QVERIFY2(p.wrong.isEmpty(), qPrintable(p.wrong.join(QLatin1Char('\n'))));
        QCOMPARE(p.finished, 0);

        // The slow period, from the next reply on.
        QVERIFY(l->slowPeriod(lateMs, run, [&] { return p.finished > 0; }));
        if (p.finished > 0) {
            // Stopped as designed: with its message, and Start works again.
            QCOMPARE(l->ui.messages.size(), 1);
            QCOMPARE(l->ui.messages.last().id, MessageId::MonitorCommFailed);
            QCOMPARE(l->ui.messages.last().text, MonitorText::CommFailed);
            QVERIFY2(l->settle(R::MotorCurrent, &why), qPrintable(why));
            QVERIFY(p.m->start());
        } else {
            QVERIFY(l->ui.messages.isEmpty());
        }
        // Right again once the drive answers in time.
        p.mark();
        QVERIFY(QTest::qWaitFor([&] { return p.allShownSinceMark(2) || p.finished > 1; }, 30000));
        QVERIFY(p.stop());
        QVERIFY2(p.wrong.isEmpty(), qPrintable(p.wrong.join(QLatin1Char('\n'))));
        QVERIFY(p.allShownSinceMark(2));
        QVERIFY(l->ui.commErrors.isEmpty()); // the loop's reads are quiet
        QCOMPARE(l->state.scheduler->pollsInsideTransaction(), 0);
    }
};

QTEST_MAIN(TestSlowMonitor)
#include "tst_slowmonitor.moc"
