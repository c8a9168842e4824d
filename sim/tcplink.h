#pragma once

// MODBUS/TCP server: MBAP frames over any number of client connections.

#include "modbusslave.h"

#include <QHostAddress>
#include <QObject>

class QTcpServer;
class QTcpSocket;

class TcpLink : public QObject {
    Q_OBJECT
public:
    TcpLink(ModbusSlave &slave, QObject *parent = nullptr);
    // Port -1: 502 when it may be bound, else 5020.
    bool Listen(const QHostAddress &address, int port, QString *error);
    QString Endpoint() const;

private:
    void OnConnection();
    void OnReadyRead(QTcpSocket *socket);

    ModbusSlave &m_slave;
    QTcpServer *m_server;
};
