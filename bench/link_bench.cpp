// The link's speed: time per read and per write on a line paced by kdsim against
// the wire-time limit, CPU use while waiting, and reads per second on loopback TCP.
// Prints figures; never fails a build.
#include "drive/uiretrypolicy.h"
#include "link/modbuslink.h"
#include "scriptedui.h"
#include "simprocess.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <ctime>

namespace {

// Counts what would have been shown; the scripted fake keeps up with the Ui port.
struct BenchUi : ScriptedUi {
    int errors() const { return int(messages.size() + commErrors.size()); }
};

constexpr double kTurnaroundMs = 2.0;

double cpuSeconds()
{
    return double(std::clock()) / CLOCKS_PER_SEC;
}

void serial(int baudIndex, int txDelay)
{
    const int baud = CommSettings::BaudRates[baudIndex];
    SimProcess sim;
    if (!sim.start({"--pace", "--baud", QString::number(baud), "--turnaround", QString::number(kTurnaroundMs)})) {
        std::printf("serial %5d: kdsim did not start\n", baud);
        return;
    }
    CommSettings s;
    s.portName = sim.ptyPath();
    s.baudIndex = baudIndex;
    s.transmissionDelayMs = txDelay;
    BenchUi ui;
    UiRetryPolicy policy(ui);
    ModbusLink link(s, policy);
    link.openLink();
    if (!link.online()) {
        std::printf("serial %5d: link did not open\n", baud);
        return;
    }
    sim.command("set 1 3017 1234");
    link.readRegister(3017); // settle

    const double ch = 11.0 * 1000.0 / baud; // ms per 11-bit character
    const int reads = baud >= 19200 ? 400 : 200;
    QElapsedTimer t;
    const double cpu0 = cpuSeconds();
    t.start();
    int bad = 0;
    for (int i = 0; i < reads; ++i)
        bad += link.readRegister(3017).value != 1234;
    const double readMs = t.nsecsElapsed() / 1e6 / reads;
    const double cpuShare = (cpuSeconds() - cpu0) / (t.nsecsElapsed() / 1e9);
    const double readLimit = 15 * ch + 7 * ch + kTurnaroundMs;

    const int writes = 100;
    t.restart();
    for (int i = 0; i < writes; ++i)
        bad += !link.writeRegister(8602, quint16(i));
    const double writeMs = t.nsecsElapsed() / 1e6 / writes;
    // 8 + 8 characters, two silences, turnaround, and the one delay tick (25 ms) after success.
    const double writeWire = 16 * ch + 7 * ch + kTurnaroundMs;
    const double writeLimit = writeWire + ModbusLink::DelayTickMs;

    std::printf("serial %5d baud, tx delay %d ms: read %6.2f ms (limit %6.2f, ratio %.3f)   "
                "write %6.2f ms (limit %6.2f incl. 25 ms tick, ratio %.3f; wire part %.2f)   "
                "cpu while waiting %.1f%%   low-latency %s   errors %d\n",
                baud, txDelay, readMs, readLimit, readMs / readLimit, writeMs, writeLimit, writeMs / writeLimit,
                writeWire, 100.0 * cpuShare, link.lowLatency() ? "on" : "n/a (pty)", bad + ui.errors());
}

void tcp()
{
    SimProcess sim;
    if (!sim.start({"--tcp", "127.0.0.1:0"})) {
        std::printf("tcp: kdsim did not start\n");
        return;
    }
    CommSettings s;
    s.medium = CommSettings::ModbusTcp;
    s.registerOffset = -1;
    s.ipAddress = sim.tcpHost();
    s.tcpPort = sim.tcpPort();
    s.transmissionDelayMs = 0;
    BenchUi ui;
    UiRetryPolicy policy(ui);
    ModbusLink link(s, policy);
    link.openLink();
    if (!link.online()) {
        std::printf("tcp: link did not open\n");
        return;
    }
    sim.command("set 1 3017 4321");
    const int reads = 20000;
    int bad = 0;
    QElapsedTimer t;
    const double cpu0 = cpuSeconds();
    t.start();
    for (int i = 0; i < reads; ++i)
        bad += link.readRegister(3017).value != 4321;
    const double secs = t.nsecsElapsed() / 1e9;
    std::printf(
        "tcp loopback, tx delay 0: %.0f reads/s (%.1f us per read, %.0f%% of a core in the program)   errors %d\n",
        reads / secs, secs * 1e6 / reads, 100.0 * (cpuSeconds() - cpu0) / secs, bad + ui.errors());
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    for (int idx : {1, 2, 3})
        serial(idx, 0);
    serial(2, 1); // the default transmission delay of 1 ms, spent before every request
    tcp();
    return 0;
}
