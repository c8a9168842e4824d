// Recovery from a vanished drive: 100 cycles of a read-all cut off by killing
// kdsim (pseudo-terminal and TCP), each followed by Go Online and a full read.
// Prints the open file descriptors before and after, and the cycles that failed.
#include "drivefixture.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

namespace {

// Counts this process's open descriptors as the entries of /proc/self/fd; System is included
// because these entries are symbolic links, and those pointing at sockets, pipes or devices are
// not listed under Files alone.
int openDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
}

void run(bool tcp, int cycles)
{
    DriveFixture fx;
    // The first start asks for TCP port 0 so the simulator picks a free port; every restart in the
    // loop reuses that same port, so the link's stored address and port stay valid.
    const QStringList first = tcp ? QStringList{QStringLiteral("--tcp"), QStringLiteral("127.0.0.1:0")}
                                  : QStringList{QStringLiteral("--pty")};
    // The parameter database must be built before any transfer; if either step fails the mode is
    // reported and skipped, and the other mode still runs.
    if (!fx.sim.start(first) || !fx.state.db.buildAll()) {
        std::printf("%s: kdsim did not start\n", tcp ? "tcp" : "pty");
        return;
    }
    fx.state.db.setFlashDirectory(fx.flashDir.path());
    fx.state.settings.ignoreParameterErrors = true;
    fx.state.comm.responseDelayMs = 20;
    fx.state.comm.transmissionDelayMs = 0;
    // Read once after the first start, so each restart can bind the same port again.
    const quint16 port = fx.sim.tcpPort();
    if (tcp) {
        fx.state.comm.medium = CommSettings::ModbusTcp;
        fx.state.comm.registerOffset = -1;
        fx.state.comm.ipAddress = fx.sim.tcpHost();
        fx.state.comm.tcpPort = port;
    } else {
        fx.state.comm.portName = fx.sim.ptyPath();
    }
    // The link is created and opened once; each later cycle reopens this same link.
    fx.state.createLink(fx.ui);
    fx.state.link->openLink();
    int before = -1, failed = 0;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        // The simulator is killed when the transfer's progress bar reaches 20 + cycle % 50, so the
        // cut moves through the read: cycle 0 stops at 20, cycle 49 at 69, and cycle 50 starts
        // again at 20.
        fx.ui.barHook = [&](int position) {
            if (position == 20 + cycle % 50)
                fx.sim.stop();
        };
        // A cut counts only if the read failed and the link also reports itself offline. A read
        // that finished before the kill, or a failure that left the link online, counts as a
        // failed cycle.
        const bool cut = !fx.state.parameterTransfer(fx.ui).readAll(ControlMode::VF) && !fx.state.link->online();
        // Cleared before the recovery read so that the second read is not cut off.
        fx.ui.barHook = nullptr;
        const bool back = tcp ? fx.sim.start({QStringLiteral("--tcp"), QStringLiteral("127.0.0.1:%1").arg(port)})
                              : fx.sim.start({QStringLiteral("--pty")});
        // Each pseudo-terminal start gets a new path, so the port name must be updated before the
        // link is reopened.
        if (!tcp)
            fx.state.comm.portName = fx.sim.ptyPath();
        fx.state.link->openLink();
        const bool again =
            back && fx.state.link->online() && fx.state.parameterTransfer(fx.ui).readAll(ControlMode::VF);
        if (!cut || !again)
            ++failed;
        fx.ui.messages.clear();
        fx.ui.transferLog.clear();
        // The baseline is taken once, after the first cycle, so later growth shows descriptors
        // that each recovery leaves open.
        if (before < 0)
            before = openDescriptors(); // after the first cycle has opened what stays open
    }
    std::printf("%s: %d cycles, %d failed; open descriptors after cycle 1: %d, after cycle %d: %d\n",
                tcp ? "tcp" : "pty", cycles, failed, before, cycles, openDescriptors());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir settings;
    DriveFixture::isolateSettings(settings.path());
    run(false, 100);
    run(true, 100);
    return 0;
}
