#pragma once

#include "link/commsettings.h"
#include "link/linkfault.h"
#include "link/linktransport.h"
#include "link/retrypolicy.h"
#include "protocol/rtuframe.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>

class LinkTraceSink;
class TransactionGate;
class ParameterDatabase;

// A read's result: success flag and value (0 after a failure); `Skipped` when a
// failure was ignored by ReadRegisterOrSkip.
struct RegisterRead {
    bool success = false;
    quint16 value = 0;
    bool skipped = false;
    explicit operator bool() const { return success; }
};

// The transaction engine: the only way to a drive. One request, one reply; waits
// pump the event loop so the program stays responsive. It moves frames and
// judges replies; what differs between media is in their transports, and what
// to do after a failure the caller's retry policy decides.
class ModbusLink : public QObject {
    Q_OBJECT
public:
    static constexpr int ReceiveBufferSize = 1000;
    static constexpr int LoudSilentAttempts = 5;
    static constexpr int QuietAttempts = 5;
    static constexpr int ProbeAttempts = 2;
    static constexpr int DelayTickMs = 25;
    // How long closing waits, at most, for replies still owed, and how long a
    // reply given up on may still come (in reply time-outs).
    static constexpr int CloseDrainTimeouts = 20;
    static constexpr int GhostLifeTimeouts = 20;

    // `db` names registers in exception texts; null names every register "??".
    // `policy` answers what the link cannot decide itself (retry after a failure,
    // a request while offline, a failed open); it outlives the link.
    ModbusLink(CommSettings &settings, RetryPolicy &policy, const ParameterDatabase *db = nullptr,
               QObject *parent = nullptr);
    ~ModbusLink() override;

    RetryPolicy &retryPolicy() const { return m_policy; }
    // Set when a request found the link offline (the policy was told); a
    // network scan reads and clears it.
    bool requestFoundOffline = false;
    // The owner of the line, told around every transaction (the link scheduler).
    void setGate(TransactionGate *gate) { m_gate = gate; }
    // Told every request, reply and judgement (the traffic view, kdctl --trace); null: none.
    void setTrace(LinkTraceSink *sink) { m_trace = sink; }

    // The station used when an operation is given none: the settings' address
    // unless a node was chosen.
    int driveAddress() const { return m_node > 0 ? m_node : m_settings.address; }
    void setNodeAddress(int station) { m_node = station; }
    void clearNodeAddress() { m_node = 0; }

    RegisterRead readRegister(int station, quint16 reg);
    RegisterRead readRegister(quint16 reg) { return readRegister(driveAddress(), reg); }
    RegisterRead readRegisterOrSkip(int station, quint16 reg);
    RegisterRead readRegisterOrSkip(quint16 reg) { return readRegisterOrSkip(driveAddress(), reg); }
    RegisterRead readRegisterQuiet(int station, quint16 reg);
    RegisterRead readRegisterQuiet(quint16 reg) { return readRegisterQuiet(driveAddress(), reg); }
    RegisterRead probeRegister(int station, quint16 reg);
    bool writeRegister(int station, quint16 reg, quint16 value);
    bool writeRegister(quint16 reg, quint16 value) { return writeRegister(driveAddress(), reg, value); }
    bool writeRegisterQuiet(int station, quint16 reg, quint16 value);
    bool writeRegisterQuiet(quint16 reg, quint16 value) { return writeRegisterQuiet(driveAddress(), reg, value); }
    void sendKeepAlive(int station);

    void openLink();
    void closeLink();
    void showLinkOnline();
    void showLinkOffline();

    // Waits, pumping events: until the n-th boundary of the free-running 25 ms
    // clock (the next one for n = 0).
    void delay(int n);

    bool portOpen() const { return m_portOpen; }
    bool online() const { return m_online; }
    bool linkBusy() const { return m_busy; }
    int attemptCounter() const { return m_attempts; }
    int receiveCount() const { return m_receiveCount; }
    bool dataArrived() const { return m_dataArrived; }
    const quint8 *receiveBuffer() const { return m_receive.data(); }
    // Stores received bytes by the buffer's rule (a 1001st byte goes to the first place).
    void storeReceived(const QByteArray &bytes);
    void clearReceiveBuffer();

