/*
 * Builds MODBUS RTU frames for the tests and plays the master on a serial line. testCrc computes
 * the MODBUS CRC-16 (start 0xFFFF, reflected polynomial 0xA001), framed appends it low byte first,
 * and requestFrame, readReply and exceptionReply build whole frames from these. RtuMaster opens
 * the port at 19200 baud, 8 data bits, even parity and one stop bit. Each exchange then drains
 * stale input, writes, and gathers bytes until a count or a tail is reached or the deadline
 * passes. read and write judge a reply by rebuilding the expected frame with the same helpers and
 * comparing it byte for byte.
 */
#pragma once

// A minimal MODBUS RTU master on kdsim's pseudo-terminal, for the tests:
// frames requests and collects raw reply bytes (waits pump no CPU).

#include <QDeadlineTimer>
#include <QSerialPort>

inline quint16 testCrc(const QByteArray &b)
{
    quint16 crc = 0xFFFF;
    for (char c : b) {
        crc ^= static_cast<quint8>(c);
        for (int i = 0; i < 8; ++i)
            crc = (crc & 1) ? static_cast<quint16>((crc >> 1) ^ 0xA001) : static_cast<quint16>(crc >> 1);
    }
    return crc;
}

inline QByteArray framed(QByteArray b)
{
    const quint16 crc = testCrc(b);
    b.append(static_cast<char>(crc & 0xFF));
    b.append(static_cast<char>(crc >> 8));
    return b;
}

// Register and value go big-endian: requestFrame(1, 3, 9001, 1) gives 01 03 23 29 00 01 followed
// by the two CRC bytes, eight in all.
inline QByteArray requestFrame(int station, int function, int reg, int value)
{
    QByteArray b;
    b.append(static_cast<char>(station));
    b.append(static_cast<char>(function));
    b.append(static_cast<char>(reg >> 8));
    b.append(static_cast<char>(reg & 0xFF));
    b.append(static_cast<char>(value >> 8));
    b.append(static_cast<char>(value & 0xFF));
    return framed(b);
}

// A function-3 reply for one register: station, 3, byte count 2, value high then low, then the
// CRC, seven bytes in all.
inline QByteArray readReply(int station, int value)
{
    QByteArray b;
    b.append(static_cast<char>(station));
    b.append(char(3));
    b.append(char(2));
    b.append(static_cast<char>(value >> 8));
    b.append(static_cast<char>(value & 0xFF));
    return framed(b);
}

// Setting the top bit marks an exception, so function 6 becomes 0x86. With the code and the CRC,
// the reply is five bytes.
inline QByteArray exceptionReply(int station, int function, int code)
{
    QByteArray b;
    b.append(static_cast<char>(station));
    b.append(static_cast<char>(function | 0x80));
    b.append(static_cast<char>(code));
    return framed(b);
}

class RtuMaster {
public:
    bool open(const QString &device)
    {
        m_port.setPortName(device);
        if (!m_port.open(QIODevice::ReadWrite))
            return false;
        m_port.setBaudRate(19200);
        m_port.setParity(QSerialPort::EvenParity);
        m_port.setStopBits(QSerialPort::OneStop);
        m_port.setDataBits(QSerialPort::Data8);
        return true;
    }

    // Writes the bytes and collects what arrives until `count` bytes are there.
    QByteArray send(const QByteArray &bytes, qsizetype count, int timeoutMs = 3000)
    {
        // Stale bytes from an earlier exchange are dropped first, so they cannot count toward this
        // reply.
        m_port.readAll();
        m_port.write(bytes);
        m_port.waitForBytesWritten(timeoutMs);
        return collect(count, timeoutMs);
    }

    // Returns fewer bytes than count on timeout, and may return more if one burst holds them. Each
    // wait is at least 1 ms, so a nearly spent deadline still waits briefly instead of returning
    // at once.
    QByteArray collect(qsizetype count, int timeoutMs = 3000)
    {
        QByteArray data;
        QDeadlineTimer deadline(timeoutMs);
        while (data.size() < count && !deadline.hasExpired()) {
            if (m_port.bytesAvailable() == 0)
                m_port.waitForReadyRead(static_cast<int>(qMax<qint64>(1, deadline.remainingTime())));
            data += m_port.readAll();
        }
        return data;
    }

    // Writes the bytes and collects until the data ends with `tail`.
    QByteArray sendUntil(const QByteArray &bytes, const QByteArray &tail, int timeoutMs = 3000)
    {
        m_port.readAll();
        m_port.write(bytes);
        m_port.waitForBytesWritten(timeoutMs);
        QByteArray data;
        QDeadlineTimer deadline(timeoutMs);
        while (!data.endsWith(tail) && !deadline.hasExpired()) {
            if (m_port.bytesAvailable() == 0)
                m_port.waitForReadyRead(static_cast<int>(qMax<qint64>(1, deadline.remainingTime())));
            data += m_port.readAll();
        }
        return data;
    }

    // Reads one register; -1 when the reply is not a good read reply, else the value.
    int read(int station, int reg)
    {
        const QByteArray r = send(requestFrame(station, 3, reg, 1), 7);
        // Rebuilding the reply from the received value checks station, function, byte count and
        // CRC in one comparison; 01 03 02 00 1E with a good CRC reads as 30.
        if (r.size() != 7 || r != readReply(station, ((quint8(r[3]) << 8) | quint8(r[4]))))
            return -1;
        return (quint8(r[3]) << 8) | quint8(r[4]);
    }

    // Writes one register; 0 on success, the exception code, or -1.
    int write(int station, int reg, int value)
    {
        const QByteArray req = requestFrame(station, 6, reg, value);
        const QByteArray r = send(req, 5);
        // A five-byte start whose function byte is 0x86 is an exception reply. Its code is
        // returned only if the whole frame, CRC included, is right.
        if (r.size() == 5 && quint8(r[1]) == 0x86)
            return r == exceptionReply(station, 6, quint8(r[2])) ? quint8(r[2]) : -1;
        // Otherwise a normal write reply echoes the eight-byte request, so the three missing bytes
        // are collected and the whole reply is compared.
        const QByteArray rest = r + collect(8 - r.size());
        return rest == req ? 0 : -1;
    }

    QSerialPort &port() { return m_port; }

private:
    QSerialPort m_port;
};
