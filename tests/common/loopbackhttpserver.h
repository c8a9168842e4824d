#pragma once

#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

// A small HTTP server on the loopback interface for the update check: serves
// one fixed answer to every GET and records the request lines. With hold set,
// requests are only counted and answered when release() is called. With
// trickleMs set, the body goes out one byte every trickleMs milliseconds; with
// streamBytes set, the body is that many bytes made up as they are sent,
// announced (announceLength) or not, and bodyBytesSent counts what went out.
class LoopbackHttpServer : public QObject {
public:
    int status = 200;
    QByteArray body;
    bool hold = false;
    int trickleMs = 0;
    qint64 streamBytes = 0;
    bool announceLength = false;
    qint64 bodyBytesSent = 0;
    QList<QByteArray> requestLines;

    LoopbackHttpServer()
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
            }
        });
    }

    QString url(const QString &path = QStringLiteral("/kd/KDCTRL.inf")) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }

    void release()
    {
        hold = false;
        for (QTcpSocket *socket : std::as_const(m_waiting))
            if (socket)
                answer(socket);
        m_waiting.clear();
    }

    // A free loopback address with nobody listening on it.
    static QString closedAddress()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        const quint16 port = probe.serverPort();
        probe.close();
        return QStringLiteral("http://127.0.0.1:%1/KDCTRL.inf").arg(port);
    }

private:
    void onReadyRead(QTcpSocket *socket)
    {
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        if (!buffer.contains("\r\n\r\n"))
            return;
        requestLines.append(buffer.left(buffer.indexOf("\r\n")));
        if (hold)
            m_waiting.append(socket);
        else
            answer(socket);
    }

    void answer(QTcpSocket *socket)
    {
        const QByteArray reason = status == 200 ? "OK" : "Not Found";
        QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + " " + reason +
                          "\r\nContent-Type: text/plain\r\nConnection: close\r\n";
        if (streamBytes > 0) {
            if (announceLength)
                head += "Content-Length: " + QByteArray::number(streamBytes) + "\r\n";
            socket->write(head + "\r\n");
            // More only as the last went out: the sender never holds much.
            connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] { stream(socket); });
            stream(socket);
            return;
        }
        head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n";
        if (trickleMs > 0) {
            socket->write(head);
            auto *timer = new QTimer(socket);
            auto sent = std::make_shared<qsizetype>(0);
            connect(timer, &QTimer::timeout, socket, [this, socket, timer, sent] {
                if (*sent < body.size())
                    socket->write(body.mid((*sent)++, 1));
                else {
                    timer->stop();
                    socket->disconnectFromHost();
                }
            });
            timer->start(trickleMs);
            return;
        }
        socket->write(head + body);
        socket->disconnectFromHost();
    }

    void stream(QTcpSocket *socket)
    {
        constexpr qint64 chunk = qint64(64) * 1024;
        if (socket->state() != QAbstractSocket::ConnectedState || socket->bytesToWrite() > 0)
            return;
        if (bodyBytesSent >= streamBytes) {
            socket->disconnectFromHost();
            return;
        }
        const qint64 n = qMin(chunk, streamBytes - bodyBytesSent);
        socket->write(QByteArray(n, '#'));
        bodyBytesSent += n;
    }

    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QList<QPointer<QTcpSocket>> m_waiting;
};
