#pragma once

#include "link/commsettings.h"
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
class LinkTransport;
class TransactionGate;
class ParameterDatabase;
class Ui;

// A read's result: success flag and value (0 after a failure); `Skipped` when a
// failure was ignored by ReadRegisterOrSkip.
struct RegisterRead {
    bool success = false;
    quint16 value = 0;
    bool skipped = false;
    explicit operator bool() const { return success; }
};

struct DriveRunning {
    bool success = false;
    bool running = false;
};

struct KeypadStatus {
    bool success = false;
    std::array<quint16, 3> words{}; // registers 3201, 3250, 3206
};

// Why the last register operation ended as it did: the kind of fault beside the
// text the operation showed, so that callers without a dialog (kdctl, logs) can
// say what happened in their own words.
enum class LinkFault {
    None,            // the drive answered as asked
    NoReply,         // nothing came back within the reply time-out
    BadReply,        // a reply came but was short, garbled or from another station
    DriveException,  // the drive refused the request with an exception code
    RegisterMissing, // the drive has no such register (exception 2): a write counts as done
    Offline,         // the link was not open
    ConnectionLost,  // the port vanished or the peer closed the connection
};

// The texts of the online/offline display of the main window and the terminal view.
struct LinkDisplay {
    QString mainCaption, mainHint, terminalCaption, terminalHint;
    static LinkDisplay For(bool online);
};

// The transaction engine: the only way to a drive. One request, one reply; waits
// pump the event loop so the program stays responsive.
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

    static const QString OfflineText;
    static const QString DriveRunningText;
    static const QString PortOpenFailedText;
    static const QString IpInvalidText;

    // `db` names registers in exception texts; null names every register "??".
    ModbusLink(CommSettings &settings, Ui &ui, const ParameterDatabase *db = nullptr, QObject *parent = nullptr);
    ~ModbusLink() override;

    // The program option "Ignore parameter communication errors" (L22).
    bool ignoreParameterErrors = false;
    // Set by a network scan when it has read it; cleared here.
    bool setupShownWhileOffline = false;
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

    bool requireDriveStopped();
    DriveRunning isDriveRunning();
    KeypadStatus readKeypadStatus();
    int readFirmwareVersion();
    // Writes the mode, then 1 and 0 to the trigger; false at the first failed write.
    bool initializeDrive(quint16 mode);

    void openLink();
    void closeLink();
    void showLinkOnline();
    void showLinkOffline();

    // The "Error Detected" dialog through the Ui port, or Ignore without asking
    // when the failure is ignorable and IgnoreParameterErrors is on.
    int reportCommError(const QString &text, bool ignorable);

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

    // Why the last OpenLink failed, in the system's words (empty after success).
    QString lastOpenError() const { return m_openError; }

signals:
    // Online display: the main window and the terminal view show LinkDisplay::For(online).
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
    int expectedLength(bool read) const;
    ReplyJudgement awaitAndJudge(bool read, quint8 station, quint16 wireRegister, quint16 value,
                                 const QString &description);
    void prepareLine(const QByteArray &frame);
    bool owedRepliesHarmlessFor(const QByteArray &frame) const;
    void forgetOwed();
    void giveUpOwed();
    void drainLine(qint64 quietNs, bool untilOwedIn);
    bool writeSerialWithRts(const QByteArray &frame);
    bool waitUntil(const std::function<bool()> &done, qint64 deadlineNs);
    void portLost();
    void onDataAvailable();
    void resetTimeout();
    bool isTcp() const { return m_settings.medium == CommSettings::ModbusTcp; }
    qint64 nowNs() const { return m_clock.nsecsElapsed(); }

    CommSettings &m_settings;
    Ui &m_ui;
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
    bool m_retryChoice = false;
    bool m_ignoreChoice = false;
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
    LinkFault m_lastFault = LinkFault::None;
    int m_lastException = 0;
    QString m_lastFaultText;
    QString m_lossReason;
    void noteFault(const ReplyJudgement &j);
    void noteFault(LinkFault fault, const QString &text = QString());
};
