// The line's own overhead, measured side by side in one run: the program's link
// and libmodbus reading the same register from the same paced kdsim over the same
// pseudo-terminal or loopback socket, a read-all against its floor (and with the
// traffic traced against without), kdctl's watch
// and record cycles against the wire limit, and the program's start to its main
// window against a minimal Qt main window (and against one with a menu and a
// label, which pays for the fonts as any real window does). Each figure is given
// for three rounds as its minimum and median; a start takes some 20 ms, so the
// start-up figures take five starts a round. Prints figures; never fails a build.
//
//   bench_line [ROUNDS]
#include "drive/parametertransfer.h"
#include "drive/uiretrypolicy.h"
#include "drivefixture.h"
#include "link/linktracelog.h"
#include "link/modbuslink.h"
#include "scriptedui.h"
#include "simprocess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <modbus.h>
#include <vector>

namespace {

constexpr double kTurnaroundMs = 2.0; // kdsim's turnaround when pacing
constexpr double kBitsPerChar = 11.0; // start, 8 data, parity, stop
constexpr int kRegister = 3017;

int rounds = 3;

double charsMs(double chars, int baud)
{
    return chars * kBitsPerChar * 1000.0 / baud;
}

// One read of one register: 8 characters out, 7 back, two silences and the turnaround.
double readLimitMs(int baud)
{
    return charsMs(8 + 7, baud) + 2 * charsMs(3.5, baud) + kTurnaroundMs;
}

// kdsim paced at `baud` on a pseudo-terminal; says so when it did not start.
bool startPaced(SimProcess &sim, int baud)
{
    if (sim.start({"--pty", "--pace", "--baud", QString::number(baud), "--turnaround", QString::number(kTurnaroundMs)}))
        return true;
    std::printf("kdsim did not start\n");
    return false;
}

struct Figure {
    std::vector<double> values;
    double min() const { return values.empty() ? 0 : *std::min_element(values.begin(), values.end()); }
    double median() const
    {
        if (values.empty())
            return 0;
        std::vector<double> v = values;
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    }
};

void printRatio(const char *what, const Figure &ours, const Figure &theirs, const char *unit, const char *against)
{
    if (ours.values.empty() || theirs.values.empty()) {
        std::printf("%-58s not measured (see above)\n", what);
        return;
    }
    std::printf("%-58s %8.3f %s (median %8.3f); %s %8.3f (median %8.3f); ratio %.3f x (median %.3f x)\n", what,
                ours.min(), unit, ours.median(), against, theirs.min(), theirs.median(), ours.min() / theirs.min(),
                ours.median() / theirs.median());
}

// Milliseconds per read of the program's link; 0 when the link did not open or a read failed.
double linkReadMs(CommSettings s, int reads)
{
    ScriptedUi ui;
    UiRetryPolicy policy(ui);
    ModbusLink link(s, policy);
    link.openLink();
    if (!link.online())
        return 0;
    link.readRegister(kRegister);
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < reads; ++i) {
        if (link.readRegister(kRegister).value != 1234)
            return 0;
    }
    const double ms = t.nsecsElapsed() / 1e6 / reads;
    link.closeLink();
    return ms;
}

// Milliseconds per read of libmodbus on the same line; 0 on a failure.
double libmodbusReadMs(modbus_t *ctx, int wireAddress, int reads)
{
    if (!ctx)
        return 0;
    modbus_set_response_timeout(ctx, 1, 0);
    if (modbus_connect(ctx) != 0) {
        modbus_free(ctx);
        return 0;
    }
    uint16_t word = 0;
    modbus_read_registers(ctx, wireAddress, 1, &word);
    QElapsedTimer t;
    t.start();
    bool ok = true;
    for (int i = 0; i < reads && ok; ++i)
        ok = modbus_read_registers(ctx, wireAddress, 1, &word) == 1 && word == 1234;
    const double ms = t.nsecsElapsed() / 1e6 / reads;
    modbus_close(ctx);
    modbus_free(ctx);
    return ok ? ms : 0;
}

