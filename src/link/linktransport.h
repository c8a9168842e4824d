#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class CommSettings;

// The byte pipe under the link: a serial port or a TCP connection. Both deliver
// received bytes through dataAvailable() and report a lost device or peer
// through lost(); the engine does everything else.
class LinkTransport : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~LinkTransport() override = default;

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
