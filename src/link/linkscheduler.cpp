#include "link/linkscheduler.h"

#include "link/modbuslink.h"

#include <QTimer>

// ------------------------------------------------------------------ pollers

LinkScheduler::Poller::Poller(LinkScheduler &scheduler, Role role)
    : m_scheduler(scheduler), m_role(role), m_id(scheduler.registerPoller(role))
{}

LinkScheduler::Poller::~Poller()
{
    // Nobody is left to tell: what waits goes with the poller.
    m_scheduler.withdraw(m_id, SkipReason::None);
    m_scheduler.unregisterPoller(m_id);
}

void LinkScheduler::Poller::read(int station, quint16 reg, Callback done)
{
    m_scheduler.submit(m_id, m_role, {station, reg, Kind::Read, 0}, std::move(done));
}

void LinkScheduler::Poller::write(int station, quint16 reg, quint16 value, Callback done)
{
    m_scheduler.submit(m_id, m_role, {station, reg, Kind::Write, value}, std::move(done));
}

void LinkScheduler::Poller::keepAlive(int station, Callback done)
{
    m_scheduler.submit(m_id, m_role, {station, 0, Kind::KeepAlive, 0}, std::move(done));
}

void LinkScheduler::Poller::cancel()
{
    m_scheduler.withdraw(m_id, SkipReason::Withdrawn);
    m_scheduler.endTurn(m_id);
}

void LinkScheduler::Poller::beginTurn()
{
    m_scheduler.beginTurn(m_id);
}

void LinkScheduler::Poller::endTurn()
{
    m_scheduler.endTurn(m_id);
}

bool LinkScheduler::Poller::hasTurn() const
{
    return m_scheduler.m_turnHolder == m_id;
}

void LinkScheduler::Poller::cycleDone()
{
    m_scheduler.m_yield = m_scheduler.m_direct;
}

int LinkScheduler::Poller::pending() const
{
    int n = 0;
    for (const Entry &e : m_scheduler.m_queue)
        n += e.poller == m_id ? 1 : 0;
    return n;
}

// ---------------------------------------------------------------- scheduler

LinkScheduler::LinkScheduler(ModbusLink &link, QObject *parent) : QObject(parent), m_link(link)
{
    m_sinceTraffic.start();
    m_link.setGate(this);
    connect(&m_link, &ModbusLink::onlineChanged, this, [this](bool online) {
        if (!online)
            skipAll(SkipReason::LinkClosed);
        else
            m_sinceTraffic.restart(); // identification follows at once: no keep-alive in between
    });
}

LinkScheduler::~LinkScheduler()
{
    m_link.setGate(nullptr);
}

int LinkScheduler::registerPoller(Role role)
{
    const int id = m_nextPollerId++;
    m_pollers.insert(id, {role, false});
    return id;
}

void LinkScheduler::unregisterPoller(int id)
{
    endTurn(id);
    m_pollers.remove(id);
}

void LinkScheduler::beginTurn(int poller)
{
    const auto it = m_pollers.find(poller);
    if (it == m_pollers.end())
        return;
    it->turnOpen = true;
    // A free line is the poller's at once; with others waiting, the turn rules decide.
    if (m_turnHolder != 0)
        return;
    for (const Entry &e : m_queue)
        if (e.poller != poller)
            return;
    m_turnHolder = poller;
}

void LinkScheduler::endTurn(int poller)
{
    const auto it = m_pollers.find(poller);
    if (it != m_pollers.end())
        it->turnOpen = false;
    if (m_turnHolder != poller)
        return;
    m_turnHolder = 0;
    // The others may have waited for this turn's end.
    if (!m_direct)
        scheduleIdleRun();
}

bool LinkScheduler::pollersActive() const
{
    for (const PollerState &p : m_pollers)
        if (p.role != Role::Heartbeat)
            return true;
    return false;
}

bool LinkScheduler::windowPolling() const
{
    for (const PollerState &p : m_pollers)
        if (p.role != Role::Heartbeat && p.role != Role::Keypad)
            return true;
    return false;
}

bool LinkScheduler::turnHeldBy(Role role) const
{
    const auto it = m_pollers.find(m_turnHolder);
    return it != m_pollers.end() && it->role == role;
}

int LinkScheduler::pendingCount() const
{
    return int(m_queue.size());
}

bool LinkScheduler::trafficWithin(qint64 ms) const
{
    return !m_sinceTraffic.hasExpired(ms);
}

void LinkScheduler::report(const Callback &done, const Result &result)
{
    if (done)
        done(result);
}

void LinkScheduler::submit(int poller, Role role, const Request &request, Callback done)
{
    if (!m_link.online()) {
        // Told from the event loop, so that a poller may submit again from its callback.
        QTimer::singleShot(0, this, [this, poller, done] {
            if (m_pollers.contains(poller))
                report(done, {Status::Skipped, 0, SkipReason::Offline});
        });
        return;
    }
    // A newer request for the same register replaces a waiting one.
    for (auto it = m_queue.begin(); it != m_queue.end(); ++it) {
        if (it->poller == poller && it->request.kind == request.kind && it->request.station == request.station &&
            it->request.reg == request.reg) {
            const Callback old = std::move(it->done);
            m_queue.erase(it);
            report(old, {Status::Skipped, 0, SkipReason::Superseded});
            break;
        }
    }
    m_queue.push_back({poller, role, request, std::move(done)});
    // A direct run under way takes it next; otherwise the line's next idle moment.
    if (!m_direct)
        scheduleIdleRun();
}

