/*
 * Serves a ModbusSlave over TCP. listen() binds the server, first trying port 502 when asked, then
 * pauses the QTcpServer's own accepting and takes connections itself through a SocketAcceptor
 * driven by a read notifier. When accepting fails, the notifier is disabled until the one-second
 * timer or a destroyed client socket resumes it. Each accepted socket either goes to an RtuLink
 * through a SocketChannel or, for MBAP framing, is parsed in onReadyRead. There the slave answers
 * each frame, and the reply is queued with its injected faults on a per-socket ReplyQueue that
 * sends it at its due time.
 */
#include "tcplink.h"

#include "replyqueue.h"
#include "simlog.h"

#include "platform/socketaccept.h"

#include <QPointer>
#include <QRandomGenerator>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {
// The drive behind the Ethernet card numbers registers from 1 on the wire:
// wire address n is register n + 1.
constexpr int TcpRegisterOffset = 1;
// Name of the dynamic property on each MBAP socket that holds the bytes of an incomplete frame
// between readyRead calls.
constexpr char BufferProperty[] = "kdsimBuffer";
// Period of m_retry while accepting is paused, in milliseconds.
constexpr int RetryMs = 1000;
} // namespace

TcpLink::TcpLink(ModbusSlave &slave, QObject *parent)
    : QObject(parent), m_slave(slave), m_server(new QTcpServer(this)), m_retry(new QTimer(this))
{
    m_retry->setInterval(RetryMs);
    connect(m_retry, &QTimer::timeout, this, &TcpLink::resumeAccepting);
}

TcpLink::TcpLink(ModbusSlave &slave, const RtuTiming &timing, QObject *parent) : TcpLink(slave, parent)
{
    // Only this constructor selects RTU framing; the other leaves Mbap.
    m_framing = Framing::Rtu;
    m_timing = timing;
}

TcpLink::~TcpLink() = default;

bool TcpLink::listen(const QHostAddress &address, int port, QString *error, int fallback)
{
    bool listening = false;
    // A negative port means: try 502, and if that fails, log the reason and use fallback instead.
    if (port < 0) {
        listening = m_server->listen(address, 502);
        if (!listening) {
            SimLog::note(
                QStringLiteral("port 502 is not available (%1); using %2").arg(m_server->errorString()).arg(fallback));
            port = fallback;
        }
    }
    // Reached with listening false either for an explicit port or after 502 failed; the error
    // names the port finally tried.
    if (!listening && !m_server->listen(address, static_cast<quint16>(port))) {
        *error =
            QStringLiteral("cannot listen on %1:%2: %3").arg(address.toString()).arg(port).arg(m_server->errorString());
        return false;
    }
    // The server keeps the listening socket; its connections are taken here.
    m_server->pauseAccepting();
    // Acceptor and notifier both watch the server's listening descriptor; until listen succeeds,
    // acceptConnections and resumeAccepting have nothing to act on.
    m_acceptor = std::make_unique<SocketAcceptor>(m_server->socketDescriptor());
    m_acceptable = new QSocketNotifier(m_server->socketDescriptor(), QSocketNotifier::Read, this);
    connect(m_acceptable, &QSocketNotifier::activated, this, &TcpLink::acceptConnections);
    return true;
}

QString TcpLink::endpoint() const
{
    return m_server->serverAddress().toString() + QLatin1Char(':') + QString::number(m_server->serverPort());
}

void TcpLink::acceptConnections()
{
    // Accepts until none are waiting, so one notifier activation can take several clients.
    for (;;) {
        qintptr descriptor = -1;
        QString reason;
        switch (m_acceptor->accept(&descriptor, &reason)) {
        case AcceptOutcome::Accepted:
            // A success clears the remembered reason, so a later failure is logged again even if
            // its reason is the same.
            m_pausedFor.clear();
            addClient(descriptor);
            continue;
        case AcceptOutcome::NoneWaiting: return;
        case AcceptOutcome::OutOfDescriptors:
        case AcceptOutcome::Failed:
            // The connection stays in the backlog and the socket readable:
            // trying again at once would never end.
            m_acceptable->setEnabled(false);
            m_retry->start();
            if (reason != m_pausedFor)
                SimLog::note(
                    QStringLiteral("cannot take a new TCP client (%1); waiting until a client closes").arg(reason));
            m_pausedFor = reason;
            return;
        }
    }
}

void TcpLink::resumeAccepting()
{
    // Does nothing before listen (no notifier) or while not paused; the retry timer and every
    // destroyed client socket both call it.
    if (!m_acceptable || m_acceptable->isEnabled())
        return;
    m_retry->stop();
    m_acceptable->setEnabled(true);
    acceptConnections();
}

void TcpLink::addClient(qintptr descriptor)
{
    auto *socket = new QTcpSocket(this);
    // If the socket cannot take the descriptor, the socket is deleted, the descriptor closed and
    // the client dropped.
    if (!socket->setSocketDescriptor(descriptor)) {
        SimLog::note(QStringLiteral("cannot take a new TCP client (%1)").arg(socket->errorString()));
        delete socket;
        SocketAcceptor::close(descriptor);
        return;
    }
    // A client's descriptor is free again once its socket is gone.
    connect(socket, &QObject::destroyed, this, &TcpLink::resumeAccepting);
    if (m_framing == Framing::Rtu) {
        addRtuClient(socket);
        return;
    }
    // The queue is a child of the socket and its send callback may run after the socket is gone;
    // the QPointer keeps it from writing to a destroyed socket.
    QPointer<QTcpSocket> guard(socket);
    auto *queue = new ReplyQueue([this] { return m_slave.secondsNow(); },
                                 [guard](const QByteArray &b) {
                                     if (guard) {
                                         SimLog::frame(QStringLiteral("tcp"), "TX", b);
                                         guard->write(b);
                                     }
                                 },
                                 socket);
    // onReadyRead finds the queue by this object name.
    queue->setObjectName(QStringLiteral("replies"));
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
    // Deleting the socket also deletes its queue and, through destroyed, calls resumeAccepting.
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
}

