/*
 * Wraps a QSerialPort as a ByteChannel. open sets up the line as 8 data bits with the given parity
 * and stop bits and no flow control. Each readyRead passes all pending bytes to the received
 * signal, and send writes straight to the port.
 */
#include "bytechannel.h"

#include <QSerialPort>

SerialChannel::SerialChannel(QObject *parent) : ByteChannel(parent), m_port(new QSerialPort(this))
{
    // Bytes arrive in whatever chunks the port delivers, so one frame may be split over several
    // received signals.
    connect(m_port, &QSerialPort::readyRead, this, [this] { emit received(m_port->readAll()); });
}

bool SerialChannel::open(const QString &device, int baud, char parity, int stopBits, QString *error)
{
    m_device = device;
    m_port->setPortName(device);
    if (!m_port->open(QIODevice::ReadWrite)) {
        *error = QStringLiteral("cannot open %1: %2").arg(device, m_port->errorString());
        return false;
    }
    // Any parity letter other than N or O selects even parity, and any stop count other than 2
    // selects one stop bit. The chain stops at the first setter that fails.
    const bool ok =
        m_port->setBaudRate(baud) && m_port->setDataBits(QSerialPort::Data8) &&
        m_port->setParity(parity == 'N' ? QSerialPort::NoParity
                                        : (parity == 'O' ? QSerialPort::OddParity : QSerialPort::EvenParity)) &&
        m_port->setStopBits(stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop) &&
        m_port->setFlowControl(QSerialPort::NoFlowControl);
    if (!ok) {
        *error = QStringLiteral("cannot set the line settings of %1: %2").arg(device, m_port->errorString());
        // A false return always leaves the port closed. error must point to a string, because both
        // failure paths write to it without a check.
        m_port->close();
        return false;
    }
    return true;
}

void SerialChannel::send(const QByteArray &bytes)
{
    m_port->write(bytes);
}