    // Number of transactions refused because another was in flight.
    int refusedCount() const { return m_refused; }
    // Whether the serial adapter accepted low-latency mode at the last open.
    bool lowLatency() const;
    LinkTransport *transport() const { return m_transport.get(); }
    // The fault of the last register operation (see LinkFault), the drive's
    // exception code when there was one, and the text that describes it.
    LinkFault lastFault() const { return m_lastFault; }
    int lastExceptionCode() const { return m_lastException; }
    QString lastFaultText() const { return m_lastFaultText; }
    // Why the connection was lost, in the transport's words ("the peer closed
    // the connection"); empty while it holds.
    QString lossReason() const { return m_lossReason; }

    // Why the last OpenLink failed, in the system's words (empty after success),
    // and its kind.
    QString lastOpenError() const { return m_openError; }
    LinkOpenFailure lastOpenFailure() const { return m_openFailure; }

signals:
    // The link went online or offline: the windows show it.
    void onlineChanged(bool online);
    // The link closed: a network scan's result no longer holds.
    void networkScanInvalidated();
    // Bytes arrived or the link state changed: ends waits.
    void linkEvent();

private:
    enum class Op { Read, ReadOrSkip, ReadQuiet, Probe, Write, WriteQuiet };
    struct Outcome {
        bool success = false;
        quint16 value = 0;
        bool skipped = false;
    };

    Outcome run(Op op, int station, quint16 reg, quint16 value);
    bool sendFrame(const QByteArray &frame, int expected);
    ReplyJudgement awaitAndJudge(const LinkRequest &request, const QString &description);
    RetryPolicy::Choice askAfterFailure(const ReplyJudgement &j, bool ignorable);
    void prepareLine(const QByteArray &frame);
    bool owedRepliesHarmlessFor(const QByteArray &frame) const;
    void forgetOwed();
    void giveUpOwed();
    void drainLine(qint64 quietNs, bool untilOwedIn);
    bool writeWithRtsHandshake(const QByteArray &frame);
    bool waitUntil(const std::function<bool()> &done, qint64 deadlineNs);
    void portLost();
    void onDataAvailable();
    void resetTimeout();
    qint64 nowNs() const { return m_clock.nsecsElapsed(); }

    CommSettings &m_settings;
    RetryPolicy &m_policy;
    const ParameterDatabase *m_db;
    std::unique_ptr<LinkTransport> m_transport;
    int m_transportMedium = -1;

    bool m_portOpen = false;
    bool m_online = false;
    bool m_busy = false;
    int m_attempts = 0;
    std::array<quint8, ReceiveBufferSize> m_receive{};
    int m_receiveCount = 0;
    bool m_dataArrived = false;
    int m_node = 0;
    TransactionGate *m_gate = nullptr;
    LinkTraceSink *m_trace = nullptr;
    int m_refused = 0;
    int m_connection = 0; // counts the openings of the link

    // Monotonic clock of the link: time-outs, the 25 ms delay clock, line silence.
    QElapsedTimer m_clock;
    QTimer m_waitTimer; // wakes a wait at its deadline
    qint64 m_timeoutDeadline = 0;
    // Stale-reply defence. The drive answers in order, one reply per request at
    // most, and on a serial line nothing in a reply to a read tells which
    // register it answers. Every request whose reply is still expected stays in
    // m_owed, oldest first; the bytes that arrive are the replies of the oldest.
    // A request given up on (the line stayed quiet for a reply time-out) becomes
    // a ghost: its reply may still come, later than any reply should. While a
    // ghost could be taken for the reply to the request being sent, what
    // arrives is not taken: the request goes again, and the bytes heard meanwhile
    // settle the ghosts. A ghost older than GhostLifeTimeouts reply time-outs no
    // longer counts: a drive that late is taken to have dropped the request.
    struct Owed {
        QByteArray frame;
        int bytes = 0; // still to come
        int total = 0; // the whole reply
        qint64 sentNs = 0;
    };
    QList<Owed> m_owed;
    QList<Owed> m_ghosts;
    int m_echoPending = 0; // bytes of our own request's echo still to come
    qint64 m_lastActivity = 0;
    qint64 m_lastByte = -1;
    void consumeOwed(qsizetype count);
    bool mayBeTakenFor(const QByteArray &owedFrame, const QByteArray &frame) const;
    bool ghostsThreaten(const QByteArray &frame);
    QString m_openError;
    LinkOpenFailure m_openFailure = LinkOpenFailure::None;
    LinkFault m_lastFault = LinkFault::None;
    int m_lastException = 0;
    QString m_lastFaultText;
    QString m_lossReason;
    void noteFault(const ReplyJudgement &j);
    void noteFault(LinkFault fault, const QString &text = QString());
};
