#pragma once

#include "link/linktransport.h"

#include <QSerialPort>

// A serial line through QSerialPort, carrying MODBUS RTU frames.
class SerialTransport : public LinkTransport {
    Q_OBJECT
public:
    explicit SerialTransport(QObject *parent = nullptr);
    ~SerialTransport() override;

    // Opens the port with the settings, which it follows while open (echo,
    // RTS control); raises DTR, and RTS unless RTS is switched per request.
    bool open(const CommSettings &settings, QString *error) override;
    bool openRefused() const override { return m_refused; }
    LinkOpenFailure openFailure() const override
    {
        return m_refused ? LinkOpenFailure::PortRefused : LinkOpenFailure::PortUnavailable;
    }

    QByteArray requestFrame(const LinkRequest &request) const override;
    int replyLength(bool read) const override;
    int echoLength() const override;
    ReplyJudgement judgeReply(const LinkRequest &request, const QByteArray &received, ReplyTiming timing,
                              const QString &description) const override;
    bool mayBeTakenFor(const QByteArray &owedFrame, const QByteArray &frame) const override;
    bool carriesEarlierReplies() const override { return true; }
    bool rtsHandshake() const override;
    void close() override;
    bool isOpen() const override { return m_port.isOpen(); }
    void flush() override;
    QByteArray takeAll() override;
    void readPending() override;
    bool send(const QByteArray &bytes) override;
    qint64 pendingOutput() const override { return m_port.bytesToWrite(); }
    int wireTimeUs(int bytes) const override;
    int frameGapUs() const override;
    void setRts(bool on) override;
    void setDtr(bool on) override;
    bool cts(bool *known) const override;
    int deviceOutputQueue() const override;

    bool lowLatency() const override { return m_lowLatency; }
    // The words of a lost port: the program's, with the system's reason after them.
    static QString lostText(const QString &systemReason);

    // Why a port could not be opened, in words that say what to do: a port
    // this user may not open names the usual remedy; other errors keep the
    // system's reason. `accessible` tells whether the user may read and write
    // the device.
    static QString openErrorText(QSerialPort::SerialPortError error, const QString &device, bool accessible,
                                 const QString &reason);

private:
    void onError(QSerialPort::SerialPortError error);
    int bitsPerCharacter() const;

    QSerialPort m_port;
    const CommSettings *m_settings = nullptr; // the link's, followed while open
    bool m_refused = false;
    bool m_lowLatency = false;
};