void LinkScheduler::withdraw(int poller, SkipReason reason)
{
    std::deque<Entry> kept;
    QList<Callback> withdrawn;
    for (Entry &e : m_queue) {
        if (e.poller == poller)
            withdrawn.append(std::move(e.done));
        else
            kept.push_back(std::move(e));
    }
    m_queue.swap(kept);
    if (reason != SkipReason::None)
        for (const Callback &done : withdrawn)
            report(done, {Status::Skipped, 0, reason});
}

void LinkScheduler::skipAll(SkipReason reason)
{
    std::deque<Entry> all;
    all.swap(m_queue);
    for (const Entry &e : all)
        if (m_pollers.contains(e.poller))
            report(e.done, {Status::Skipped, 0, reason});
}

void LinkScheduler::scheduleIdleRun()
{
    if (m_idleQueued || m_queue.empty())
        return;
    m_idleQueued = true;
    QTimer::singleShot(0, this, &LinkScheduler::runIdle);
}

void LinkScheduler::runIdle()
{
    m_idleQueued = false;
    // Inside a transaction's wait the line is taken: afterTransaction calls
    // again; a direct run under way asks again when it ends.
    if (m_running || m_direct || m_link.linkBusy())
        return;
    runDirect();
}

void LinkScheduler::beforeTransaction()
{
    // A command's next transaction: the waiting polls go first, one each.
    if (!m_running && !m_queue.empty())
        runRound();
}

void LinkScheduler::afterTransaction()
{
    if (m_running)
        return;
    m_sinceTraffic.restart();
    if (!m_direct)
        scheduleIdleRun();
}

bool LinkScheduler::takeNext(Entry *entry, const std::array<bool, RoleCount> &served)
{
    auto take = [&](auto accept) {
        for (auto it = m_queue.begin(); it != m_queue.end(); ++it) {
            if (!served[size_t(it->role)] && accept(*it)) {
                *entry = std::move(*it);
                m_queue.erase(it);
                return true;
            }
        }
        return false;
    };
    // A turn under way goes on; the others wait until it ends, even while
    // its poller works out what to ask next.
    if (m_turnHolder != 0) {
        if (m_pollers.contains(m_turnHolder))
            return take([this](const Entry &e) { return e.poller == m_turnHolder; });
        m_turnHolder = 0;
    }
    auto isKeypad = [](const Entry &e) { return e.role == Role::Keypad; };
    auto isOther = [](const Entry &e) { return e.role != Role::Keypad && e.role != Role::Heartbeat; };
    auto isHeartbeat = [](const Entry &e) { return e.role == Role::Heartbeat; };
    // The keypad and one other window take turns; the keypad first.
    if (!m_keypadServedLast && take(isKeypad))
        return true;
    if (take(isOther))
        return true;
    if (take(isKeypad))
        return true;
    return take(isHeartbeat);
}

bool LinkScheduler::runEntry(Entry &entry)
{
    m_keypadServedLast = entry.role == Role::Keypad;
    const auto it = m_pollers.find(entry.poller);
    if (it != m_pollers.end() && it->turnOpen)
        m_turnHolder = entry.poller;
    execute(entry);
    if (!m_link.online()) {
        skipAll(SkipReason::LinkClosed);
        return false;
    }
    return true;
}

void LinkScheduler::runRound()
{
    if (m_running || m_link.linkBusy())
        return;
    std::array<bool, RoleCount> served{};
    Entry e;
    while (takeNext(&e, served)) {
        served[size_t(e.role)] = true;
        if (!runEntry(e))
            return;
    }
}

void LinkScheduler::runDirect()
{
    if (m_running || m_direct || m_link.linkBusy())
        return;
    // The answers' callbacks ask for the next reads: they run here, one
    // after the other, without a trip through the event loop each.
    m_direct = true;
    m_yield = false;
    QElapsedTimer run;
    run.start();
    const std::array<bool, RoleCount> unlimited{};
    Entry e;
    while (!m_yield && !run.hasExpired(DirectRunMs) && !m_link.linkBusy() && takeNext(&e, unlimited)) {
        if (!runEntry(e))
            break;
    }
    m_direct = false;
    m_yield = false;
    scheduleIdleRun();
}

void LinkScheduler::execute(Entry &entry)
{
    Result result;
    if (!m_link.online()) {
        result = {Status::Skipped, 0, SkipReason::Offline};
    } else if (entry.request.kind == Kind::KeepAlive && (pollersActive() || trafficWithin(KeepAliveQuietMs))) {
        // Other traffic keeps the drive's watchdog fed already.
        result = {Status::Skipped, 0, SkipReason::LineInUse};
    } else {
        if (m_link.linkBusy())
            ++m_pollsInside; // never expected: counted so that a test can prove it
        m_running = true;
        const Request &r = entry.request;
        switch (r.kind) {
        case Kind::Read: {
            const RegisterRead read = m_link.readRegisterQuiet(r.station, r.reg);
            result = {read.success ? Status::Done : Status::Failed, read.value, SkipReason::None,
                      read.success ? 0 : m_link.lastExceptionCode()};
            break;
        }
        case Kind::Write:
            result = {m_link.writeRegisterQuiet(r.station, r.reg, r.value) ? Status::Done : Status::Failed, r.value,
                      SkipReason::None};
            break;
        case Kind::KeepAlive:
            m_link.sendKeepAlive(r.station);
            result = {Status::Done, 0, SkipReason::None};
            break;
        }
        m_running = false;
        if (r.kind != Kind::KeepAlive)
            m_sinceTraffic.restart();
    }
    if (m_pollers.contains(entry.poller))
        report(entry.done, result);
}
