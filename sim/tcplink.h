#pragma once

// A TCP server for any number of client connections, carrying MODBUS/TCP (MBAP
// frames) or, as a serial device server does, raw MODBUS RTU frames.

#include "modbusslave.h"
#include "rtulink.h"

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
    enum class Framing { Mbap, Rtu };

    TcpLink(ModbusSlave &slave, QObject *parent = nullptr);
    // RTU frames on every connection, each with a line of its own as the
    // pseudo-terminal has (frame detection, injected faults; no echo).
    TcpLink(ModbusSlave &slave, const RtuTiming &timing, QObject *parent = nullptr);
    ~TcpLink() override;
    // Port -1: `fallback`'s first choice 502 when it may be bound, else `fallback`.
    bool listen(const QHostAddress &address, int port, QString *error, int fallback = 5020);
    QString endpoint() const;

private:
    void acceptConnections();
    void resumeAccepting();
    void addClient(qintptr descriptor);
    void addRtuClient(QTcpSocket *socket);
    void onReadyRead(QTcpSocket *socket);

    ModbusSlave &m_slave;
    Framing m_framing = Framing::Mbap;
    RtuTiming m_timing;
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
