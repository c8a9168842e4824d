// Read-all and write-all of the default model against kdsim paced at 19200
// baud, against the sum of the per-transaction wire-time limits.

#include "drive/parametertransfer.h"
#include "drivefixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr double kBaud = 19200;
constexpr double kBitsPerChar = 11; // start, 8 data, parity, stop
constexpr double kTurnaroundMs = 2; // kdsim's default turnaround when pacing

double charsMs(double chars)
{
    return chars * kBitsPerChar / kBaud * 1000.0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir settingsDir;
    DriveFixture::isolateSettings(settingsDir.path());
    const double gapMs = 2 * charsMs(3.5);
    const double readLimit = charsMs(8 + 7) + gapMs + kTurnaroundMs;
    const double writeLimit = charsMs(8 + 8) + gapMs + kTurnaroundMs + ModbusLink::DelayTickMs;

    {
        DriveFixture fx;
        if (!fx.start({"--pace", "--baud", "19200"})) {
            std::printf("kdsim did not start\n");
            return 1;
        }
        fx.state.comm.responseDelayMs = 10;
        ParameterTransfer t = fx.state.parameterTransfer(fx.ui);

        ParameterTransfer::Filter rf{ParameterTransfer::ReadAllFirst, ParameterTransfer::ReadAllSecond, 0,
                                     ControlMode::VF};
        QVector<int> reads;
        t.buildList(rf, &reads);
        QElapsedTimer timer;
        timer.start();
        const bool readOk = t.readAll(ControlMode::VF);
        const double readMs = timer.nsecsElapsed() / 1e6;
        // The end of a read-all waits one delay tick; counted in the limit.
        const double readSum = reads.size() * readLimit + ModbusLink::DelayTickMs;
        std::printf(
            "read-all  %s: %d registers in %.0f ms; wire-time limit %.0f ms (%.2f ms each + one tick); ratio %.2f\n",
            readOk ? "ok" : "FAILED", int(reads.size()), readMs, readSum, readLimit, readMs / readSum);

        ParameterTransfer::Filter wf{ParameterTransfer::WriteAllFirst, ParameterTransfer::WriteAllSecond, 0,
                                     ControlMode::VF, true};
        QVector<int> writes;
        t.buildList(wf, &writes);
        timer.restart();
        const bool writeOk = t.writeAll(WriteAllKind::All);
        const double writeMs = timer.nsecsElapsed() / 1e6;
        // Status read, the writes, one tick, the store, ten ticks.
        const double writeSum = readLimit + (writes.size() + 1) * writeLimit + 11 * ModbusLink::DelayTickMs;
        std::printf("write-all %s: %d registers in %.0f ms; wire-time limit %.0f ms (%.2f ms each with the %d ms "
                    "tick after a write, + status read, store, 11 ticks); ratio %.2f\n",
                    writeOk ? "ok" : "FAILED", int(writes.size()), writeMs, writeSum, writeLimit,
                    ModbusLink::DelayTickMs, writeMs / writeSum);
    }
    return 0;
}
