#pragma once

#include "link/transactiongate.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QString>

#include <array>
#include <deque>
#include <functional>

class ModbusLink;

// The one owner of the line. Command sequences (transfers, scans, compares,
// editors' transmits) run their transactions on the link in their blocking
// style; pollers (the heartbeat, the monitor panel, the trend recorder, the
// keypad, diagnostics) submit requests here instead. A submitted request runs
// only while no transaction is in flight: at once when the line is idle, or
// in the gap before a command's next transaction. When several pollers wait,
// the keypad goes first and the others take turns with it. A turn is one
// request, or the requests a poller makes between beginTurn and endTurn (a
// monitor pass, a trend cycle, a keypad poll): meanwhile the others wait. A
// poller that asks again from its answer runs on without a trip through the
// event loop; the link processes events while it waits for each reply. A
// request that cannot run is reported to its poller as skipped, never
// dropped in silence.
class LinkScheduler : public QObject, public TransactionGate {
    Q_OBJECT
public:
    // Who polls; the order is the priority.
    enum class Role { Keypad, Monitor, Trend, Diagnostics, Heartbeat };
    static constexpr int RoleCount = 5;
    // A keep-alive is needed only when the line has been quiet this long.
    static constexpr qint64 KeepAliveQuietMs = 2000;
    // Pollers that keep asking run back to back this long before the event
    // loop gets a turn of its own (waits outside the link, deferred deletes).
    static constexpr qint64 DirectRunMs = 50;

    enum class Kind { Read, Write, KeepAlive };

    struct Request {
        int station = 0;
        quint16 reg = 0;
        Kind kind = Kind::Read;
        quint16 value = 0; // for writes
    };

    enum class Status { Done, Failed, Skipped };
    enum class SkipReason {
        None,
        Offline,    // the link is not online
        LinkClosed, // the link closed while the request waited
        LineInUse,  // a keep-alive finds other traffic on the line: it is not needed
        Superseded, // the poller asked for the same register again before this one ran
        Withdrawn,  // the poller stopped polling
    };

    struct Result {
        Status status = Status::Skipped;
        quint16 value = 0;
        SkipReason reason = SkipReason::None;
        // A failed transaction the drive refused: its exception code (2: no such register).
        int exceptionCode = 0;
    };
    using Callback = std::function<void(const Result &)>;

    // One polling window's handle. Registered while it lives: the heartbeat
    // keeps quiet while any other poller is registered.
    class Poller {
    public:
        Poller(LinkScheduler &scheduler, Role role);
        ~Poller();
        Poller(const Poller &) = delete;
        Poller &operator=(const Poller &) = delete;

        Role role() const { return m_role; }
        // Quiet read or write: waits for a free line.
        void read(int station, quint16 reg, Callback done);
        void write(int station, quint16 reg, quint16 value, Callback done);
        // A keep-alive runs only on an idle line; else it is skipped (LineInUse).
        void keepAlive(int station, Callback done);
        // Withdraws what is still waiting (reported as Withdrawn) and ends the turn.
        void cancel();
        int pending() const;
        // The requests up to endTurn run as one turn: the other pollers wait
        // until endTurn, cancel or the poller's end. The turn begins at once
        // when the line is free and nobody waits, else when the scheduler gives it.
        void beginTurn();
        void endTurn();
        bool hasTurn() const;
        // A polling window's cycle is complete: the event loop gets its turn
        // before the next request runs (waits outside the link end there).
        void cycleDone();

    private:
        LinkScheduler &m_scheduler;
        Role m_role;
        int m_id;
    };

    explicit LinkScheduler(ModbusLink &link, QObject *parent = nullptr);
    ~LinkScheduler() override;

    ModbusLink &link() { return m_link; }

    // Pollers other than the heartbeat are registered.
    bool pollersActive() const;
    // A polling window (monitor panel, trend recorder, diagnostics) is registered.
    bool windowPolling() const;
    // The poller of this role holds the line for its turn.
    bool turnHeldBy(Role role) const;
    int pendingCount() const;
    // The line carried a transaction during the last `ms` milliseconds.
    bool trafficWithin(qint64 ms) const;

    // Polls that found a transaction in flight: never expected, counted for the tests.
    int pollsInsideTransaction() const { return m_pollsInside; }

    void beforeTransaction() override;
    void afterTransaction() override;

private:
    struct Entry {
        int poller = 0;
        Role role = Role::Heartbeat;
        Request request;
        Callback done;
    };
    struct PollerState {
        Role role = Role::Heartbeat;
        bool turnOpen = false; // between beginTurn and endTurn
    };

    int registerPoller(Role role);
    void unregisterPoller(int id);
    void beginTurn(int poller);
    void endTurn(int poller);
    void submit(int poller, Role role, const Request &request, Callback done);
    // Takes the poller's waiting requests out; reports them when `reason` is set.
    void withdraw(int poller, SkipReason reason);
    void skipAll(SkipReason reason);
    void scheduleIdleRun();
    void runIdle();
    // In a command's gap: at most one waiting request per poller, by the turn rules.
    void runRound();
    // On an idle line: the waiting requests by the turn rules, including the
    // ones their answers ask for, until none waits or the direct run is over.
    void runDirect();
    bool takeNext(Entry *entry, const std::array<bool, RoleCount> &served);
    // Runs one request; false when the link went offline meanwhile.
    bool runEntry(Entry &entry);
    void execute(Entry &entry);
    static void report(const Callback &done, const Result &result);

    ModbusLink &m_link;
    std::deque<Entry> m_queue;
    QHash<int, PollerState> m_pollers; // the registered pollers by their id
    int m_nextPollerId = 1;
    bool m_running = false;    // a poll is on the line
    bool m_idleQueued = false; // an idle run is waiting in the event queue
    bool m_direct = false;     // a direct run takes the requests as they come
    bool m_yield = false;      // a cycle ended: the direct run hands over to the event loop
    int m_turnHolder = 0;      // the poller whose turn is open and under way; 0: none
    bool m_keypadServedLast = false;
    QElapsedTimer m_sinceTraffic;
    int m_pollsInside = 0;
};
