#pragma once

// MODBUS RTU slave on a serial line (a pseudo-terminal or a real port):
// frame detection with resynchronisation, the two-wire echo, injected faults
// and, with pacing, replies that leave no earlier than a real line allows.

#include "bytechannel.h"
#include "modbusslave.h"
#include "replyqueue.h"

#include <QTimer>
#include <QVector>

struct RtuTiming {
    int baud = 19200;
    bool pace = false;
    double turnaroundMs = 2.0;
    // One character on the wire: start, 8 data, parity or second stop, stop.
    double charSeconds() const { return 11.0 / baud; }
};

class RtuLink : public QObject {
    Q_OBJECT
public:
    RtuLink(ModbusSlave &slave, ByteChannel *channel, const RtuTiming &timing, bool echo, QObject *parent = nullptr);

private:
    void onReceived(const QByteArray &bytes);
    void extract(bool silence);
    void take(qsizetype length);
    void drop(qsizetype length);
    void dispatch(const QByteArray &frame, double firstByte, double lastByte);
    void transmit(const QByteArray &bytes);

    ModbusSlave &m_slave;
    ByteChannel *m_channel;
    RtuTiming m_timing;
    bool m_echo;
    QByteArray m_buffer;
    QVector<double> m_arrival; // arrival time of every buffered byte
    QTimer m_silence;
    ReplyQueue m_replies;
    double m_lineFree = 0; // when a master may start its next request on a real line
};
