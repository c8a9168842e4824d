#include "tcplink.h"

#include "replyqueue.h"
#include "simlog.h"

#include <QPointer>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>

namespace {
// The drive behind the Ethernet card numbers registers from 1 on the wire:
// wire address n is register n + 1.
constexpr int TcpRegisterOffset = 1;
constexpr char BufferProperty[] = "kdsimBuffer";
} // namespace

TcpLink::TcpLink(ModbusSlave &slave, QObject *parent) : QObject(parent), m_slave(slave), m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &TcpLink::onConnection);
}

bool TcpLink::listen(const QHostAddress &address, int port, QString *error)
{
    if (port < 0) {
        if (m_server->listen(address, 502))
            return true;
        SimLog::note(QStringLiteral("port 502 is not available (%1); using 5020").arg(m_server->errorString()));
        port = 5020;
    }
    if (!m_server->listen(address, static_cast<quint16>(port))) {
        *error =
            QStringLiteral("cannot listen on %1:%2: %3").arg(address.toString()).arg(port).arg(m_server->errorString());
        return false;
    }
    return true;
}

QString TcpLink::endpoint() const
{
    return m_server->serverAddress().toString() + QLatin1Char(':') + QString::number(m_server->serverPort());
}

void TcpLink::onConnection()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        QPointer<QTcpSocket> guard(socket);
        auto *queue = new ReplyQueue([this] { return m_slave.secondsNow(); },
                                     [guard](const QByteArray &b) {
                                         if (guard) {
                                             SimLog::frame(QStringLiteral("tcp"), "TX", b);
                                             guard->write(b);
                                         }
                                     },
                                     socket);
        queue->setObjectName(QStringLiteral("replies"));
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void TcpLink::onReadyRead(QTcpSocket *socket)
{
    QByteArray buffer = socket->property(BufferProperty).toByteArray() + socket->readAll();
    auto *queue = socket->findChild<ReplyQueue *>(QStringLiteral("replies"));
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
        int station = (unit == 0 || unit == 255) ? stations.value(0) : unit;
        QByteArray replyPdu;
        FaultPlan faults;
        if (!m_slave.hasStation(station)) {
            replyPdu.append(static_cast<char>((pdu.isEmpty() ? 0 : quint8(pdu.at(0))) | 0x80));
            replyPdu.append(char(0x0B)); // gateway target device failed to respond
        } else {
            const SlaveReply reply = m_slave.handle(static_cast<quint8>(station), pdu, TcpRegisterOffset);
            faults = reply.faults;
            if (!reply.answer)
                continue;
            replyPdu = reply.pdu;
        }
        QByteArray out = adu.left(4);
        out.append(static_cast<char>((replyPdu.size() + 1) >> 8));
        out.append(static_cast<char>((replyPdu.size() + 1) & 0xFF));
        out.append(static_cast<char>(faults.wrongStation ? quint8(unit + 1) : unit));
        out.append(replyPdu);
        if (faults.badCrc)
            out[0] = static_cast<char>(out.at(0) ^ 0x5A); // no CRC on TCP: the transaction id is spoilt
        if (faults.shortReply)
            out.chop(2);
        if (faults.garbage) {
            QByteArray junk;
            const int n = 3 + static_cast<int>(QRandomGenerator::global()->bounded(4));
            for (int i = 0; i < n; ++i)
                junk.append(static_cast<char>(QRandomGenerator::global()->bounded(256)));
            out.prepend(junk);
        }
        queue->add(m_slave.secondsNow() + faults.delayMs / 1000.0, out);
    }
    socket->setProperty(BufferProperty, buffer);
}