void serialReads(int baudIndex, int txDelay, Figure &ours, Figure &theirs)
{
    const int baud = CommSettings::BaudRates[baudIndex];
    SimProcess sim;
    if (!startPaced(sim, baud))
        return;
    sim.command(QStringLiteral("set 1 %1 1234").arg(kRegister));
    CommSettings s;
    s.portName = sim.ptyPath();
    s.baudIndex = baudIndex;
    s.transmissionDelayMs = txDelay;
    const int reads = 400;
    for (int r = 0; r < rounds; ++r) {
        const double mine = linkReadMs(s, reads);
        modbus_t *ctx = modbus_new_rtu(qPrintable(sim.ptyPath()), baud, 'E', 8, 1);
        if (ctx)
            modbus_set_slave(ctx, 1);
        const double lib = libmodbusReadMs(ctx, kRegister, reads);
        if (mine > 0)
            ours.values.push_back(mine);
        else
            std::printf("  serial %d, tx delay %d: the program's link failed a read\n", baud, txDelay);
        if (lib > 0)
            theirs.values.push_back(lib);
        else
            std::printf("  serial %d: libmodbus failed a read\n", baud);
    }
}

void tcpReads(int txDelay, Figure &ours, Figure &theirs)
{
    SimProcess sim;
    if (!sim.start({"--tcp", "127.0.0.1:0"})) {
        std::printf("kdsim did not start\n");
        return;
    }
    sim.command(QStringLiteral("set 1 %1 1234").arg(kRegister));
    CommSettings s;
    s.medium = CommSettings::ModbusTcp;
    s.registerOffset = -1;
    s.ipAddress = sim.tcpHost();
    s.tcpPort = sim.tcpPort();
    s.transmissionDelayMs = txDelay;
    const int reads = 5000;
    for (int r = 0; r < rounds; ++r) {
        const double mine = linkReadMs(s, reads);
        const double lib =
            libmodbusReadMs(modbus_new_tcp(qPrintable(sim.tcpHost()), sim.tcpPort()), kRegister - 1, reads);
        if (mine > 0)
            ours.values.push_back(1000.0 / mine);
        if (lib > 0)
            theirs.values.push_back(1000.0 / lib);
    }
}

// Read-all of the default model; fills the time and the floor (the wire limit of
// each read and the one delay tick at the end).
// With `traced`, the traffic window's log takes note of every request and reply.
void readAll(int baudIndex, int txDelay, Figure &ours, Figure &floor, bool traced = false)
{
    const int baud = CommSettings::BaudRates[baudIndex];
    for (int r = 0; r < rounds; ++r) {
        DriveFixture fx;
        fx.state.comm.baudIndex = baudIndex;
        if (!fx.start({"--pace", "--baud", QString::number(baud), "--turnaround", QString::number(kTurnaroundMs)})) {
            std::printf("kdsim did not start\n");
            return;
        }
        fx.state.comm.responseDelayMs = 10;
        fx.state.comm.transmissionDelayMs = txDelay;
        ParameterTransfer t = fx.state.parameterTransfer(fx.ui);
        ParameterTransfer::Filter rf{ParameterTransfer::ReadAllFirst, ParameterTransfer::ReadAllSecond, 0,
                                     ControlMode::VF};
        QVector<int> list;
        t.buildList(rf, &list);
        LinkTraceLog log(LinkTraceLog::DefaultCapacity);
        if (traced)
            fx.state.link->setTrace(&log);
        QElapsedTimer timer;
        timer.start();
        const bool ok = t.readAll(ControlMode::VF);
        const double ms = timer.nsecsElapsed() / 1e6;
        if (!ok) {
            std::printf("  read-all at %d failed\n", baud);
            continue;
        }
        fx.state.link->setTrace(nullptr);
        ours.values.push_back(ms);
        // The documented waits: the transmission delay ends at the next 1 ms tick
        // (half a millisecond on average) before each request.
        const double txWait = txDelay > 0 ? txDelay - 0.5 : 0.0;
        floor.values.push_back(list.size() * (readLimitMs(baud) + txWait) + ModbusLink::DelayTickMs);
    }
}

