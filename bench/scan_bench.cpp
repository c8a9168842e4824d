// The network scan against kdsim paced at 19200 baud: the time per empty
// address against the scan's own cost (four probes of two attempts, each
// failing after one reply time-out, their requests' wire time and the fixed
// wait after the model probes); then a full network of 247 addresses with
// drives at 1, 2, 5 and 247 whose replies come late now and then: all found,
// no phantom, no wrong value, the same ratio.
//
// bench_scan [ADDRESSES] [SCANS]: the full-network part scans ADDRESSES
// (default 247) SCANS times (default 1).

#include "scansoak.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr double kBaud = 19200;
constexpr double kBitsPerChar = 11; // start, 8 data, parity, stop

// Address by address: how long each took from its start to the next one's.
struct Stopwatch : ScanObserver {
    QElapsedTimer clock;
    QList<double> starts;
    void scanAddress(int) override { starts.append(clock.nsecsElapsed() / 1e6); }
};

// The scan's own cost of an address where nobody answers.
double ownCostMs(const DriveFixture &fx)
{
    const double request = 8 * kBitsPerChar / kBaud * 1000.0;
    // The 5-tick wait ends on the 25 ms clock: 100 to 125 ms, 112.5 on average.
    const double fixedWait = 4.5 * ModbusLink::DelayTickMs;
    return 8 * (request + fx.state.comm.replyTimeoutMs()) + fixedWait;
}

// Mean time of the empty addresses, leaving out each drive's address and the
// one after it (whose first request may wait out that drive's reply).
double emptyAddressMs(const QList<double> &starts, double end, const QList<int> &drives)
{
    double sum = 0;
    int n = 0;
    for (int i = 0; i < starts.size(); ++i) {
        const int a = i + 1;
        if (drives.contains(a) || drives.contains(a - 1))
            continue;
        sum += (i + 1 < starts.size() ? starts[i + 1] : end) - starts[i];
        ++n;
    }
    return n ? sum / n : 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir settingsDir;
    DriveFixture::isolateSettings(settingsDir.path());
    const int fullAddresses = argc > 1 ? qBound(8, atoi(argv[1]), 247) : 247;
    const int fullScans = argc > 2 ? qMax(1, atoi(argv[2])) : 1;

    {
        DriveFixture fx;
        ScanSoak soak;
        if (!soak.start(fx, {5}, {"--pace", "--baud", "19200"})) {
            std::printf("kdsim did not start\n");
            return 1;
        }
        fx.state.comm.responseDelayMs = 10;
        fx.state.settings.nodesToScan = 16;
        Stopwatch watch;
        NetworkScan scan(fx.state.db, *fx.state.link, fx.state.settings, fx.state.network, fx.ui);
        watch.clock.start();
        scan.run(&watch);
        const double total = watch.clock.nsecsElapsed() / 1e6;
        const double empty = emptyAddressMs(watch.starts, total, soak.stations);
        const double own = ownCostMs(fx);
        std::printf("scan of 16 addresses, one drive at 5, 19200 baud, reply time-out %d ms: %.0f ms, %d found; "
                    "empty address %.0f ms against its own cost %.0f ms: ratio %.2f\n",
                    fx.state.comm.replyTimeoutMs(), total, fx.state.network.presentCount(), empty, own, empty / own);
    }
    {
        DriveFixture fx;
        ScanSoak soak;
        if (!soak.start(fx, {1, 2, 5, 247}, {"--pace", "--baud", "19200"})) {
            std::printf("kdsim did not start\n");
            return 1;
        }
        fx.state.comm.responseDelayMs = 10;
        const QList<int> drives = fullAddresses == 247 ? QList<int>{1, 2, 5, 247} : QList<int>{1, 2, 5};
        QRandomGenerator random(20261213);
        double emptySum = 0;
        for (int i = 0; i < fullScans; ++i) {
            Stopwatch watch;
            watch.clock.start();
            soak.observer = &watch;
            soak.scan(fx, fullAddresses, 0.1, random);
            const double total = watch.clock.nsecsElapsed() / 1e6;
            emptySum += emptyAddressMs(watch.starts, total, drives);
        }
        const double empty = emptySum / fullScans;
        const double own = ownCostMs(fx);
        std::printf("scan of %d addresses x %d, drives at %s, %d late replies: %d phantom, %d missed, %d wrong "
                    "values%s; empty address %.0f ms against its own cost %.0f ms: ratio %.2f\n",
                    fullAddresses, fullScans, fullAddresses == 247 ? "1, 2, 5, 247" : "1, 2, 5", soak.late,
                    soak.phantoms, soak.missed, soak.wrongValues, soak.injected ? "" : " (some faults not armed)",
                    empty, own, empty / own);
    }
    return 0;
}
