#pragma once

#include "link/linktransport.h"

#include <QTcpSocket>

// A MODBUS/TCP connection through QTcpSocket.
class TcpTransport : public LinkTransport {
    Q_OBJECT
public:
    explicit TcpTransport(QObject *parent = nullptr);
    ~TcpTransport() override;

    static constexpr int ConnectTimeoutMs = 5000;

    // Connects to the settings' IP address, waiting (with events served) until
    // connected, refused or timed out.
    bool open(const CommSettings &settings, QString *error) override;
    void close() override;
    bool isOpen() const override { return m_socket.state() == QAbstractSocket::ConnectedState; }
    void flush() override;
    QByteArray takeAll() override;
    bool send(const QByteArray &bytes) override;
    qint64 pendingOutput() const override { return m_socket.bytesToWrite(); }

private:
    void onDisconnected();

    QTcpSocket m_socket;
    bool m_closing = false;
};