// Runs kdctl and returns the times at which it printed each line to `stream`.
std::vector<double> kdctlLineTimes(const QString &kdctl, const QStringList &args, QProcess::ProcessChannel channel,
                                   QString *all)
{
    QProcess p;
    p.setReadChannel(channel);
    std::vector<double> times;
    QElapsedTimer t;
    t.start();
    p.start(kdctl, args);
    QObject::connect(&p, &QProcess::readyRead, [&] {
        while (p.canReadLine()) {
            *all += QString::fromUtf8(p.readLine());
            times.push_back(t.nsecsElapsed() / 1e6);
        }
    });
    if (!p.waitForFinished(180000))
        p.kill();
    *all += QString::fromUtf8(p.readAll());
    return times;
}

void kdctlWatch(const QString &kdctl, Figure &ours, Figure &limit)
{
    const int baud = 19200;
    SimProcess sim;
    if (!startPaced(sim, baud))
        return;
    const int count = 200;
    for (int r = 0; r < rounds; ++r) {
        QString out;
        const std::vector<double> times =
            kdctlLineTimes(kdctl,
                           {"watch", "3202", "3204", "3205", "3207", "--count", QString::number(count), "--port",
                            sim.ptyPath(), "--baud", QString::number(baud)},
                           QProcess::StandardOutput, &out);
        if (int(times.size()) < count) {
            std::printf("  kdctl watch printed %d of %d lines\n", int(times.size()), count);
            continue;
        }
        // From the second line to the last: start-up and the first cycle excluded.
        ours.values.push_back((times.back() - times[1]) / (times.size() - 2));
        limit.values.push_back(4 * readLimitMs(baud));
    }
}

// Milliseconds after midnight of every data line's "TM=HH:MM:SS:mmm" in a trend file.
std::vector<double> lineTimes(const QString &path)
{
    std::vector<double> times;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return times;
    double dayOffset = 0;
    while (!f.atEnd()) {
        const QByteArray line = f.readLine();
        const int at = line.indexOf("TM=");
        if (at < 0)
            continue;
        const QList<QByteArray> parts = line.mid(at + 3, 12).split(':');
        if (parts.size() != 4)
            continue;
        const double ms = ((parts[0].toInt() * 60.0 + parts[1].toInt()) * 60.0 + parts[2].toInt()) * 1000.0 +
                          parts[3].left(3).toInt();
        if (!times.empty() && ms + dayOffset < times.back())
            dayOffset += 86400000.0; // past midnight
        times.push_back(ms + dayOffset);
    }
    return times;
}

// Per sample of the recording, measured like the watch cycle: from the second
// line's time stamp to the last (start-up and the first cycle excluded). The
// duration over the sample count, which also holds the start and the cycle cut
// off at the end, is printed beside it.
void kdctlRecord(const QString &kdctl, Figure &ours, Figure &limit, Figure &whole)
{
    const int baud = 19200;
    SimProcess sim;
    if (!startPaced(sim, baud))
        return;
    QTemporaryDir dir;
    const double seconds = 10;
    for (int r = 0; r < rounds; ++r) {
        const QString file = dir.filePath(QStringLiteral("r%1.KDO").arg(r));
        QString err;
        kdctlLineTimes(kdctl,
                       {"record", "3202", "3204", "3205", "3207", "3208", "3212", "--out", file, "--duration",
                        QString::number(seconds), "--port", sim.ptyPath(), "--baud", QString::number(baud)},
                       QProcess::StandardError, &err);
        // "kdctl record: N samples written to FILE"
        const int at = err.indexOf(QLatin1String("kdctl record: "));
        const int samples = at < 0 ? 0 : err.mid(at + 14).section(QLatin1Char(' '), 0, 0).toInt();
        if (samples <= 1) {
            std::printf("  kdctl record: %s\n", qPrintable(err.trimmed()));
            continue;
        }
        whole.values.push_back(seconds * 1000.0 / samples);
        const std::vector<double> times = lineTimes(file);
        if (times.size() < 3) {
            std::printf("  kdctl record: the file holds %d time stamps\n", int(times.size()));
            continue;
        }
        ours.values.push_back((times.back() - times[1]) / double(times.size() - 2));
        limit.values.push_back(6 * readLimitMs(baud));
    }
}

