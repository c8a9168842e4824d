/*
 * Drives a serial line through QSerialPort for MODBUS RTU. open configures the port from
 * CommSettings and keeps a pointer to those settings, which echoLength and rtsHandshake read on
 * every call, so the settings object must outlive the open port. The port's readyRead and
 * bytesWritten are forwarded as the link's dataAvailable and bytesSent, and errors that mean the
 * device is gone close the port and emit lost. Framing is delegated to RtuLinkFraming with the
 * echo flag taken from the settings, and wireTimeUs and frameGapUs turn the port's current baud
 * rate and character format into microseconds.
 */
#include "link/serialtransport.h"

#include "link/commsettings.h"
#include "link/rtulinkframing.h"
#include "platform/seriallatency.h"

#include <QFileInfo>

SerialTransport::SerialTransport(QObject *parent) : LinkTransport(parent)
{
    connect(&m_port, &QSerialPort::readyRead, this, &LinkTransport::dataAvailable);
    connect(&m_port, &QSerialPort::bytesWritten, this, &LinkTransport::bytesSent);
    connect(&m_port, &QSerialPort::errorOccurred, this, &SerialTransport::onError);
}

SerialTransport::~SerialTransport()
{
    m_port.close();
}

bool SerialTransport::open(const CommSettings &s, QString *error)
{
    // An open port is closed first so that the new device name and settings apply to a fresh open.
    if (m_port.isOpen())
        m_port.close();
    m_port.setPortName(s.portDevice());
    // Reset before every attempt so that openRefused and openFailure describe only this attempt.
    m_refused = false;
    if (!m_port.open(QIODevice::ReadWrite)) {
        // Only a permission error counts as refused; openFailure then reports PortRefused, and any
        // other error PortUnavailable.
        m_refused = m_port.error() == QSerialPort::PermissionError;
        if (error) {
            // Whether this user may read and write the device file lets openErrorText tell a
            // denied permission from a port held by another program.
            const QFileInfo device(s.portDevice());
            *error = openErrorText(m_port.error(), s.portDevice(), device.isReadable() && device.isWritable(),
                                   m_port.errorString());
        }
        // The error is cleared so that the next open starts from NoError.
        m_port.clearError();
        return false;
    }
    const QSerialPort::Parity parity = s.parity == CommSettings::OddParity    ? QSerialPort::OddParity
                                       : s.parity == CommSettings::EvenParity ? QSerialPort::EvenParity
                                                                              : QSerialPort::NoParity;
    // A pseudo-terminal has no parity; its peer (a virtual drive) frames by settings alone.
    bool parityOk = m_port.setParity(parity);
    // On a pseudo-terminal a refused parity is forgiven and its error cleared, so the chain below
    // fails only on settings the port really rejects.
    if (!parityOk && Platform::isPseudoTerminal(m_port.handle())) {
        m_port.clearError();
        parityOk = true;
    }
    // The setters run in order and stop at the first failure; data bits other than 7 become 8, and
    // stop bits other than 2 become one.
    const bool ok = m_port.setBaudRate(s.baudRate()) && parityOk &&
                    m_port.setDataBits(s.dataBits == 7 ? QSerialPort::Data7 : QSerialPort::Data8) &&
                    m_port.setStopBits(s.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop) &&
                    m_port.setFlowControl(QSerialPort::NoFlowControl);
    if (!ok) {
        if (error)
            *error = m_port.errorString();
        // A port that opened but could not be configured is closed, so isOpen is false after any
        // failed open.
        m_port.close();
        m_port.clearError();
        return false;
    }
    // A USB adapter holds received bytes for its latency timer (often 16 ms) unless
    // told otherwise; where the switch is not available the line still works.
    m_lowLatency = Platform::setSerialLowLatency(m_port.handle());
    // Bytes left from before the open are discarded in both directions so the first reply is not
    // mixed with them.
    m_port.clear(QSerialPort::AllDirections);
    // Kept as a pointer, not a copy, so echo and RTS control are read from the settings as they
    // stand at each call.
    m_settings = &s;
    setDtr(true);
    // Without RTS control, RTS is raised now and stays up.
    if (!s.rtsControl)
        setRts(true);
    return true;
}

QByteArray SerialTransport::requestFrame(const LinkRequest &r) const
{
    return RtuLinkFraming::requestFrame(r);
}

int SerialTransport::echoLength() const
{
    // Before any successful open there are no settings, and echo counts as off with length 0.
    return m_settings && m_settings->echoBack ? RtuFrame::EchoLength : 0;
}

int SerialTransport::replyLength(bool read) const
{
    return RtuLinkFraming::replyLength(read, echoLength() > 0);
}

ReplyJudgement SerialTransport::judgeReply(const LinkRequest &r, const QByteArray &received, ReplyTiming timing,
                                           const QString &description) const
{
    return RtuLinkFraming::judgeReply(r, received, timing, description, echoLength() > 0);
}

bool SerialTransport::mayBeTakenFor(const QByteArray &owedFrame, const QByteArray &frame) const
{
    return RtuLinkFraming::mayBeTakenFor(owedFrame, frame, echoLength() > 0);
}

bool SerialTransport::rtsHandshake() const
{
    return m_settings && m_settings->rtsControl;
}

QString SerialTransport::lostText(const QString &systemReason)
{
    const QString words = QStringLiteral("the serial port was unplugged or lost");
    // Example: the reason "Input/output error" gives "the serial port was unplugged or lost
    // (Input/output error)"; with no reason the words stand alone.
    return systemReason.isEmpty() ? words : words + QStringLiteral(" (") + systemReason + QLatin1Char(')');
}

