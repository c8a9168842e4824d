// The trend recorder's loop on a drive whose replies come late for a while:
// every value it plots and every value its recording writes is the drive's
// own; a sample that could not be read is left out of the chart; once the
// drive answers in time again the samples are right again. One kdsim per line
// serves every row.

#include "drivefixture.h"
#include "protocol/driveregisters.h"
#include "slowline.h"
#include "trend/trendrecorder.h"

#include <QtTest>

#include <array>
#include <cmath>
#include <map>
#include <memory>

namespace R = DriveRegister;

namespace {

// The four channels: signal, register, held value and the value it plots.
struct ChannelPlan {
    const char *signal;
    int reg;
    int raw;
    double value;
};
const std::array<ChannelPlan, 4> Channels = {{
    {"Motor Current", R::MotorCurrent, 123, 12.3},
    {"Output Frequency", R::OutputFrequency, 456, 45.6},
    {"Output Torque", R::MotorTorque, 78, 7.8},
    {"Motor Voltage", R::MotorVoltage, 398, 398.0},
}};

// One recorder on the line for one row, recording, with a check of every value it plots.
struct Recorder {
    explicit Recorder(SlowLine &line) : l(line)
    {
        ProgramState &s = l.state;
        TrendContext c{s.db, s.comm, s.network, s.project, l.ui, s.link.get(), s.scheduler.get(), nullptr, temp.path()};
        r = std::make_unique<TrendRecorder>(c);
        r->prepare();
        for (int n = 0; n < 4; ++n)
            r->setChoice(n, int(r->signalList().names().indexOf(QLatin1String(Channels[size_t(n)].signal))));
        QObject::connect(r.get(), &TrendRecorder::valuePlotted, r.get(), [this](int n) {
            ++plotted[size_t(n)];
            const double value = r->points().last().values[size_t(n)];
            const double expected = double(float(Channels[size_t(n)].value));
            if (value != expected || r->channel(n).lastValue != expected)
                wrong << QStringLiteral("%1 plotted %2, the drive holds %3")
                             .arg(QLatin1String(Channels[size_t(n)].signal))
                             .arg(value)
                             .arg(expected);
        });
        QObject::connect(r.get(), &TrendRecorder::loopFinished, r.get(), [this] { ++finished; });
    }

    bool allPlottedSinceMark(int count) const
    {
        for (int n = 0; n < 4; ++n)
            if (plotted[size_t(n)] - marked[size_t(n)] < count)
                return false;
        return true;
    }
    void mark() { marked = plotted; }

    bool stop()
    {
        if (!r->loopActive())
            return true;
        r->stop();
        return QTest::qWaitFor([this] { return !r->loopActive(); }, 20000);
    }

    // The data lines of the recording, each value checked; empty text when all are right.
    QString checkRecording(int *lines) const
    {
        QFile f(r->tempFilePath());
        if (!f.open(QIODevice::ReadOnly))
            return QStringLiteral("no recording");
        const QStringList all = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
        const int at = int(all.indexOf(QStringLiteral("[TREND RECORDER DATA]")));
        if (at < 0)
            return QStringLiteral("the recording has no data section");
        *lines = 0;
        for (const QString &line : all.mid(at + 1)) {
            if (line.isEmpty())
                continue;
            ++*lines;
            for (int n = 0; n < 6; ++n) {
                const double value = line.mid(12 * n + 3, 8).trimmed().toDouble();
                const double expected = n < 4 ? Channels[size_t(n)].value : 0.0;
                if (std::abs(value - expected) > 0.001)
                    return QStringLiteral("the recording wrote %1 for S%2, the drive holds %3: %4")
                        .arg(value)
                        .arg(n + 1)
                        .arg(expected)
                        .arg(line);
            }
        }
        return QString();
    }

    SlowLine &l;
    QTemporaryDir temp;
    std::unique_ptr<TrendRecorder> r;
    std::array<int, 4> plotted{}, marked{};
    int finished = 0;
    QStringList wrong;
};

} // namespace

class TestSlowTrend : public QObject {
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
        bool ok = l->hold(3104, 473);
        for (const ChannelPlan &c : Channels)
            ok = ok && l->hold(c.reg, c.raw);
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

        Recorder rec(*l);
        TrendRecorder &r = *rec.r;
        r.recordingOn();
        QVERIFY(r.recording());
        QVERIFY(r.start());
        QVERIFY(QTest::qWaitFor([&] { return rec.allPlottedSinceMark(1); }, 20000));
        QVERIFY2(rec.wrong.isEmpty(), qPrintable(rec.wrong.join(QLatin1Char('\n'))));

        // The slow period, from the next reply on. A sample that fails is left
        // out of the chart; the loop goes on.
        QVERIFY(l->slowPeriod(lateMs, run, [] { return false; }));
        QVERIFY(r.loopActive());
        QCOMPARE(rec.finished, 0);
        // Right again once the drive answers in time.
        rec.mark();
        QVERIFY(QTest::qWaitFor([&] { return rec.allPlottedSinceMark(2); }, 30000));
        QVERIFY(rec.stop());
        QVERIFY2(rec.wrong.isEmpty(), qPrintable(rec.wrong.join(QLatin1Char('\n'))));
        int lines = 0;
        const QString recording = rec.checkRecording(&lines);
        QVERIFY2(recording.isEmpty(), qPrintable(recording));
        QVERIFY(lines >= 3);
        QVERIFY(l->ui.messages.isEmpty()); // quiet samples: no message
        QVERIFY(l->ui.commErrors.isEmpty());
        QCOMPARE(l->state.scheduler->pollsInsideTransaction(), 0);
    }
};

QTEST_MAIN(TestSlowTrend)
#include "tst_slowtrend.moc"