// Milliseconds from starting `program args` to its line "shown" on standard output.
double shownMs(const QString &program, const QStringList &args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    double ms = 0;
    while (p.waitForReadyRead(30000)) {
        if (p.readAll().contains("shown")) {
            ms = t.nsecsElapsed() / 1e6;
            break;
        }
    }
    p.waitForFinished(30000);
    return ms;
}

// Each round starts the three programs one after the other, so that a busy
// moment of the machine falls on all of them alike.
void startUp(const QString &kdorvex, const QString &minimal, Figure &ours, Figure &bare, Figure &withText)
{
    QTemporaryDir settings;
    qputenv("KD_SETTINGS_DIR", settings.path().toUtf8());
    for (int r = 0; r < 5 * rounds + 1; ++r) { // the first start warms the file cache
        const double mine = shownMs(kdorvex, {"--startup-time"});
        const double base = shownMs(minimal, {});
        const double text = shownMs(minimal, {"--text"});
        if (r == 0)
            continue;
        if (mine > 0)
            ours.values.push_back(mine);
        if (base > 0)
            bare.values.push_back(base);
        if (text > 0)
            withText.values.push_back(text);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc > 1)
        rounds = std::max(1, QString::fromLocal8Bit(argv[1]).toInt());
    QTemporaryDir settingsDir;
    DriveFixture::isolateSettings(settingsDir.path());
    const QString bin = QCoreApplication::applicationDirPath() + QStringLiteral("/..");
    const QString kdctl = bin + QStringLiteral("/cli/kdctl");

    std::printf("%d rounds; each figure: minimum (median)\n", rounds);
    Figure a, b;
    serialReads(3, 1, a, b);
    printRatio("time per read at 38400, default settings, vs libmodbus", a, b, "ms", "libmodbus");
    Figure c, d;
    serialReads(3, 0, c, d);
    printRatio("time per read at 38400, tx delay 0, vs libmodbus", c, d, "ms", "libmodbus");
    Figure e, f;
    readAll(3, 1, e, f);
    printRatio("read-all at 38400 vs its floor with the documented waits", e, f, "ms", "floor");
    Figure e2, f2;
    readAll(2, 1, e2, f2);
    printRatio("read-all at 19200 vs its floor with the documented waits", e2, f2, "ms", "floor");
    Figure e3, f3;
    readAll(2, 1, e3, f3, true);
    printRatio("read-all at 19200 with the traffic traced vs without", e3, e2, "ms", "untraced");
    Figure g, h;
    tcpReads(1, g, h);
    std::printf("%-58s %8.0f /s (median %8.0f /s)\n", "TCP reads/s, default settings", g.min(), g.median());
    Figure i, j;
    tcpReads(0, i, j);
    // Higher is better here: the ratio is ours over libmodbus's rate.
    printRatio("TCP reads/s, tx delay 0, vs libmodbus", i, j, "/s", "libmodbus");
    Figure k, l;
    kdctlWatch(kdctl, k, l);
    printRatio("kdctl watch, 4 signals at 19200, per cycle vs wire limit", k, l, "ms", "limit");
    Figure m, n, m2;
    kdctlRecord(kdctl, m, n, m2);
    printRatio("kdctl record, 6 signals at 19200, per sample vs wire limit", m, n, "ms", "limit");
    printRatio("  the same as duration over samples written", m2, n, "ms", "limit");
    Figure o, p, q;
    startUp(bin + QStringLiteral("/kdorvex"),
            QCoreApplication::applicationDirPath() + QStringLiteral("/bench_minimalwindow"), o, p, q);
    printRatio("program start to the main window shown vs a minimal one", o, p, "ms", "minimal Qt window");
    printRatio("  the same vs a minimal window with a menu and a label", o, q, "ms", "with text");
    printRatio("  that window vs the minimal one (the fonts' share)", q, p, "ms", "minimal Qt window");
    return 0;
}
