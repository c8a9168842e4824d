#pragma once

// A serial line as the RTU slave sees it: bytes in, bytes out.

#include <QByteArray>
#include <QObject>
#include <QString>

class ByteChannel : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void send(const QByteArray &bytes) = 0;
    virtual QString name() const = 0;
signals:
    void received(const QByteArray &bytes);
};

class QSerialPort;

// A real serial port given by name (--port).
class SerialChannel : public ByteChannel {
    Q_OBJECT
public:
    explicit SerialChannel(QObject *parent = nullptr);
    bool open(const QString &device, int baud, char parity, int stopBits, QString *error);
    void send(const QByteArray &bytes) override;
    QString name() const override { return m_device; }

private:
    QSerialPort *m_port;
    QString m_device;
};
