#pragma once

// The slow-drive rows of the pollers: kdsim on one line (RTU on a
// pseudo-terminal, RTU through an echoing two-wire adapter, or MODBUS/TCP on
// loopback) whose replies come late for a while, a program state linked to it
// with the program's default response delay (a 100 ms reply time-out), and a
// watch on every transaction of the link.
//
// A row makes 1, 2, 3 or every reply 1.5, 3 or 10 reply time-outs late. The
// registers a poller reads hold distinct known values, so a value taken from
// another request's reply shows as a wrong value.

#include "app/programstate.h"
#include "link/transactiongate.h"
#include "scriptedappui.h"
#include "simprocess.h"

#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

enum class SlowLineKind { Rtu, Echo, Tcp };

// Watches the link's transactions on behalf of the scheduler it stands in
// front of: counts them, counts the good ones in a row, and runs an action
// after a chosen number of further transactions (between two transactions,
// never inside one).
class TransactionWatch : public TransactionGate {
public:
    TransactionWatch(ModbusLink &link, TransactionGate &inner) : m_link(link), m_inner(inner) {}

    void beforeTransaction() override { m_inner.beforeTransaction(); }
    void afterTransaction() override
    {
        ++transactions;
        if (m_link.lastFault() == LinkFault::None)
            ++goodInRow;
        else
            goodInRow = 0;
        m_inner.afterTransaction();
        if (m_action && transactions >= m_actionAt) {
            const std::function<void()> action = std::move(m_action);
            m_action = nullptr;
            action();
        }
    }

    // Runs `action` after `count` further transactions (at once for 0).
    void after(int count, std::function<void()> action)
    {
        if (count <= 0) {
            action();
            return;
        }
        m_actionAt = transactions + count;
        m_action = std::move(action);
    }
    bool actionWaiting() const { return bool(m_action); }

    int transactions = 0;
    int goodInRow = 0;

private:
    ModbusLink &m_link;
    TransactionGate &m_inner;
    std::function<void()> m_action;
    int m_actionAt = 0;
};

class SlowLine {
public:
    // Enough good transactions in a row, after the late replies, to call the line clean again.
    static constexpr int CleanRun = 12;

    SlowLine() { ui.attach(state); }
    SlowLine(const SlowLine &) = delete;
    SlowLine &operator=(const SlowLine &) = delete;
    ~SlowLine()
    {
        if (state.link && state.scheduler)
            state.link->setGate(state.scheduler.get());
    }

    bool start(SlowLineKind kind)
    {
        m_kind = kind;
        QStringList args;
        switch (kind) {
        case SlowLineKind::Rtu: args = {QStringLiteral("--pty")}; break;
        case SlowLineKind::Echo: args = {QStringLiteral("--pty"), QStringLiteral("--echo")}; break;
        case SlowLineKind::Tcp: args = {QStringLiteral("--tcp"), QStringLiteral("127.0.0.1:0")}; break;
        }
        if (!sim.start(args) || !state.db.buildAll())
            return false;
        state.db.setFlashDirectory(flashDir.path());
        state.settings.showScanResults = false;
        CommSettings &c = state.comm;
        c.responseDelayMs = 10; // the program's default: a reply time-out of 100 ms
        if (kind == SlowLineKind::Tcp) {
            c.medium = CommSettings::ModbusTcp;
            c.registerOffset = -1;
            c.ipAddress = sim.tcpHost();
            c.tcpPort = sim.tcpPort();
        } else {
            c.portName = sim.ptyPath();
            c.echoBack = kind == SlowLineKind::Echo;
        }
        state.createLink(ui);
        watch = std::make_unique<TransactionWatch>(*state.link, *state.scheduler);
        state.link->setGate(watch.get());
        state.link->openLink();
        return state.link->online();
    }

    SlowLineKind kind() const { return m_kind; }
    int replyTimeoutMs() const { return state.comm.replyTimeoutMs(); }

    bool hold(int reg, int value, int station = 1)
    {
        held[reg] = quint16(value);
        return sim.command(QStringLiteral("set %1 %2 %3").arg(station).arg(reg).arg(value))
            .startsWith(QLatin1String("OK"));
    }
    int get(int reg, int station = 1) { return sim.value(QStringLiteral("get %1 %2").arg(station).arg(reg)); }

