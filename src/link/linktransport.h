#pragma once

#include "protocol/rtuframe.h"

#include <QByteArray>
#include <QObject>
#include <QString>

class CommSettings;

// One request of the program: a read or a write of one register.
struct LinkRequest {
    bool read = true;
    quint8 station = 0;
    quint16 wireRegister = 0;
    quint16 value = 0;
};

// Why a link could not be opened, for whoever tells the user.
enum class LinkOpenFailure {
    None,
    PortUnavailable,    // the serial port could not be opened
    PortRefused,        // the port exists but this account may not use it (the reason says what to do)
    AddressUnreachable, // the network peer's address is not valid or does not answer
    NoMedium,           // the settings name a medium without a link
};

// The medium under the link: a serial port or a TCP connection. It moves bytes
// (received bytes through dataAvailable(), a lost device or peer through
// lost()) and knows its framing: how a request looks on the line, how long
// its reply is, how the reply is judged, and which late reply could pass for
// the answer to another request. The engine does the rest the same way for
// every medium.
class LinkTransport : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~LinkTransport() override = default;

    // ---- framing
    virtual QByteArray requestFrame(const LinkRequest &request) const = 0;
    // The bytes the line delivers for one request: the reply, and our own
    // request in front of it where the line echoes it.
    virtual int replyLength(bool read) const = 0;
    // Bytes of our own request that the line echoes before the reply.
    virtual int echoLength() const { return 0; }
    // The verdict on the bytes received for `request`; `description` names the
    // register in exception texts.
    virtual ReplyJudgement judgeReply(const LinkRequest &request, const QByteArray &received, ReplyTiming timing,
                                      const QString &description) const = 0;

    // ---- the stale-reply defence
    // Whether the late reply to `owedFrame` could pass for a good reply to
    // `frame` (another request: the very same one's reply is its right answer).
    virtual bool mayBeTakenFor(const QByteArray &owedFrame, const QByteArray &frame) const = 0;
    // Whether the medium may carry replies of requests sent before it was
    // opened or after it is closed (a shared line does; a new connection does not).
    virtual bool carriesEarlierReplies() const { return false; }

    // ---- the engine's rules that differ by medium
    // Whether the medium itself delivers every byte or reports a failure: a
    // failed request is then not repeated silently, and a reply that could
    // not be read cannot be skipped.
    virtual bool deliveryAssured() const { return false; }
    // Whether losing the medium ends what a network scan found, and lets the
    // peer settle before anything else is tried.
    virtual bool lossEndsNetworkScan() const { return false; }
    // Whether a request is sent with the RTS handshake of a converter.
    virtual bool rtsHandshake() const { return false; }
    // Why the last open failed (the kind; open() gave the reason).
    virtual LinkOpenFailure openFailure() const { return LinkOpenFailure::PortUnavailable; }
    // Whether the low-latency switch of a USB adapter took effect at the last open.
    virtual bool lowLatency() const { return false; }

    // Opens with the settings; false with a reason when it cannot.
    virtual bool open(const CommSettings &settings, QString *error) = 0;
    // The last open was refused for a reason the user can act on (a port
    // this account may not use); its error text says what to do.
    virtual bool openRefused() const { return false; }
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // Discards whatever is waiting in both directions.
    virtual void flush() = 0;
    // Takes the bytes received so far.
    virtual QByteArray takeAll() = 0;
    // Fetches what the device has received but not yet reported, so that
    // takeAll() sees it now (dataAvailable() may be emitted on the way).
    virtual void readPending() {}
    // Queues the bytes and pushes them out as far as possible at once; false on failure.
    virtual bool send(const QByteArray &bytes) = 0;
    // Bytes handed over but not yet out of the program.
    virtual qint64 pendingOutput() const = 0;
    // Time the line needs for `bytes` characters (0 where there is no line).
    virtual int wireTimeUs(int bytes) const
    {
        Q_UNUSED(bytes);
        return 0;
    }
    // The silence that ends a frame on the line (0 where frames are not timed).
    virtual int frameGapUs() const { return 0; }

    // Modem lines: only the serial port has them.
    virtual void setRts(bool on) { Q_UNUSED(on); }
    virtual void setDtr(bool on) { Q_UNUSED(on); }
    // CTS state; *known is false when the device cannot tell.
    virtual bool cts(bool *known) const
    {
        *known = false;
        return true;
    }
    // Bytes still in the device's transmit queue below the program (-1 when unknown).
    virtual int deviceOutputQueue() const { return -1; }

signals:
    void dataAvailable();
    void bytesSent();
    // The device vanished or the peer closed the connection.
    void lost(const QString &reason);
};
