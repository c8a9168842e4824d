#include "link/modbuslink.h"

#include "link/linktrace.h"
#include "link/transactiongate.h"
#include "params/parameterdatabase.h"
#include "protocol/driveregisters.h"

#include "core/ui.h"
#include "link/linktransport.h"
#include "link/serialtransport.h"
#include "link/tcptransport.h"
#include "protocol/tcpframe.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <thread>

const QString ModbusLink::OfflineText =
    QStringLiteral("Communication status: OFFLINE, please select communication setup!");
const QString ModbusLink::DriveRunningText =
    QStringLiteral("The KD Series Drive is currently running, please stop drive to initiate command.");
const QString ModbusLink::PortOpenFailedText = QStringLiteral("Unable to open the selected Communication port!");
const QString ModbusLink::IpInvalidText = QStringLiteral("The IP Address is not valid!");

namespace {
constexpr qint64 Ms = 1000000; // nanoseconds
}

LinkDisplay LinkDisplay::For(bool online)
{
    if (online)
        return {QStringLiteral("&ONLINE"), QStringLiteral("Click here to go Offline!"), QStringLiteral("ONLINE"),
                QStringLiteral("Press here to go Offline!")};
    return {QStringLiteral("&OFFLINE"), QStringLiteral("Click here to go Online!"), QStringLiteral("OFFLINE"),
            QStringLiteral("Press here to go Online!")};
}

