// The link scheduler's cost: a read-all at 19200 baud against paced kdsim with
// the scheduler out of the way and with it in place (ratios to the wire-time
// limit), a read-all shared with a poller reading at full rate, and the share
// of the line's free capacity a poller gets when no command runs.

#include "drive/parametertransfer.h"
#include "drivefixture.h"
#include "link/linkscheduler.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

constexpr double kBaud = 19200;
// Characters are counted as 11 bits: start, 8 data, parity and stop.
constexpr double kBitsPerChar = 11;
constexpr double kTurnaroundMs = 2;

// Wire time of a number of characters: for example, 15 characters at 19200 baud take 15 × 11 /
// 19200 × 1000 ≈ 8.59 ms.
double charsMs(double chars)
{
    return chars * kBitsPerChar / kBaud * 1000.0;
}

struct ReadAllRun {
    bool ok = false;
    int registers = 0;
    double ms = 0;
};

// The register list is built with the read-all filter before the timer starts, so that building it
// is not counted; its size is reported as the number of registers the read covers.
ReadAllRun readAll(DriveFixture &fx)
{
    ParameterTransfer t = fx.state.parameterTransfer(fx.ui);
    ParameterTransfer::Filter rf{ParameterTransfer::ReadAllFirst, ParameterTransfer::ReadAllSecond, 0, ControlMode::VF};
    QVector<int> reads;
    t.buildList(rf, &reads);
    QElapsedTimer timer;
    timer.start();
    ReadAllRun run;
    run.ok = t.readAll(ControlMode::VF);
    run.ms = timer.nsecsElapsed() / 1e6;
    run.registers = int(reads.size());
    return run;
}

// Starts kdsim paced at 19200 baud and sets a 10 ms response delay, the same setup for both
// measurement blocks.
bool start(DriveFixture &fx)
{
    if (!fx.start({"--pace", "--baud", "19200"}))
        return false;
    fx.state.comm.responseDelayMs = 10;
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir settingsDir;
    DriveFixture::isolateSettings(settingsDir.path());
    // Per-read limit: an 8-character request and a 7-character reply, two 3.5-character silent
    // gaps, and the turnaround, that is 8.59 + 4.01 + 2 ≈ 14.60 ms.
    const double readLimit = charsMs(8 + 7) + 2 * charsMs(3.5) + kTurnaroundMs;

    {
        DriveFixture fx;
        if (!start(fx)) {
            std::printf("kdsim did not start\n");
            return 1;
        }
        // Without an owner: the link alone, as before the scheduler.
        fx.state.scheduler.reset();
        const ReadAllRun bare = readAll(fx);
        // The limit for the whole read-all also adds one delay tick.
        const double limit = bare.registers * readLimit + ModbusLink::DelayTickMs;
        std::printf("read-all without scheduler: %s, %d registers in %.0f ms; ratio to wire-time limit %.3f\n",
                    bare.ok ? "ok" : "FAILED", bare.registers, bare.ms, bare.ms / limit);
        // A new scheduler is put back on the same link, so the second read-all differs from the
        // first only by the scheduler.
        fx.state.scheduler = std::make_unique<LinkScheduler>(*fx.state.link);
        const ReadAllRun owned = readAll(fx);
        std::printf("read-all with scheduler:    %s, %d registers in %.0f ms; ratio to wire-time limit %.3f "
                    "(%.3f of the run without)\n",
                    owned.ok ? "ok" : "FAILED", owned.registers, owned.ms, owned.ms / limit, owned.ms / bare.ms);

        // A poller at the line's full rate beside the read-all.
        LinkScheduler::Poller monitor(*fx.state.scheduler, LinkScheduler::Role::Monitor);
        int polls = 0;
        // Each completion callback issues the next read, so one poll is always waiting for the
        // line; only reads that finish as Done are counted.
        std::function<void()> next = [&] {
            monitor.read(fx.state.link->driveAddress(), 3202, [&](const LinkScheduler::Result &r) {
                if (r.status == LinkScheduler::Status::Done)
                    ++polls;
                next();
            });
        };
        next();
        const ReadAllRun shared = readAll(fx);
        // Cancelled before the block ends, because the chained callbacks capture local variables
        // by reference.
        monitor.cancel();
        std::printf("read-all beside a full-rate poller: %s in %.0f ms, %d polls between its transactions, "
                    "%d inside one\n",
                    shared.ok ? "ok" : "FAILED", shared.ms, polls, fx.state.scheduler->pollsInsideTransaction());
    }
    {
        DriveFixture fx;
        if (!start(fx))
            return 1;
        ModbusLink &link = *fx.state.link;
        // The same 200 reads are first made straight on the link, as the reference for the idle
        // line.
        const int n = 200;
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < n; ++i)
            link.readRegisterQuiet(link.driveAddress(), 3202);
        const double directMs = timer.nsecsElapsed() / 1e6;

        LinkScheduler::Poller monitor(*fx.state.scheduler, LinkScheduler::Role::Monitor);
        int done = 0;
        QEventLoop loop;
        // The chain ends by quitting the event loop after the 200th result; results arrive while
        // the loop runs.
        std::function<void()> next = [&] {
            monitor.read(link.driveAddress(), 3202, [&](const LinkScheduler::Result &) {
                if (++done == n)
                    loop.quit();
                else
                    next();
            });
        };
        timer.restart();
        next();
        loop.exec();
        const double polledMs = timer.nsecsElapsed() / 1e6;
        // The share is direct time over polled time: for example, 2920 ms direct against 3650 ms
        // polled prints 80.0%.
        std::printf("idle line, %d reads: direct %.0f ms, through the scheduler %.0f ms; the poller gets %.1f%% of "
                    "the line's capacity\n",
                    n, directMs, polledMs, 100.0 * directMs / polledMs);
    }
    return 0;
}
