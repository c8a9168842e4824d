// RTU reply judgement on any received bytes. The first bytes of an input
// choose the request: flags (write, echo, no reply), station, register.

#include "protocol/rtuframe.h"

#include <cstdint>
#include <cstdlib>

namespace {

constexpr int ControlBytes = 4;

quint8 byteAt(const QByteArray &b, int i)
{
    return static_cast<quint8>(b.at(i));
}

bool crcHolds(const QByteArray &b, int base, int expected)
{
    const quint16 crc = RtuFrame::crc16(b.constData() + base, expected - 2 - base);
    return byteAt(b, expected - 2) == (crc & 0xFF) && byteAt(b, expected - 1) == (crc >> 8);
}

// A good read is a whole reply of this station, function 3, two bytes, right CRC.
bool readVerdictHolds(const ReplyJudgement &j, quint8 station, const QByteArray &r, bool echo)
{
    if (!j.isGood())
        return j.result == ReplyJudgement::Failure && !j.text.isEmpty();
    const int base = echo ? RtuFrame::EchoLength : 0;
    const int expected = RtuFrame::expectedReadLength(echo);
    return r.size() >= expected && byteAt(r, base) == station && byteAt(r, base + 1) == RtuFrame::ReadFunction &&
           byteAt(r, base + 2) == 2 && crcHolds(r, base, expected) &&
           j.value == (byteAt(r, base + 3) << 8 | byteAt(r, base + 4));
}

// A good write is a whole reply of this station and register with the right
// CRC, or an exception reply (known by its length) with code 2.
bool writeVerdictHolds(const ReplyJudgement &j, quint8 station, quint16 reg, const QByteArray &r, bool echo)
{
    const int base = echo ? RtuFrame::EchoLength : 0;
    const int expected = RtuFrame::expectedWriteLength(echo);
    if (j.result == ReplyJudgement::DriveException)
        return r.size() == expected - 3 && j.exceptionCode == byteAt(r, base + 2) && j.exceptionCode != 2 &&
               !j.text.isEmpty();
    if (!j.isGood())
        return !j.text.isEmpty();
    if (r.size() == expected - 3)
        return j.exceptionCode == 2;
    return r.size() >= expected && byteAt(r, base) == station && byteAt(r, base + 1) == RtuFrame::WriteFunction &&
           byteAt(r, base + 2) == (reg >> 8) && byteAt(r, base + 3) == (reg & 0xFF) && crcHolds(r, base, expected);
}

} // namespace

// NOLINTNEXTLINE(readability-identifier-naming): libFuzzer calls it by this name
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < ControlBytes)
        return 0;
    const quint8 flags = data[0];
    const bool write = flags & 1, echo = flags & 2;
    const ReplyTiming timing = (flags & 4) ? ReplyTiming::NoReply : ReplyTiming::BytesArrived;
    const quint8 station = data[1];
    const quint16 reg = static_cast<quint16>(data[2] << 8 | data[3]);
    const QByteArray received(reinterpret_cast<const char *>(data + ControlBytes), qsizetype(size - ControlBytes));

    if (write) {
        const ReplyJudgement j =
            RtuFrame::judgeWriteReply(station, reg, received, timing, echo, QStringLiteral("ACC: Acceleration\r"));
        if (timing == ReplyTiming::NoReply ? j.text != CommText::Timeout
                                           : !writeVerdictHolds(j, station, reg, received, echo))
            std::abort();
    } else {
        const ReplyJudgement j = RtuFrame::judgeReadReply(station, received, timing, echo);
        if (timing == ReplyTiming::NoReply ? j.text != CommText::Timeout
                                           : !readVerdictHolds(j, station, received, echo))
            std::abort();
    }
    return 0;
}