ModbusLink::ModbusLink(CommSettings &settings, Ui &ui, const ParameterDatabase *db, QObject *parent)
    : QObject(parent), m_settings(settings), m_ui(ui), m_db(db)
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
    const auto *serial = qobject_cast<const SerialTransport *>(m_transport.get());
    return serial && serial->lowLatency();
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
// The very same request's reply is the right answer to it. On a serial line
// without echo another station's reply carries that station's address; a read
// and a write differ in function code and length, their exception replies in
// function code. Two reads of one station differ in nothing but their value,
// and two writes may both be refused with an exception that names no register.
bool ModbusLink::mayBeTakenFor(const QByteArray &owedFrame, const QByteArray &frame) const
{
    if (owedFrame == frame)
        return false;
    const bool tcp = isTcp();
    if (!tcp && m_settings.echoBack)
        return true; // an echo shifts every frame: only the same request is safe
    if (owedFrame.isEmpty() || frame.isEmpty())
        return true;
    const int functionAt = tcp ? 7 : 1;
    if (!tcp && owedFrame.at(0) != frame.at(0))
        return false;
    return owedFrame.size() <= functionAt || frame.size() <= functionAt ||
           owedFrame.at(functionAt) == frame.at(functionAt);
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
        noteFault(LinkFault::Offline, m_lossReason.isEmpty() ? OfflineText : m_lossReason);
        m_ui.error(MessageId::Offline, OfflineText);
        setupShownWhileOffline = true;
        m_ui.openCommunicationSetup();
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
    const bool echo = !isTcp() && m_settings.echoBack;
    m_echoPending = echo ? RtuFrame::EchoLength : 0;
    // From here on the line owes this request's reply.
    const int replyBytes = expected - m_echoPending;
    m_owed.append({frame, replyBytes, replyBytes, nowNs()});
    bool ok;
    if (!isTcp() && m_settings.rtsControl) {
        ok = writeSerialWithRts(frame);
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
bool ModbusLink::writeSerialWithRts(const QByteArray &frame)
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

ReplyJudgement ModbusLink::awaitAndJudge(bool read, quint8 station, quint16 wireRegister, quint16 value,
                                         const QString &description)
{
    const bool tcp = isTcp();
    const bool echo = !tcp && m_settings.echoBack;
    const int expected = expectedLength(read);
    resetTimeout();
    waitUntil([&] { return m_dataArrived || !m_portOpen; }, m_timeoutDeadline);
    const ReplyTiming timing = m_dataArrived ? ReplyTiming::BytesArrived : ReplyTiming::NoReply;
    if (m_dataArrived) {
        resetTimeout();
        waitUntil([&] { return m_receiveCount >= expected || !m_portOpen; }, m_timeoutDeadline);
    }
    m_lastActivity = nowNs();

    QByteArray received(reinterpret_cast<const char *>(m_receive.data()), m_receiveCount);
    auto judge = [&](const QByteArray &bytes) {
        if (tcp)
            return read ? TcpFrame::judgeReadReply(bytes, timing)
                        : TcpFrame::judgeWriteReply(wireRegister, value, bytes, timing, description);
        return read ? RtuFrame::judgeReadReply(station, bytes, timing, echo)
                    : RtuFrame::judgeWriteReply(station, wireRegister, bytes, timing, echo, description, value);
    };
    ReplyJudgement j = judge(received);

    // A reply that began settles what this request owed: on a serial line a reply
    // is one burst, and what did not follow it within a time-out never comes. A
    // request that heard nothing (or only its own echo) still owes its reply.
    const int head = echo ? RtuFrame::EchoLength : 0;
    // A reply cut short is all there is of it: a serial reply is one burst, and
    // what did not follow within a time-out does not come.
    if (received.size() > head) {
        for (QList<Owed> *list : {&m_ghosts, &m_owed})
            if (!list->isEmpty() && list->first().bytes < list->first().total)
                list->removeFirst();
    }
    return j;
}

int ModbusLink::expectedLength(bool read) const
{
    if (isTcp())
        return read ? TcpFrame::ReadReplyLength : TcpFrame::WriteReplyLength;
    return read ? RtuFrame::expectedReadLength(m_settings.echoBack)
                : RtuFrame::expectedWriteLength(m_settings.echoBack);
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

    const bool tcp = isTcp();
    const bool read = op == Op::Read || op == Op::ReadOrSkip || op == Op::ReadQuiet || op == Op::Probe;
    const bool loud = op == Op::Read || op == Op::ReadOrSkip || op == Op::Write;
    const int quietLimit = tcp ? 1 : (op == Op::Probe ? ProbeAttempts : QuietAttempts);
    const quint16 wire = static_cast<quint16>(reg + m_settings.registerOffset);
    const quint8 st = static_cast<quint8>(station);
    // The parameter is named by its listed register, whatever offset the medium adds.
    const QString description = read ? QString() : describeRegister(m_db, reg);
    noteFault(LinkFault::None);

    for (;;) {
        const QByteArray frame =
            tcp ? (read ? TcpFrame::buildReadRequest(wire) : TcpFrame::buildWriteRequest(wire, value))
                : (read ? RtuFrame::buildReadRequest(st, wire) : RtuFrame::buildWriteRequest(st, wire, value));
        if (!sendFrame(frame, expectedLength(read)))
            return {};
        const bool doubtful = ghostsThreaten(frame);
        const ReplyJudgement j = awaitAndJudge(read, st, wire, value, description);
        const int head = !tcp && m_settings.echoBack ? RtuFrame::EchoLength : 0;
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
        if (!loud) {
            if (m_attempts < quietLimit)
                continue;
            return {};
        }
        const bool atOnce = tcp || (op == Op::Write && j.result == ReplyJudgement::DriveException);
        if (!atOnce && m_attempts < LoudSilentAttempts)
            continue;
        const bool ignorable = op == Op::ReadOrSkip ? !tcp : (op == Op::Write && j.ignorable);
        const int choice = reportCommError(j.text, ignorable);
        if (choice == Ui::Retry)
            continue;
        if (choice == Ui::Ignore)
            return {true, 0, op == Op::ReadOrSkip};
        return {};
    }
}

int ModbusLink::reportCommError(const QString &text, bool ignorable)
{
    m_ignoreChoice = false;
    if (ignorable && ignoreParameterErrors) {
        m_ignoreChoice = true;
        return Ui::Ignore;
    }
    switch (m_ui.reportCommError(text, ignorable)) {
    case Ui::Retry: m_retryChoice = true; break;
    case Ui::Abort: m_retryChoice = false; break;
    case Ui::Ignore: m_ignoreChoice = ignorable; break;
    default: break; // closed by its frame: the previous decision stands
    }
    if (m_ignoreChoice)
        return Ui::Ignore;
    return m_retryChoice ? Ui::Retry : Ui::Abort;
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
        isTcp() ? TcpFrame::buildReadRequest(DriveRegister::FirmwareWord)
                : RtuFrame::buildReadRequest(static_cast<quint8>(station), DriveRegister::FirmwareWord);
    clearReceiveBuffer();
    // Its reply is not awaited: the line owes it, and PrepareLine discards it
    // before the next request.
    if (sendFrame(frame, expectedLength(true))) {
        // Its reply is awaited as long as any other's: give it the time-out before
        // the silence that ends the wait for it starts.
        m_lastActivity = nowNs() + qint64(m_settings.replyTimeoutMs()) * Ms;
    }
    clearReceiveBuffer();
    m_busy = false;
    if (m_gate)
        m_gate->afterTransaction();
}

bool ModbusLink::requireDriveStopped()
{
    const RegisterRead r = readRegister(DriveRegister::DriveStatusWord);
    if (!r.success)
        return false;
    if (r.value & 0x0004) {
        m_ui.beep();
        m_ui.warn(MessageId::DriveRunning, DriveRunningText);
        return false;
    }
    return true;
}

DriveRunning ModbusLink::isDriveRunning()
{
    const RegisterRead r = readRegister(DriveRegister::DriveStatusWord);
    return {r.success, r.success && (r.value & 0x0004) != 0};
}

KeypadStatus ModbusLink::readKeypadStatus()
{
    KeypadStatus s;
    const quint16 regs[3] = {DriveRegister::StatusWord, DriveRegister::DriveStatusWord,
                             DriveRegister::ExtendedStatusWord};
    for (int i = 0; i < 3; ++i) {
        const RegisterRead r = readRegisterQuiet(regs[i]);
        if (!r.success)
            return s;
        s.words[i] = r.value;
    }
    s.success = true;
    return s;
}

int ModbusLink::readFirmwareVersion()
{
    delay(5);
    const RegisterRead r = readRegister(DriveRegister::FirmwareWord);
    return r.success ? int(r.value) : -1;
}

bool ModbusLink::initializeDrive(quint16 mode)
{
    return writeRegister(DriveRegister::InitScope, mode) && writeRegister(DriveRegister::InitTrigger, 1) &&
           writeRegister(DriveRegister::InitTrigger, 0);
}

void ModbusLink::noteFault(const ReplyJudgement &j)
{
    m_lastException = j.exceptionCode;
    m_lastFaultText = j.text;
    if (j.isGood())
        m_lastFault = j.exceptionCode == 2 ? LinkFault::RegisterMissing : LinkFault::None;
    else if (j.result == ReplyJudgement::DriveException)
        m_lastFault = j.exceptionCode == 2 ? LinkFault::RegisterMissing : LinkFault::DriveException;
    else if (j.text == CommText::Timeout)
        m_lastFault = LinkFault::NoReply;
    else
        m_lastFault = LinkFault::BadReply;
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
        m_transport.reset();
        if (medium == CommSettings::SerialLine)
            m_transport = std::make_unique<SerialTransport>();
        else if (medium == CommSettings::ModbusTcp)
            m_transport = std::make_unique<TcpTransport>();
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
    if (medium == CommSettings::SerialLine) {
        if (m_transport->open(m_settings, &reason)) {
            m_portOpen = true;
            m_transport->setDtr(true);
            if (!m_settings.rtsControl)
                m_transport->setRts(true);
            m_online = true;
        } else {
            m_online = false;
            m_portOpen = false;
            // A port this account may not use: the warning says what to do,
            // as kdctl does.
            m_ui.warn(MessageId::PortOpenFailed, m_transport->openRefused() && !reason.isEmpty()
                                                     ? PortOpenFailedText + QStringLiteral("\r\r") + reason
                                                     : PortOpenFailedText);
        }
    } else if (medium == CommSettings::ModbusTcp) {
        if (m_transport->open(m_settings, &reason)) {
            m_portOpen = true;
            m_online = true;
        } else {
            m_online = false;
            m_transport->close();
            m_ui.warn(MessageId::IpInvalid, IpInvalidText);
            m_portOpen = false;
        }
    } else {
        // The reserved media open no link.
        m_online = false;
        m_ui.warn(MessageId::PortOpenFailed, PortOpenFailedText);
    }
    if (!m_online)
        m_openError = reason;
    // A serial line may still carry replies to requests of an earlier session
    // (another program, or this one before it went offline): let them pass.
    if (m_online && medium == CommSettings::SerialLine)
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
    if (m_portOpen && !m_owed.isEmpty() && !isTcp() && !m_busy)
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
    const bool tcp = isTcp();
    if (tcp)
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
    if (tcp)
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
