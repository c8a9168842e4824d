#include "rtulink.h"

#include "simlog.h"

#include <QRandomGenerator>
#include <cmath>

RtuLink::RtuLink(ModbusSlave &slave, ByteChannel *channel, const RtuTiming &timing, bool echo, QObject *parent)
    : QObject(parent), m_slave(slave), m_channel(channel), m_timing(timing), m_echo(echo),
      m_replies([&slave] { return slave.secondsNow(); }, [this](const QByteArray &b) { transmit(b); }, this)
{
    // End of frame: 3.5 characters of silence (at least 1.75 ms above 19200 baud).
    const double silence = std::max(3.5 * m_timing.charSeconds(), 0.00175);
    m_silence.setSingleShot(true);
    m_silence.setTimerType(Qt::PreciseTimer);
    m_silence.setInterval(static_cast<int>(std::ceil(silence * 1000.0)));
    connect(&m_silence, &QTimer::timeout, this, [this] { extract(true); });
    connect(m_channel, &ByteChannel::received, this, &RtuLink::onReceived);
}

void RtuLink::onReceived(const QByteArray &bytes)
{
    const double now = m_slave.secondsNow();
    if (m_echo)
        m_channel->send(bytes); // a two-wire adapter hears its own transmission
    m_buffer.append(bytes);
    m_arrival.insert(m_arrival.size(), bytes.size(), now);
    // A drive's receive buffer holds one frame (at most 256 bytes): endless
    // noise without a pause must not grow it.
    if (m_buffer.size() > 512)
        drop(m_buffer.size() - 256);
    extract(false);
    if (!m_buffer.isEmpty())
        m_silence.start();
}

void RtuLink::drop(qsizetype length)
{
    SimLog::frame(m_channel->name(), "DROP", m_buffer.left(length));
    m_buffer.remove(0, length);
    m_arrival.remove(0, length);
}

void RtuLink::take(qsizetype length)
{
    const QByteArray frame = m_buffer.left(length);
    const double first = m_arrival.at(0), last = m_arrival.at(length - 1);
    m_buffer.remove(0, length);
    m_arrival.remove(0, length);
    dispatch(frame, first, last);
}

void RtuLink::extract(bool silence)
{
    // Functions 3 and 6 have a known length (8 bytes): such a frame is taken as
    // soon as its CRC checks. Anything else is only judged after a silence.
    while (m_buffer.size() >= 2) {
        const quint8 function = static_cast<quint8>(m_buffer.at(1));
        if (function == 3 || function == 6) {
            if (m_buffer.size() < 8)
                break;
            if (crcValid(m_buffer.constData(), 8)) {
                take(8);
                continue;
            }
            drop(1); // resynchronise byte by byte
            continue;
        }
        qsizetype found = -1;
        for (qsizetype p = 1; p + 8 <= m_buffer.size(); ++p) {
            const quint8 f = static_cast<quint8>(m_buffer.at(p + 1));
            if ((f == 3 || f == 6) && crcValid(m_buffer.constData() + p, 8)) {
                found = p;
                break;
            }
        }
        if (found > 0) {
            drop(found);
            continue;
        }
        break;
    }
    if (silence && !m_buffer.isEmpty()) {
        if (m_buffer.size() >= 4 && crcValid(m_buffer.constData(), m_buffer.size()))
            take(m_buffer.size()); // a whole frame of another function
        else
            drop(m_buffer.size());
    }
}

void RtuLink::dispatch(const QByteArray &frame, double firstByte, double lastByte)
{
    m_slave.countRequest();
    SimLog::frame(m_channel->name(), "RX", frame);
    const quint8 address = static_cast<quint8>(frame.at(0));
    const SlaveReply reply = m_slave.handle(address, frame.mid(1, frame.size() - 3));

    // Where the request would have ended on a real line: it could not start
    // before the line was free, and takes its length in characters.
    const double ch = m_timing.charSeconds();
    const double start = std::max(firstByte, m_lineFree);
    const double requestEnd = std::max(lastByte, start + frame.size() * ch);
    if (!reply.answer) {
        m_lineFree = std::max(m_lineFree, requestEnd + 3.5 * ch);
        if (reply.station != 0)
            SimLog::frame(m_channel->name(), "--", QByteArray(), QStringLiteral("no reply (injected)"));
        return;
    }

    quint8 station = static_cast<quint8>(reply.station);
    if (reply.faults.wrongStation)
        station = static_cast<quint8>(station % 247 + 1);
    QByteArray bytes = withCrc(QByteArray(1, static_cast<char>(station)) + reply.pdu);
    if (reply.faults.badCrc)
        bytes[bytes.size() - 1] = static_cast<char>(bytes.at(bytes.size() - 1) ^ 0xFF);
    if (reply.faults.shortReply)
        bytes.chop(2);
    if (reply.faults.garbage) {
        QByteArray junk;
        const int n = 3 + static_cast<int>(QRandomGenerator::global()->bounded(4));
        for (int i = 0; i < n; ++i)
            junk.append(static_cast<char>(QRandomGenerator::global()->bounded(256)));
        bytes.prepend(junk);
    }

    double due = m_slave.secondsNow();
    if (m_timing.pace) {
        // 3.5 characters of silence end the request, the drive turns the line
        // round, and the reply is complete after its own length on the wire.
        due = requestEnd + 3.5 * ch + m_timing.turnaroundMs / 1000.0 + bytes.size() * ch;
    }
    due += reply.faults.delayMs / 1000.0;
    m_lineFree = due + 3.5 * ch;
    m_replies.add(due, bytes);
}

void RtuLink::transmit(const QByteArray &bytes)
{
    SimLog::frame(m_channel->name(), "TX", bytes);
    m_channel->send(bytes);
}
