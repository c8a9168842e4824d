/*
 * Holds one QTcpSocket as a MODBUS/TCP link: the socket's readyRead and bytesWritten become the
 * link's dataAvailable and bytesSent, and a disconnect becomes lost unless m_closing marks it as
 * one the transport itself caused. connectTo waits in a local event loop until the connect settles
 * or ConnectTimeoutMs passes, so open returns with the socket either connected or aborted. Framing
 * and reply judgement come from TcpFrame, and subclasses replace them while keeping the connection
 * handling.
 */
#include "link/tcptransport.h"

#include "link/commsettings.h"
#include "protocol/tcpframe.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QTimer>

TcpTransport::TcpTransport(QObject *parent) : LinkTransport(parent)
{
    connect(&m_socket, &QTcpSocket::readyRead, this, &LinkTransport::dataAvailable);
    connect(&m_socket, &QTcpSocket::bytesWritten, this, &LinkTransport::bytesSent);
    connect(&m_socket, &QTcpSocket::disconnected, this, &TcpTransport::onDisconnected);
}

TcpTransport::~TcpTransport()
{
    // Set before abort so that a disconnect during destruction is not reported as lost.
    m_closing = true;
    m_socket.abort();
}

bool TcpTransport::open(const CommSettings &s, QString *error)
{
    const QHostAddress address(s.ipAddress);
    // Only IPv4 text is accepted; a host name or an IPv6 address is refused before any connect.
    if (!CommSettings::isValidIpText(s.ipAddress) || address.isNull() ||
        address.protocol() != QAbstractSocket::IPv4Protocol) {
        if (error)
            *error = QStringLiteral("not an IPv4 address: %1").arg(s.ipAddress);
        return false;
    }
    return connectTo(s.ipAddress, s.tcpPort, error);
}

bool TcpTransport::connectTo(const QString &host, quint16 port, QString *error)
{
    const QHostAddress address(host);
    // A connection to the same port and peer, matched by address or, for a name, by the name asked
    // for, is kept instead of reconnecting.
    if (isOpen() && m_socket.peerPort() == port &&
        (address.isNull() ? m_socket.peerName() == host : m_socket.peerAddress() == address))
        return true;
    // The old connection is dropped without emitting lost, and the flag is cleared again at once.
    m_closing = true;
    m_socket.abort();
    m_closing = false;

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    const auto c1 = connect(&m_socket, &QTcpSocket::connected, &loop, &QEventLoop::quit);
    const auto c2 = connect(&m_socket, &QTcpSocket::errorOccurred, &loop, &QEventLoop::quit);
    // Kept set while connecting so that a disconnect from a failed attempt is not emitted as lost.
    m_closing = true; // a failed attempt is not a lost connection
    // A name is looked up on the way; an address is taken as it is.
    if (address.isNull())
        m_socket.connectToHost(host, port);
    else
        m_socket.connectToHost(address, port);
    timer.start(ConnectTimeoutMs);
    // The loop runs only while the connect is still in progress; if it had already succeeded or
    // failed, exec would wait for a signal that came before and end only at the timeout.
    if (m_socket.state() != QAbstractSocket::ConnectedState && m_socket.state() != QAbstractSocket::UnconnectedState)
        loop.exec();
    disconnect(c1);
    disconnect(c2);
    const bool ok = m_socket.state() == QAbstractSocket::ConnectedState;
    if (!ok) {
        if (error)
            *error = timer.isActive() ? m_socket.errorString() : QStringLiteral("connection timed out");
        m_socket.abort();
    } else {
        // Low delay turns off Nagle's algorithm so short request frames are sent at once.
        m_socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    }
    m_closing = false;
    return ok;
}

void TcpTransport::close()
{
    m_closing = true;
    m_socket.abort();
    m_closing = false;
}

void TcpTransport::flush()
{
    // Only bytes already received are dropped; bytes still in transit arrive later.
    m_socket.readAll();
}

QByteArray TcpTransport::takeAll()
{
    return m_socket.readAll();
}

bool TcpTransport::send(const QByteArray &bytes)
{
    if (!isOpen())
        return false;
    if (m_socket.write(bytes) != bytes.size())
        return false;
    m_socket.flush();
    return true;
}

void TcpTransport::onDisconnected()
{
    if (!m_closing)
        emit lost(QStringLiteral("the peer closed the connection"));
}

QByteArray TcpTransport::requestFrame(const LinkRequest &r) const
{
    // The unit is not addressed: the connection leads to one drive.
    return r.read ? TcpFrame::buildReadRequest(r.wireRegister) : TcpFrame::buildWriteRequest(r.wireRegister, r.value);
}

int TcpTransport::replyLength(bool read) const
{
    return read ? TcpFrame::ReadReplyLength : TcpFrame::WriteReplyLength;
}

ReplyJudgement TcpTransport::judgeReply(const LinkRequest &r, const QByteArray &received, ReplyTiming timing,
                                        const QString &description) const
{
    return r.read ? TcpFrame::judgeReadReply(received, timing)
                  : TcpFrame::judgeWriteReply(r.wireRegister, r.value, received, timing, description);
}

// Every request carries the same header: a read and a write differ in their
// function code (and their exception replies too); two reads differ in nothing
// but their value.
bool TcpTransport::mayBeTakenFor(const QByteArray &owedFrame, const QByteArray &frame) const
{
    // Byte 7 is the function code after the seven-byte MBAP header; a frame too short to hold it
    // cannot be told apart, so it counts as a possible match.
    constexpr int functionAt = 7;
    if (owedFrame.isEmpty() || frame.isEmpty())
        return true;
    return owedFrame.size() <= functionAt || frame.size() <= functionAt ||
           owedFrame.at(functionAt) == frame.at(functionAt);
}
