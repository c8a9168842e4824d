// The monitor panel: one cycle of four channels at 19200 baud against paced
// kdsim as a ratio to the wire-time limit of its reads; the redraw of a strip
// chart holding 24 hours of one-second points on four lines (run it from a
// Release build); the CPU of the stopped panel; and the resident size of the
// panel's charts over a simulated day and a second one.

#include "drivefixture.h"
#include "gui/monitor/monitorpanel.h"
#include "gui/widgets/stripchart.h"
#include "monitor/monitorcontroller.h"
#include "monitor/monitorkeys.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>

namespace {

constexpr double kBaud = 19200;
constexpr double kBitsPerChar = 11;
constexpr double kTurnaroundMs = 2;

double charsMs(double chars)
{
    return chars * kBitsPerChar / kBaud * 1000.0;
}

long residentKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec / 1e9;
}

int cycleRatio()
{
    DriveFixture fx;
    if (!fx.start({"--pace", "--baud", "19200"})) {
        std::printf("kdsim did not start\n");
        return 1;
    }
    fx.state.comm.responseDelayMs = 10;
    QTemporaryDir dir;
    QSettings store(dir.filePath(QStringLiteral("KD.ini")), QSettings::IniFormat);
    ProgramState &s = fx.state;
    MonitorContext c{s.db, s.comm, s.network, s.project, fx.ui, store, s.link.get(), s.scheduler.get(), nullptr};
    MonitorController m(c);
    m.prepare();
    const QStringList names = {"Output Frequency", "Motor Current", "Motor Voltage", "Output Torque"};
    for (int n = 0; n < 4; ++n)
        m.setChoice(n, m.signalList().choiceOf(names[n]));
    int cycles = 0;
    QElapsedTimer clock;
    QObject::connect(&m, &MonitorController::cycleCompleted, [&] {
        if (++cycles == 1)
            clock.start(); // from the end of the first cycle: references and start-up excluded
    });
    QEventLoop loop;
    QObject::connect(&m, &MonitorController::loopFinished, &loop, &QEventLoop::quit);
    if (!m.start()) {
        std::printf("the panel did not start\n");
        return 1;
    }
    QTimer::singleShot(8000, &m, [&m] { m.stop(); });
    loop.exec();
    const int measured = cycles - 2; // the first starts the clock, the last is the stop's
    const double ms = clock.nsecsElapsed() / 1e6;
    const double readLimit = charsMs(8 + 7) + 2 * charsMs(3.5) + kTurnaroundMs;
    const double perCycle = ms / measured;
    std::printf("four channels at 19200 baud: %d cycles in %.0f ms = %.2f ms per cycle (%.1f cycles/s);\n"
                "  wire-time limit %.2f ms per cycle (4 reads of %.2f ms); ratio %.3f\n",
                measured, ms, perCycle, 1000.0 / perCycle, 4 * readLimit, readLimit, perCycle / (4 * readLimit));
    return 0;
}

void redraw24h()
{
    StripChart chart(4);
    chart.resize(900, 420);
    const double start = 1.7e9;
    chart.setTimeWindow(start, 86400, QStringLiteral("Time Span: 24 hrs"));
    chart.setValueRange(-100, 100);
    for (int line = 0; line < 4; ++line)
        for (int i = 0; i < 86400; ++i)
            chart.addPoint(line, start + i, 80 * std::sin(i / 600.0 + line));
    chart.show();
    QCoreApplication::processEvents();
    chart.replot(QCustomPlot::rpImmediateRefresh); // warm-up
    const int runs = 30;
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < runs; ++i)
        chart.replot(QCustomPlot::rpImmediateRefresh);
    std::printf("strip chart, 4 lines x %d one-second points (24 hrs), 900x420: %.2f ms per redraw (goal 16 ms)\n",
                chart.pointCount(0), t.nsecsElapsed() / 1e6 / runs);
}

void idleAndMemory()
{
    DriveFixture fx;
    fx.state.db.buildAll();
    QTemporaryDir dir;
    QSettings store(dir.filePath(QStringLiteral("KD.ini")), QSettings::IniFormat);
    for (int n = 1; n <= 4; ++n) {
        store.setValue(MonitorKeys::SettingsGroup + QStringLiteral("/MONITORMTR%1").arg(n), QStringLiteral("4"));
        store.setValue(MonitorKeys::SettingsGroup + QStringLiteral("/MONITORTB%1").arg(n), QStringLiteral("26"));
    }
    store.setValue(MonitorKeys::SettingsGroup + QStringLiteral("/MONITORTB5"), QStringLiteral("26"));
    SignalScaling scaling(store);
    ProgramState &s = fx.state;
    MonitorContext c{s.db, s.comm, s.network, s.project, fx.ui, store, nullptr, nullptr, nullptr};
    MonitorPanel panel(c, scaling);
    panel.show();
    QCoreApplication::processEvents();
    // Stopped: nothing should run.
    const double cpu0 = cpuSeconds();
    QEventLoop idle;
    QTimer::singleShot(3000, &idle, &QEventLoop::quit);
    idle.exec();
    std::printf("stopped panel: %.1f ms CPU in 3 s\n", (cpuSeconds() - cpu0) * 1000);

    // A simulated day at the loop's pace on a fast line (about 25 readings per
    // channel per second) into the four 24-hour strip charts and the PI chart.
    const long before = residentKb();
    // The charts' own windows begin when the panel was shown.
    std::array<StripChart *, 4> charts{};
    for (int n = 0; n < 4; ++n)
        charts[size_t(n)] = panel.findChild<StripChart *>(QStringLiteral("stripChart%1").arg(n + 1));
    auto *piChart = panel.findChild<StripChart *>(QStringLiteral("CHART01"));
    if (!piChart || std::find(charts.begin(), charts.end(), nullptr) != charts.end()) {
        std::printf("the panel's charts are not found by their names\n");
        return;
    }
    const double start = charts[0]->xAxis->range().lower;
    const double step = 0.04;
    long points = 0;
    for (int day = 1; day <= 5; ++day) {
        for (double t = (day - 1) * 86400.0; t < day * 86400.0; t += step) {
            const double v = 50 + 40 * std::sin(t / 900.0);
            for (int n = 0; n < 4; ++n)
                charts[size_t(n)]->addPoint(0, start + t, v);
            piChart->addPoint(0, start + t, v);
            piChart->addPoint(1, start + t, 50 - v);
            piChart->addPoint(2, start + t, v / 2);
            ++points;
        }
        QCoreApplication::processEvents();
        std::printf("after simulated day %d (%ld readings per channel): resident %ld kB (%+ld kB since the start);"
                    " %d points kept per strip chart\n",
                    day, points, residentKb(), residentKb() - before, charts[0]->pointCount(0));
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir settings;
    DriveFixture::isolateSettings(settings.path());
    qputenv("KD_KDSIM", KD_KDSIM_PATH);
    const int rc = cycleRatio();
    redraw24h();
    idleAndMemory();
    return rc;
}
