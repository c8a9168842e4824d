#include "link/modbuslink.h"

#include "link/linktrace.h"
#include "link/transactiongate.h"
#include "params/parameterdatabase.h"
#include "protocol/driveregisters.h"

#include "link/linktransport.h"
#include "link/rtutcptransport.h"
#include "link/serialtransport.h"
#include "link/tcptransport.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <thread>

namespace {
constexpr qint64 Ms = 1000000; // nanoseconds

// The transport of a medium; the reserved media have none.
std::unique_ptr<LinkTransport> makeTransport(int medium)
{
    switch (medium) {
    case CommSettings::SerialLine: return std::make_unique<SerialTransport>();
    case CommSettings::ModbusTcp: return std::make_unique<TcpTransport>();
    case CommSettings::RtuOverTcp: return std::make_unique<RtuTcpTransport>();
    default: return nullptr;
    }
}
} // namespace

ModbusLink::ModbusLink(CommSettings &settings, RetryPolicy &policy, const ParameterDatabase *db, QObject *parent)
    : QObject(parent), m_settings(settings), m_policy(policy), m_db(db)
{
    m_clock.start();
    m_waitTimer.setSingleShot(true);
    m_waitTimer.setTimerType(Qt::PreciseTimer);
}

ModbusLink::~ModbusLink()
{
    if (m_transport)
        m_transport->close();
}

bool ModbusLink::lowLatency() const
{
    return m_transport && m_transport->lowLatency();
}

// ---------------------------------------------------------------- receiving

void ModbusLink::storeReceived(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return;
    for (char c : bytes) {
        if (m_receiveCount >= ReceiveBufferSize)
            m_receiveCount = 1;
        else
            ++m_receiveCount;
        m_receive[m_receiveCount - 1] = static_cast<quint8>(c);
    }
    m_dataArrived = true;
}

void ModbusLink::clearReceiveBuffer()
{
    m_receive.fill(0);
    m_receiveCount = 0;
    m_dataArrived = false;
}

void ModbusLink::onDataAvailable()
{
    if (!m_transport)
        return;
    const QByteArray bytes = m_transport->takeAll();
    if (bytes.isEmpty())
        return;
    storeReceived(bytes);
    consumeOwed(bytes.size());
    m_lastByte = m_lastActivity = nowNs();
    emit linkEvent();
}

// ---------------------------------------------------------------- waiting