namespace {
// One client connection as the RTU slave sees a line.
class SocketChannel : public ByteChannel {
public:
    explicit SocketChannel(QTcpSocket *socket)
        : ByteChannel(socket), m_socket(socket), m_name(QStringLiteral("rtu-tcp ") + socket->peerAddress().toString() +
                                                        QLatin1Char(':') + QString::number(socket->peerPort()))
    {
        // Everything read is passed on as one received chunk; frame boundaries are left to the
        // RtuLink.
        connect(socket, &QTcpSocket::readyRead, this, [this] { emit received(m_socket->readAll()); });
    }
    void send(const QByteArray &bytes) override { m_socket->write(bytes); }
    QString name() const override { return m_name; }

private:
    QTcpSocket *m_socket;
    QString m_name;
};
} // namespace

void TcpLink::addRtuClient(QTcpSocket *socket)
{
    // The channel and its line live as long as the connection.
    auto *channel = new SocketChannel(socket);
    new RtuLink(m_slave, channel, m_timing, false, channel);
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
}

void TcpLink::onReadyRead(QTcpSocket *socket)
{
    // Bytes kept from the previous call come first, so a frame split over several reads is joined.
    QByteArray buffer = socket->property(BufferProperty).toByteArray() + socket->readAll();
    auto *queue = socket->findChild<ReplyQueue *>(QStringLiteral("replies"));
    // Seven bytes form the MBAP header: transaction id (0-1), protocol id (2-3), length (4-5) and
    // unit (6); the length counts the unit byte plus the PDU.
    while (buffer.size() >= 7) {
        const quint16 protocol = static_cast<quint16>((quint8(buffer[2]) << 8) | quint8(buffer[3]));
        const quint16 length = static_cast<quint16>((quint8(buffer[4]) << 8) | quint8(buffer[5]));
        if (protocol != 0 || length < 2 || length > 254) {
            // Not MODBUS/TCP: a server cannot find the next frame, so it hangs up.
            SimLog::frame(QStringLiteral("tcp"), "DROP", buffer, QStringLiteral("bad MBAP header, closing"));
            socket->setProperty(BufferProperty, QByteArray());
            socket->abort();
            return;
        }
        // Example: length 6 needs 12 bytes in the buffer; fewer leave them for the next read.
        if (buffer.size() < 6 + length)
            break;
        const QByteArray adu = buffer.left(6 + length);
        buffer.remove(0, 6 + length);
        m_slave.countRequest();
        SimLog::frame(QStringLiteral("tcp"), "RX", adu);

        // Unit 0 or 255 is the drive behind the card (the first station); a unit
        // that names another station reaches it as through a gateway.
        const quint8 unit = static_cast<quint8>(adu[6]);
        const QByteArray pdu = adu.mid(7);
        const QList<int> stations = m_slave.stations();
        // An empty station list gives station 0 for units 0 and 255.
        int station = (unit == 0 || unit == 255) ? stations.value(0) : unit;
        QByteArray replyPdu;
        FaultPlan faults;
        if (!m_slave.hasStation(station)) {
            // Exception reply: the request's function code with bit 7 set (0x80 when the PDU is
            // empty), then code 0x0B.
            replyPdu.append(static_cast<char>((pdu.isEmpty() ? 0 : quint8(pdu.at(0))) | 0x80));
            replyPdu.append(char(0x0B)); // gateway target device failed to respond
        } else {
            const SlaveReply reply = m_slave.handle(static_cast<quint8>(station), pdu, TcpRegisterOffset);
            faults = reply.faults;
            // No answer: nothing is queued for this request and the loop moves to the next frame.
            if (!reply.answer)
                continue;
            replyPdu = reply.pdu;
        }
        // The reply keeps the request's transaction and protocol ids; its length is the PDU plus
        // the unit byte, so a 5-byte PDU gives 00 06.
        QByteArray out = adu.left(4);
        out.append(static_cast<char>((replyPdu.size() + 1) >> 8));
        out.append(static_cast<char>((replyPdu.size() + 1) & 0xFF));
        // wrongStation answers from the next unit number; quint8 wraps 255 to 0.
        out.append(static_cast<char>(faults.wrongStation ? quint8(unit + 1) : unit));
        out.append(replyPdu);
        if (faults.badCrc)
            out[0] = static_cast<char>(out.at(0) ^ 0x5A); // no CRC on TCP: the transaction id is spoilt
        if (faults.shortReply)
            out.chop(2);
        if (faults.garbage) {
            QByteArray junk;
            // Three to six random bytes are put in front of the frame.
            const int n = 3 + static_cast<int>(QRandomGenerator::global()->bounded(4));
            for (int i = 0; i < n; ++i)
                junk.append(static_cast<char>(QRandomGenerator::global()->bounded(256)));
            out.prepend(junk);
        }
        // Due time is the slave's clock plus the fault delay converted to seconds.
        queue->add(m_slave.secondsNow() + faults.delayMs / 1000.0, out);
    }
    // What remains is an incomplete frame, kept for the next readyRead.
    socket->setProperty(BufferProperty, buffer);
}
