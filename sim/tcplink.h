#pragma once

// MODBUS/TCP server: MBAP frames over any number of client connections.

#include "modbusslave.h"

#include <QHostAddress>
#include <QObject>

#include <memory>

class SocketAcceptor;

class QSocketNotifier;
class QTcpServer;
class QTcpSocket;
class QTimer;

class TcpLink : public QObject {
    Q_OBJECT
public:
    TcpLink(ModbusSlave &slave, QObject *parent = nullptr);
    ~TcpLink() override;
    // Port -1: 502 when it may be bound, else 5020.
    bool listen(const QHostAddress &address, int port, QString *error);
    QString endpoint() const;

private:
    void acceptConnections();
    void resumeAccepting();
    void addClient(qintptr descriptor);
    void onReadyRead(QTcpSocket *socket);

    ModbusSlave &m_slave;
    QTcpServer *m_server;
    // Connections are taken here rather than by the server, which would retry
    // a failed accept at once and for ever when the descriptors run out.
    std::unique_ptr<SocketAcceptor> m_acceptor;
    QSocketNotifier *m_acceptable = nullptr;
    // While paused: tries again now and then, in case a descriptor was freed
    // by something other than a client.
    QTimer *m_retry;
    QString m_pausedFor; // the reason last told, so a pause is told once
};
