#pragma once

#include "link/linktransport.h"

#include <QSerialPort>

// A serial line through QSerialPort.
class SerialTransport : public LinkTransport {
    Q_OBJECT
public:
    explicit SerialTransport(QObject *parent = nullptr);
    ~SerialTransport() override;

    bool open(const CommSettings &settings, QString *error) override;
    bool openRefused() const override { return m_refused; }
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

    // Whether the low-latency switch of a USB adapter took effect at the last open.
    bool lowLatency() const { return m_lowLatency; }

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
    bool m_refused = false;
    bool m_lowLatency = false;
};
