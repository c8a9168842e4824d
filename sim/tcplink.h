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
    bool listen(const QHostAddress &address, int port, QString *error);
    QString endpoint() const;

private:
    void onConnection();
    void onReadyRead(QTcpSocket *socket);

    ModbusSlave &m_slave;
    QTcpServer *m_server;
};
