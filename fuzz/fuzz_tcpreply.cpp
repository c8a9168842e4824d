// MODBUS/TCP reply judgement on any received bytes. The first bytes of an
// input choose the request: flags (write, no reply), register and value.

#include "protocol/tcpframe.h"

#include <cstdint>
#include <cstdlib>

namespace {

// The first five input bytes steer the run: byte 0 holds the flags (bit 0 write, bit 2 no reply),
// bytes 1-2 the register and bytes 3-4 the value, both big-endian; every byte after them is the
// reply as received.
constexpr int ControlBytes = 5;

quint8 byteAt(const QByteArray &b, int i)
{
    return static_cast<quint8>(b.at(i));
}

// Transaction 0, protocol 0, the length of the reply that follows.
bool headerHolds(const QByteArray &r, quint8 length)
{
    // Checks the MBAP header: transaction and protocol both zero, the length high byte zero and
    // its low byte equal to the count of unit byte plus PDU. A read reply gives 5 (unit, function,
    // byte count, two data bytes); a write echo gives 6.
    return byteAt(r, 0) == 0 && byteAt(r, 1) == 0 && byteAt(r, 2) == 0 && byteAt(r, 3) == 0 && byteAt(r, 4) == 0 &&
           byteAt(r, 5) == length;
}

bool readVerdictHolds(const ReplyJudgement &j, const QByteArray &r)
{
    // A refused read must be a plain Failure and must carry a text for the user.
    if (!j.isGood())
        return j.result == ReplyJudgement::Failure && !j.text.isEmpty();
    // An accepted read must come from a full-size reply whose byte count is 2 and whose value is
    // bytes 9 and 10 big-endian, so data bytes 0x12 0x34 must judge as 0x1234.
    return r.size() >= TcpFrame::ReadReplyLength && headerHolds(r, 5) && byteAt(r, 7) == RtuFrame::ReadFunction &&
           byteAt(r, 8) == 2 && j.value == (byteAt(r, 9) << 8 | byteAt(r, 10));
}

bool writeVerdictHolds(const ReplyJudgement &j, quint16 reg, quint16 value, const QByteArray &r)
{
    // A drive exception must come from an exception-length reply whose byte 8 is the reported
    // code; code 2 is never reported this way.
    if (j.result == ReplyJudgement::DriveException)
        return r.size() == TcpFrame::ExceptionReplyLength && j.exceptionCode == byteAt(r, 8) && j.exceptionCode != 2 &&
               !j.text.isEmpty();
    if (!j.isGood())
        return !j.text.isEmpty();
    // A good verdict on an exception-sized reply is allowed only when it carries exception code 2.
    if (r.size() == TcpFrame::ExceptionReplyLength)
        return j.exceptionCode == 2;
    // Otherwise the reply must echo the request: length 6, the write function, then register and
    // value high byte first.
    return r.size() >= TcpFrame::WriteReplyLength && headerHolds(r, 6) && byteAt(r, 7) == RtuFrame::WriteFunction &&
           byteAt(r, 8) == (reg >> 8) && byteAt(r, 9) == (reg & 0xFF) && byteAt(r, 10) == (value >> 8) &&
           byteAt(r, 11) == (value & 0xFF);
}

} // namespace

// NOLINTNEXTLINE(readability-identifier-naming): libFuzzer calls it by this name
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < ControlBytes)
        return 0;
    const bool write = data[0] & 1;
    const ReplyTiming timing = (data[0] & 4) ? ReplyTiming::NoReply : ReplyTiming::BytesArrived;
    const quint16 reg = static_cast<quint16>(data[1] << 8 | data[2]);
    const quint16 value = static_cast<quint16>(data[3] << 8 | data[4]);
    const QByteArray received(reinterpret_cast<const char *>(data + ControlBytes), qsizetype(size - ControlBytes));

    if (write) {
        const ReplyJudgement j =
            TcpFrame::judgeWriteReply(reg, value, received, timing, QStringLiteral("ACC: Acceleration\r"));
        // Without a reply the received bytes are ignored and only the timeout text is accepted.
        if (timing == ReplyTiming::NoReply ? j.text != CommText::Timeout : !writeVerdictHolds(j, reg, value, received))
            std::abort();
    } else {
        const ReplyJudgement j = TcpFrame::judgeReadReply(received, timing);
        if (timing == ReplyTiming::NoReply ? j.text != CommText::Timeout : !readVerdictHolds(j, received))
            std::abort();
    }
    return 0;
}
