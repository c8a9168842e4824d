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
    LinkOpenFailure openFailure() const override { return LinkOpenFailure::AddressUnreachable; }
    void close() override;
    bool isOpen() const override { return m_socket.state() == QAbstractSocket::ConnectedState; }
    void flush() override;
    QByteArray takeAll() override;
    bool send(const QByteArray &bytes) override;
    qint64 pendingOutput() const override { return m_socket.bytesToWrite(); }

    QByteArray requestFrame(const LinkRequest &request) const override;
    int replyLength(bool read) const override;
    ReplyJudgement judgeReply(const LinkRequest &request, const QByteArray &received, ReplyTiming timing,
                              const QString &description) const override;
    bool mayBeTakenFor(const QByteArray &owedFrame, const QByteArray &frame) const override;
    // TCP delivers every byte or drops the connection: a failed request is
    // the drive's or the gateway's, and repeating it silently helps nothing.
    bool deliveryAssured() const override { return true; }
    bool lossEndsNetworkScan() const override { return true; }

protected:
    // Connects to `host` (an address or a name to look up) on `port`, waiting
    // (with events served) until connected, refused or timed out; an open
    // connection to the same peer is kept.
    bool connectTo(const QString &host, quint16 port, QString *error);

private:
    void onDisconnected();

    QTcpSocket m_socket;
    bool m_closing = false;
};