QString SerialTransport::openErrorText(QSerialPort::SerialPortError error, const QString &device, bool accessible,
                                       const QString &reason)
{
    // Only a permission error is reworded; every other error returns the system's text unchanged.
    if (error != QSerialPort::PermissionError)
        return reason;
    // The same error also stands for a port that another program holds.
    if (accessible)
        return QStringLiteral("%1 could not be opened (%2). Another program may be using it.").arg(device, reason);
#ifdef Q_OS_LINUX
    return QStringLiteral("Permission denied: this user may not open %1. On Linux serial ports belong to the "
                          "\"dialout\" group: add the user to it (sudo usermod -aG dialout $USER), then log out "
                          "and in again.")
        .arg(device);
#else
    return QStringLiteral("Access denied: this user may not open %1, or another program is using it.").arg(device);
#endif
}

void SerialTransport::close()
{
    if (m_port.isOpen()) {
        m_port.clear(QSerialPort::AllDirections);
        m_port.close();
    }
    // Cleared even when the port was already closed, so an error from the last session is not left
    // behind.
    m_port.clearError();
}

void SerialTransport::flush()
{
    if (!m_port.isOpen())
        return;
    m_port.clear(QSerialPort::AllDirections);
    m_port.readAll(); // whatever Qt had buffered already
}

QByteArray SerialTransport::takeAll()
{
    return m_port.readAll();
}

void SerialTransport::readPending()
{
    // A zero wait reads what the driver holds without blocking.
    if (m_port.isOpen())
        m_port.waitForReadyRead(0);
}

bool SerialTransport::send(const QByteArray &bytes)
{
    if (!m_port.isOpen())
        return false;
    if (m_port.write(bytes) != bytes.size())
        return false;
    m_port.flush(); // hand the frame to the driver now, not on the next loop pass
    // The port may have been closed by onError while flushing, so success also requires it to be
    // still open.
    return m_port.isOpen();
}

int SerialTransport::bitsPerCharacter() const
{
    const int parity = m_port.parity() == QSerialPort::NoParity ? 0 : 1;
    const int stop = m_port.stopBits() == QSerialPort::TwoStop ? 2 : 1;
    const int data = m_port.dataBits() == QSerialPort::Data7 ? 7 : 8;
    // Start bit plus data, parity and stop bits: 8N1 gives 10, 8E2 gives 12.
    return 1 + data + parity + stop;
}

int SerialTransport::wireTimeUs(int bytes) const
{
    // The baud rate is clamped to at least 1 so the division below cannot be by zero.
    const qint64 baud = qMax<qint64>(1, m_port.baudRate());
    // Example: 8 bytes at 9600 baud with 10 bits per character take 8*10*1000000/9600 = 8333 µs,
    // truncated.
    return int(qint64(bytes) * bitsPerCharacter() * 1000000 / baud);
}

int SerialTransport::frameGapUs() const
{
    // 3.5 characters; above 19200 baud the fixed 1.75 ms of MODBUS RTU.
    if (m_port.baudRate() > 19200)
        return 1750;
    // 3.5 character times as 35*bits*100000/baud: at 9600 baud with 10 bits that is 35000000/9600
    // = 3645 µs.
    return int(35LL * bitsPerCharacter() * 100000 / qMax<qint64>(1, m_port.baudRate()));
}

void SerialTransport::setRts(bool on)
{
    if (m_port.isOpen()) {
        m_port.setRequestToSend(on);
        if (m_port.error() == QSerialPort::UnsupportedOperationError)
            m_port.clearError(); // a pseudo-terminal has no modem lines
    }
}

void SerialTransport::setDtr(bool on)
{
    if (m_port.isOpen()) {
        m_port.setDataTerminalReady(on);
        // As in setRts, only the missing-modem-line error is cleared.
        if (m_port.error() == QSerialPort::UnsupportedOperationError)
            m_port.clearError();
    }
}

bool SerialTransport::cts(bool *known) const
{
    // pinoutSignals and clearError are not const, so this const method casts const away to query
    // the port.
    auto &port = const_cast<QSerialPort &>(m_port);
    const QSerialPort::PinoutSignals pins = port.pinoutSignals();
    // If the query fails, CTS is reported as unknown and taken as raised; known is written on both
    // paths, so it must point to a valid bool.
    if (port.error() != QSerialPort::NoError) {
        port.clearError();
        *known = false;
        return true;
    }
    *known = true;
    return pins & QSerialPort::ClearToSendSignal;
}

int SerialTransport::deviceOutputQueue() const
{
    // -1 when the port is closed; otherwise whatever Platform::serialOutputQueue gives for the
    // port's handle.
    return m_port.isOpen() ? Platform::serialOutputQueue(m_port.handle()) : -1;
}

void SerialTransport::onError(QSerialPort::SerialPortError error)
{
    // Only these four errors close the port; every other error is ignored here.
    switch (error) {
    case QSerialPort::ResourceError:
    case QSerialPort::DeviceNotFoundError:
    case QSerialPort::ReadError:
    case QSerialPort::WriteError:
        // The open check means lost is emitted once: a repeated error after the close finds the
        // port closed.
        if (m_port.isOpen()) {
            // The system's words ("Inappropriate ioctl for device" for a
            // vanished USB adapter) say little to a user on their own.
            const QString reason = lostText(m_port.errorString());
            // The reason is taken before clearError resets the port's error state.
            m_port.close();
            m_port.clearError();
            emit lost(reason);
        }
        break;
    default: break;
    }
}