// Waits for `done` (or, without one, only for the deadline), handling the
// program's events meanwhile. One timer of the link's wakes the wait at its
// deadline; the bytes that end it wake it as they arrive. A pure delay spends
// the last part of a millisecond, which no timer can be asked for, asleep.
bool ModbusLink::waitUntil(const std::function<bool()> &done, qint64 deadlineNs)
{
    for (;;) {
        if (done && done())
            return true;
        const qint64 left = deadlineNs - nowNs();
        if (left <= 0)
            return false;
        if (!done && left < Ms) {
            std::this_thread::sleep_for(std::chrono::nanoseconds(left));
            continue;
        }
        m_waitTimer.start(int(done ? (left + Ms - 1) / Ms : left / Ms));
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

void ModbusLink::delay(int n)
{
    const qint64 tick = DelayTickMs * Ms;
    const qint64 target = (nowNs() / tick + qMax(n, 1)) * tick;
    waitUntil({}, target);
}

void ModbusLink::resetTimeout()
{
    m_timeoutDeadline = nowNs() + qint64(m_settings.replyTimeoutMs()) * Ms;
}

// Bytes arrived: our own echo first, then the replies of the oldest requests,
// ghosts before the requests still awaited.
void ModbusLink::consumeOwed(qsizetype count)
{
    const int echo = int(qMin<qsizetype>(count, m_echoPending));
    m_echoPending -= echo;
    count -= echo;
    for (QList<Owed> *list : {&m_ghosts, &m_owed}) {
        while (count > 0 && !list->isEmpty()) {
            Owed &o = list->first();
            const int take = int(qMin<qsizetype>(count, o.bytes));
            o.bytes -= take;
            count -= take;
            if (o.bytes == 0)
                list->removeFirst();
        }
    }
}

// Whether the late reply to `owedFrame` could pass for a good reply to `frame`.
// The very same request's reply is the right answer to it; which other
// request's reply looks like it the medium knows by its framing.
bool ModbusLink::mayBeTakenFor(const QByteArray &owedFrame, const QByteArray &frame) const
{
    if (owedFrame == frame)
        return false;
    return !m_transport || m_transport->mayBeTakenFor(owedFrame, frame);
}

bool ModbusLink::owedRepliesHarmlessFor(const QByteArray &frame) const
{
    for (const Owed &o : m_owed)
        if (mayBeTakenFor(o.frame, frame))
            return false;
    return true;
}

// Whether a ghost still about could be taken for the reply to `frame`; ghosts
// past their life are dropped on the way.
bool ModbusLink::ghostsThreaten(const QByteArray &frame)
{
    const qint64 oldest = nowNs() - GhostLifeTimeouts * qint64(m_settings.replyTimeoutMs()) * Ms;
    m_ghosts.removeIf([&](const Owed &g) { return g.sentNs < oldest; });
    for (const Owed &g : m_ghosts)
        if (mayBeTakenFor(g.frame, frame))
            return true;
    return false;
}

void ModbusLink::forgetOwed()
{
    m_owed.clear();
    m_ghosts.clear();
    m_echoPending = 0;
}

// The line stayed quiet long enough to go on, but the owed replies may still
// come, later than any reply should: they become ghosts.
void ModbusLink::giveUpOwed()
{
    m_ghosts.append(m_owed);
    m_owed.clear();
}

// Waits until the line has been silent for `quietNs` (or, with `untilOwedIn`,
// until every owed reply is in), discarding whatever arrives: what a line
// delivers before a new connection's first request, or after the last one,
// belongs to nobody. A line that never falls silent is left after four spans.
void ModbusLink::drainLine(qint64 quietNs, bool untilOwedIn)
{
    const qint64 start = nowNs();
    const qint64 cap = start + 4 * quietNs;
    for (;;) {
        const qint64 now = nowNs();
        if (!m_portOpen || now >= cap || (untilOwedIn && m_owed.isEmpty()))
            break;
        const qint64 until = qMax(m_lastByte, m_lastActivity) + quietNs;
        if (now >= until)
            break;
        const qint64 seen = m_lastByte;
        waitUntil([&] { return m_lastByte != seen || !m_portOpen || (untilOwedIn && m_owed.isEmpty()); },
                  qMin(until, cap));
    }
    clearReceiveBuffer();
}

// Before a request: spend the transmission delay, and make sure nothing left over
// from an earlier request can be taken for this one's reply. When the line still
// owes bytes (a keep-alive's reply, a reply that came too late), they are awaited
// and discarded, or the line must stay silent for a whole reply time-out, unless
// no late reply could be mistaken for this request's (owedRepliesHarmlessFor);
// on a shared bus a request also keeps the RTU inter-frame silence.
void ModbusLink::prepareLine(const QByteArray &frame)
{
    const bool harmless = !m_owed.isEmpty() && owedRepliesHarmlessFor(frame);
    const qint64 quietSpan = qint64(m_settings.replyTimeoutMs()) * Ms;
    // On a bus that other stations hear (a drive network, a two-wire line with
    // echo) a request must not run into the previous reply; a single drive on its
    // own line is past its reply once the reply has reached us.
    const bool sharedLine = m_settings.isNetwork() || m_settings.echoBack;
    const qint64 gap = sharedLine && m_transport ? qint64(m_transport->frameGapUs()) * 1000 : 0;
    const int tx = m_settings.transmissionDelayMs;
    const qint64 start = nowNs();
    const qint64 txUntil = tx > 0 ? (start / Ms + tx) * Ms : 0;
    const qint64 cap = start + 4 * quietSpan; // a line that never falls silent
    for (;;) {
        const qint64 now = nowNs();
        if (!m_owed.isEmpty() && (now - m_lastActivity >= quietSpan || now >= cap))
            giveUpOwed();
        if (now >= cap)
            return;
        qint64 until = txUntil;
        if (!m_owed.isEmpty() && !harmless)
            until = qMax(until, m_lastActivity + quietSpan);
        if ((m_owed.isEmpty() || harmless) && m_lastByte >= 0)
            until = qMax(until, m_lastByte + gap);
        if (now >= until || !m_portOpen)
            return;
        if (m_owed.isEmpty()) {
            // Only the transmission delay (or the frame gap) is left: it ends on its tick.
            waitUntil({}, qMin(until, cap));
            continue;
        }
        const qint64 seen = m_lastByte;
        waitUntil([&] { return m_lastByte != seen || !m_portOpen; }, qMin(until, cap));
    }
}

// ---------------------------------------------------------------- sending

bool ModbusLink::sendFrame(const QByteArray &frame, int expected)
{
    if (!m_portOpen || !m_transport || !m_transport->isOpen()) {
        m_portOpen = false;
        // The operation fails here; the setup window may run link operations itself.
        const bool wasBusy = m_busy;
        m_busy = false;
        noteFault(LinkFault::Offline, m_lossReason.isEmpty() ? QStringLiteral("the link is offline") : m_lossReason);
        requestFoundOffline = true;
        m_policy.requestWhileOffline();
        m_busy = wasBusy;
        return false;
    }
    prepareLine(frame);
    if (!m_portOpen)
        return false;
    // Whatever the line delivered meanwhile is read, counted and set aside
    // rather than flushed unseen: the stale-reply defence counts every byte.
    m_transport->readPending();
    onDataAvailable();
    if (m_trace && m_receiveCount > 0)
        m_trace->lateReplySetAside(QByteArray(reinterpret_cast<const char *>(m_receive.data()), m_receiveCount));
    clearReceiveBuffer();
    resetTimeout();
    m_echoPending = m_transport->echoLength();
    // From here on the line owes this request's reply.
    const int replyBytes = expected - m_echoPending;
    m_owed.append({frame, replyBytes, replyBytes, nowNs()});
    bool ok;
    if (m_transport->rtsHandshake()) {
        ok = writeWithRtsHandshake(frame);
    } else {
        // Without RTS control, RTS was raised when the port opened and stays up.
        ok = m_transport->send(frame);
    }
    m_lastActivity = nowNs();
    if (m_trace && ok)
        m_trace->requestSent(frame, m_attempts);
    if (!ok || !m_transport->isOpen()) {
        m_portOpen = false;
        m_online = false;
        if (m_lossReason.isEmpty())
            m_lossReason = QStringLiteral("the request could not be sent");
        noteFault(LinkFault::ConnectionLost, m_lossReason);
        showLinkOffline();
        return false;
    }
    return true;
}

// A converter that needs RTS to transmit: raise it, wait for CTS, send, and drop
// it only once the frame has left the line.
bool ModbusLink::writeWithRtsHandshake(const QByteArray &frame)
{
    m_transport->setRts(true);
    bool known = false;
    if (!m_transport->cts(&known) && known) {
        // The port gives no notice of CTS changes: look at it each millisecond,
        // for at most the reply time-out.
        QTimer poll;
        poll.setTimerType(Qt::PreciseTimer);
        connect(&poll, &QTimer::timeout, this, &ModbusLink::linkEvent);
        poll.start(1);
        waitUntil(
            [&] {
                bool k = false;
                return m_transport->cts(&k) || !k || !m_portOpen;
            },
            m_timeoutDeadline);
    }
    if (!m_portOpen || !m_transport->send(frame))
        return false;
    resetTimeout();
    waitUntil([&] { return m_transport->pendingOutput() == 0 || !m_portOpen; }, m_timeoutDeadline);
    // The driver has the frame; the UART needs its wire time to shift it out.
    waitUntil({}, qMin(m_timeoutDeadline, nowNs() + qint64(m_transport->wireTimeUs(int(frame.size()))) * 1000));
    for (int queued = m_transport->deviceOutputQueue(); queued > 0 && nowNs() < m_timeoutDeadline;
         queued = m_transport->deviceOutputQueue())
        waitUntil({}, qMin(m_timeoutDeadline, nowNs() + qint64(m_transport->wireTimeUs(queued)) * 1000));
    m_transport->setRts(false);
    return m_portOpen;
}

// Waits for the reply to `request` and judges it: the receive point of a transaction.
ReplyJudgement ModbusLink::awaitAndJudge(const LinkRequest &request, const QString &description)
{
    const int expected = m_transport->replyLength(request.read);
    resetTimeout();
    waitUntil([&] { return m_dataArrived || !m_portOpen; }, m_timeoutDeadline);
    const ReplyTiming timing = m_dataArrived ? ReplyTiming::BytesArrived : ReplyTiming::NoReply;
    if (m_dataArrived) {
        resetTimeout();
        waitUntil([&] { return m_receiveCount >= expected || !m_portOpen; }, m_timeoutDeadline);
    }
    m_lastActivity = nowNs();

    const QByteArray received(reinterpret_cast<const char *>(m_receive.data()), m_receiveCount);
    if (!m_transport) // the link was opened on another medium during the wait
        return failedJudgement(CommText::Timeout);
    ReplyJudgement j = m_transport->judgeReply(request, received, timing, description);

    // A reply that began settles what this request owed: on a serial line a reply
    // is one burst, and what did not follow it within a time-out never comes. A
    // request that heard nothing (or only its own echo) still owes its reply.
    const int head = m_transport->echoLength();
    // A reply cut short is all there is of it: a serial reply is one burst, and
    // what did not follow within a time-out does not come.
    if (received.size() > head) {
        for (QList<Owed> *list : {&m_ghosts, &m_owed})
            if (!list->isEmpty() && list->first().bytes < list->first().total)
                list->removeFirst();
    }
    return j;
}

// ---------------------------------------------------------------- operations

ModbusLink::Outcome ModbusLink::run(Op op, int station, quint16 reg, quint16 value)
{
    if (!m_busy && m_gate)
        m_gate->beforeTransaction();
    if (m_busy) {
        // A transaction is in flight (a timer fired during its wait): refuse at once
        // rather than disturb it.
        ++m_refused;
        return {};
    }
    m_busy = true;
    m_attempts = 0;
    struct BusyGuard {
        bool &busy;
        TransactionGate *gate;
        ~BusyGuard()
        {
            busy = false;
            if (gate)
                gate->afterTransaction();
        }
    } guard{m_busy, m_gate};

    const bool read = op == Op::Read || op == Op::ReadOrSkip || op == Op::ReadQuiet || op == Op::Probe;
    const bool loud = op == Op::Read || op == Op::ReadOrSkip || op == Op::Write;
    const LinkRequest request{read, static_cast<quint8>(station), static_cast<quint16>(reg + m_settings.registerOffset),
                              read ? quint16(0) : value};
    // The parameter is named by its listed register, whatever offset the medium adds.
    const QString description = read ? QString() : describeRegister(m_db, reg);
    noteFault(LinkFault::None);

    for (;;) {
        if (!m_portOpen || !m_transport) {
            sendFrame(QByteArray(), 0); // fails and says so
            return {};
        }
        // A medium that delivers every byte reports its failures at once; a
        // line is asked again, silently, a few times first.
        const bool assured = m_transport->deliveryAssured();
        const int quietLimit = assured ? 1 : (op == Op::Probe ? ProbeAttempts : QuietAttempts);
        const QByteArray frame = m_transport->requestFrame(request);
        if (!sendFrame(frame, m_transport->replyLength(read)))
            return {};
        const bool doubtful = ghostsThreaten(frame);
        const ReplyJudgement j = awaitAndJudge(request, description);
        const int head = m_transport ? m_transport->echoLength() : 0;
        const bool setAside = doubtful && m_portOpen && m_receiveCount > head;
        if (m_trace) {
            const QByteArray heard(reinterpret_cast<const char *>(m_receive.data()), m_receiveCount);
            setAside ? m_trace->lateReplySetAside(heard) : m_trace->replyJudged(heard, j);
        }
        if (setAside) {
            // What came may be a reply given up on earlier: ask again. Every round
            // hears at least one more byte, so this ends once the line is clean.
            continue;
        }
        noteFault(j);
        if (j.isGood()) {
            if (!read)
                delay(0);
            return {true, j.value, false};
        }
        if (!m_portOpen) {
            // The link went offline during the wait; the display says so.
            noteFault(LinkFault::ConnectionLost,
                      m_lossReason.isEmpty() ? QStringLiteral("the link was closed") : m_lossReason);
            return {};
        }
        ++m_attempts;
        // A drive without the register says so again: asking it again only
        // costs the line four more transactions.
        const bool noSuchRegister = j.fault == ReplyFault::RegisterMissing;
        if (!loud) {
            if (m_attempts < quietLimit && !noSuchRegister)
                continue;
            return {};
        }
        // A drive that refuses a write will refuse it again: ask at once.
        const bool atOnce =
            assured || noSuchRegister || (op == Op::Write && j.result == ReplyJudgement::DriveException);
        if (!atOnce && m_attempts < LoudSilentAttempts)
            continue;
        const bool ignorable = op == Op::ReadOrSkip ? !assured : (op == Op::Write && j.ignorable);
        const RetryPolicy::Choice choice = m_policy.decide(j.text, m_lastFault, ignorable);
        if (choice == RetryPolicy::Choice::Retry)
            continue;
        if (choice == RetryPolicy::Choice::Ignore)
            return {true, 0, op == Op::ReadOrSkip};
        return {};
    }
}

RegisterRead ModbusLink::readRegister(int station, quint16 reg)
{
    const Outcome o = run(Op::Read, station, reg, 0);
    return {o.success, o.value, false};
}

RegisterRead ModbusLink::readRegisterOrSkip(int station, quint16 reg)
{
    const Outcome o = run(Op::ReadOrSkip, station, reg, 0);
    return {o.success, o.value, o.skipped};
}

RegisterRead ModbusLink::readRegisterQuiet(int station, quint16 reg)
{
    const Outcome o = run(Op::ReadQuiet, station, reg, 0);
    return {o.success, o.value, false};
}

RegisterRead ModbusLink::probeRegister(int station, quint16 reg)
{
    const Outcome o = run(Op::Probe, station, reg, 0);
    return {o.success, o.value, false};
}

bool ModbusLink::writeRegister(int station, quint16 reg, quint16 value)
{
    return run(Op::Write, station, reg, value).success;
}

bool ModbusLink::writeRegisterQuiet(int station, quint16 reg, quint16 value)
{
    return run(Op::WriteQuiet, station, reg, value).success;
}

void ModbusLink::sendKeepAlive(int station)
{
    if (!m_busy && m_gate)
        m_gate->beforeTransaction();
    if (m_busy) {
        ++m_refused;
        return;
    }
    m_busy = true;
    m_attempts = 0;
    // The keep-alive goes without the register offset.
    const QByteArray frame =
        m_transport ? m_transport->requestFrame({true, static_cast<quint8>(station), DriveRegister::FirmwareWord, 0})
                    : QByteArray();
    // Its reply is not awaited: the line owes it, and the next request sets it
    // aside (and shows it in the traffic) before it goes out.
    if (sendFrame(frame, m_transport ? m_transport->replyLength(true) : 0)) {
        // Its reply is awaited as long as any other's: give it the time-out before
        // the silence that ends the wait for it starts.
        m_lastActivity = nowNs() + qint64(m_settings.replyTimeoutMs()) * Ms;
    }
    // What came in while the frame went out stays in the buffer for the next
    // request to set aside.
    m_busy = false;
    if (m_gate)
        m_gate->afterTransaction();
}

void ModbusLink::noteFault(const ReplyJudgement &j)
{
    m_lastException = j.exceptionCode;
    m_lastFaultText = j.text;
    switch (j.fault) {
    case ReplyFault::None: m_lastFault = LinkFault::None; break;
    case ReplyFault::NoReply: m_lastFault = LinkFault::NoReply; break;
    case ReplyFault::BadReply: m_lastFault = LinkFault::BadReply; break;
    case ReplyFault::DriveException: m_lastFault = LinkFault::DriveException; break;
    case ReplyFault::RegisterMissing: m_lastFault = LinkFault::RegisterMissing; break;
    }
}

void ModbusLink::noteFault(LinkFault fault, const QString &text)
{
    m_lastFault = fault;
    m_lastException = 0;
    m_lastFaultText = text;
}

// ---------------------------------------------------------------- link state

void ModbusLink::openLink()
{
    m_portOpen = false;
    const int medium = m_settings.medium;
    if (medium != m_transportMedium || !m_transport) {
        if (m_transport)
            m_transport->close();
        m_transport = makeTransport(medium);
        m_transportMedium = medium;
        if (m_transport) {
            connect(m_transport.get(), &LinkTransport::dataAvailable, this, &ModbusLink::onDataAvailable);
            connect(m_transport.get(), &LinkTransport::bytesSent, this, &ModbusLink::linkEvent);
            // Handled once the transport has finished its own signal, and only while
            // the connection that was lost is still the link's: a link opened again
            // in the meantime is not closed by its predecessor's loss.
            connect(m_transport.get(), &LinkTransport::lost, this, [this](const QString &reason) {
                const int connection = m_connection;
                QMetaObject::invokeMethod(
                    this,
                    [this, connection, reason] {
                        if (connection == m_connection) {
                            m_lossReason = reason;
                            portLost();
                        }
                    },
                    Qt::QueuedConnection);
            });
        }
    }
    ++m_connection;
    m_lossReason.clear();
    forgetOwed();
    m_lastByte = -1;
    m_lastActivity = nowNs();
    clearReceiveBuffer();
    QString reason;
    m_openError.clear();
    m_openFailure = LinkOpenFailure::None;
    if (m_transport && m_transport->open(m_settings, &reason)) {
        m_portOpen = true;
        m_online = true;
    } else {
        m_online = false;
        m_portOpen = false;
        // The reserved media open no link.
        m_openFailure = m_transport ? m_transport->openFailure() : LinkOpenFailure::NoMedium;
        if (m_transport)
            m_transport->close();
        m_openError = reason;
        m_policy.openFailed(m_openFailure, reason);
    }
    // A line may still carry replies to requests of an earlier session
    // (another program, or this one before it went offline): let them pass.
    if (m_online && m_transport->carriesEarlierReplies())
        drainLine(qint64(m_settings.replyTimeoutMs()) * Ms, false);
    if (m_online)
        showLinkOnline();
    else
        showLinkOffline();
}

void ModbusLink::closeLink()
{
    emit networkScanInvalidated();
    // Replies still owed would reach whoever opens the line next and be taken
    // for theirs: wait for them, for as long as a drive busy for a moment may
    // take, unless the line falls silent for that long first.
    if (m_portOpen && !m_owed.isEmpty() && m_transport && m_transport->carriesEarlierReplies() && !m_busy)
        drainLine(CloseDrainTimeouts * qint64(m_settings.replyTimeoutMs()) * Ms, true);
    if (m_transport && m_transport->isOpen()) {
        m_transport->flush();
        m_transport->close();
    }
    m_portOpen = false;
    m_online = false;
    forgetOwed();
    showLinkOffline();
    emit linkEvent();
}

void ModbusLink::portLost()
{
    if (!m_portOpen && !m_online)
        return;
    // A lost connection ends what the scan found behind it, and the peer gets
    // a moment before anything else is tried.
    const bool endsScan = m_transport && m_transport->lossEndsNetworkScan();
    if (endsScan)
        emit networkScanInvalidated();
    if (m_transport) {
        m_transport->flush();
        m_transport->close();
    }
    m_portOpen = false;
    m_online = false;
    forgetOwed();
    showLinkOffline();
    emit linkEvent();
    if (endsScan)
        delay(20);
}

void ModbusLink::showLinkOnline()
{
    emit onlineChanged(true);
}

void ModbusLink::showLinkOffline()
{
    emit onlineChanged(false);
}