    // The next `run` replies (every reply for 0) come `lateMs` late. Through an
    // echoing adapter the echo comes at once and the reply late.
    bool slow(int lateMs, int run)
    {
        const QString kindText = m_kind == SlowLineKind::Echo ? QStringLiteral("echo-late") : QStringLiteral("delay");
        const QString count = run > 0 ? QString::number(run) : QStringLiteral("always");
        return sim.command(QStringLiteral("fault %1 %2 %3").arg(kindText).arg(lateMs).arg(count))
            .startsWith(QLatin1String("OK"));
    }
    bool normal() { return sim.command(QStringLiteral("fault off")).startsWith(QLatin1String("OK")); }

    // Slow after `transactions` further transactions of the link.
    void slowAfter(int transactions, int lateMs, int run, bool *armed)
    {
        watch->after(transactions, [this, lateMs, run, armed] { *armed = slow(lateMs, run); });
    }

    // Ends the slow period and waits, reading `reg` directly, until the line is
    // clean again: replies still on their way are heard out, and every value
    // read meanwhile must be the one the register holds. False on a wrong value
    // or a line that stays unclean.
    bool settle(int reg, QString *why)
    {
        if (!normal()) {
            *why = QStringLiteral("kdsim refused fault off");
            return false;
        }
        if (!state.link->online())
            state.link->openLink();
        int good = 0;
        for (int i = 0; i < 30 && good < 3; ++i) {
            const RegisterRead r = state.link->readRegisterQuiet(1, quint16(reg));
            if (!r) {
                good = 0;
                continue;
            }
            if (r.value != held.value(reg)) {
                *why = QStringLiteral("a direct read of %1 gave %2, the drive holds %3")
                           .arg(reg)
                           .arg(r.value)
                           .arg(held.value(reg));
                return false;
            }
            ++good;
        }
        if (good < 3)
            *why = QStringLiteral("the line did not come back after the slow period");
        return good >= 3;
    }

    // Transactions watched while every reply comes late, before the drive answers in time again.
    static constexpr int TransactionsWhileSlow = 4;

    // Arms the slow period at once and waits it out: until the poller reports
    // the failure (`reported`), or, after `run` late replies, until the line is
    // clean again; with every reply late, until `TransactionsWhileSlow`
    // transactions went by and then, replies in time again, the line is clean.
    // False when kdsim refused or the wait timed out.
    bool slowPeriod(int lateMs, int run, const std::function<bool()> &reported, int timeoutMs = 90000)
    {
        if (!slow(lateMs, run))
            return false;
        return waitOut(run, reported, timeoutMs);
    }

    // The same, for a slow period armed already.
    bool waitOut(int run, const std::function<bool()> &reported, int timeoutMs = 90000)
    {
        watch->goodInRow = 0;
        if (run == 0) {
            const int start = watch->transactions;
            if (!QTest::qWaitFor([&] { return reported() || watch->transactions >= start + TransactionsWhileSlow; },
                                 timeoutMs))
                return false;
            if (!normal())
                return false;
            watch->goodInRow = 0;
        }
        return QTest::qWaitFor([&] { return reported() || watch->goodInRow >= CleanRun; }, timeoutMs);
    }

    SimProcess sim;
    ScriptedAppUi ui;
    ProgramState state;
    QTemporaryDir flashDir;
    std::unique_ptr<TransactionWatch> watch;
    QHash<int, quint16> held;

private:
    SlowLineKind m_kind = SlowLineKind::Rtu;
};

// The rows: every lateness and run length on each line given.
namespace SlowRows {

inline QString lineName(SlowLineKind kind)
{
    switch (kind) {
    case SlowLineKind::Rtu: return QStringLiteral("rtu");
    case SlowLineKind::Echo: return QStringLiteral("echo");
    case SlowLineKind::Tcp: return QStringLiteral("tcp");
    }
    return QString();
}

// Late by 1.5, 3 and 10 reply time-outs (of 100 ms).
constexpr int LateMs[] = {150, 300, 1000};
// 1, 2 and 3 replies in a row; 0 is every reply.
constexpr int Runs[] = {1, 2, 3, 0};

inline void addColumns()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("lateMs");
    QTest::addColumn<int>("run");
}

// The row's data after the three columns may follow on the returned row.
inline QTestData &addRow(SlowLineKind kind, int lateMs, int run, const QString &suffix = QString())
{
    const QString runText = run > 0 ? QStringLiteral("%1 late").arg(run) : QStringLiteral("every reply late");
    const QString name = QStringLiteral("%1, %2 ms, %3%4").arg(lineName(kind)).arg(lateMs).arg(runText, suffix);
    return QTest::newRow(qPrintable(name)) << int(kind) << lateMs << run;
}

inline void addGrid(SlowLineKind kind)
{
    for (int late : LateMs)
        for (int run : Runs)
            addRow(kind, late, run);
}

} // namespace SlowRows
