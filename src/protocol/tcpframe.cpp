/*
 * Builds the MODBUS/TCP read and write requests and judges their replies, reusing the RTU function
 * codes and the shared exception and failure judgements. A request is a zeroed application header
 * with its length byte set, an unused unit byte, then the function, the register and the word. A
 * reply is checked header first, then function, then byte count or register, then value. TCP
 * frames carry no CRC, so none is checked.
 */
#include "protocol/tcpframe.h"

namespace TcpFrame {

namespace {

QByteArray frame(quint8 function, quint16 reg, quint16 word)
{
    // Transaction 0, protocol 0, length 6, unit 0: the station address is not used on TCP.
    QByteArray f(7, '\0');
    // Byte 5 is the low byte of the length, which counts the six bytes from the unit byte to the
    // end.
    f[5] = 6;
    f.append(char(function));
    f.append(char(reg >> 8));
    f.append(char(reg & 0xFF));
    f.append(char(word >> 8));
    f.append(char(word & 0xFF));
    return f;
}

quint8 at(const QByteArray &b, int i)
{
    return static_cast<quint8>(b.at(i));
}

ReplyJudgement fail(const QString &text, bool ignorable = false)
{
    return failedJudgement(text, ignorable);
}

// The header checks shared by both replies; empty when the header is right.
QString headerFault(const QByteArray &r, quint8 length)
{
    if (at(r, 0) != 0 || at(r, 1) != 0)
        return CommText::TcpTransactionId;
    if (at(r, 2) != 0 || at(r, 3) != 0)
        return CommText::TcpProtocol;
    // The length counts the bytes after the first six: 5 for a read reply (unit, function, count
    // and two value bytes), 6 for a write reply and 3 for an exception.
    if (at(r, 4) != 0 || at(r, 5) != length)
        return CommText::TcpLength;
    return QString();
}

} // namespace

QByteArray buildReadRequest(quint16 wireRegister)
{
    return frame(RtuFrame::ReadFunction, wireRegister, 1);
}

QByteArray buildWriteRequest(quint16 wireRegister, quint16 value)
{
    return frame(RtuFrame::WriteFunction, wireRegister, value);
}

ReplyJudgement judgeReadReply(const QByteArray &r, ReplyTiming timing)
{
    if (timing == ReplyTiming::NoReply || r.isEmpty())
        return fail(CommText::Timeout);
    if (r.size() < ReadReplyLength) {
        // An exception reply is 9 bytes: a header with length 3, the unit byte, 0x83 at byte 7 and
        // the code at byte 8.
        if (r.size() == ExceptionReplyLength && headerFault(r, 3).isEmpty() &&
            at(r, 7) == (RtuFrame::ReadFunction | 0x80))
            return readExceptionJudgement(at(r, 8));
        return fail(CommText::NotEnoughData);
    }
    const QString header = headerFault(r, 5);
    if (!header.isEmpty())
        return fail(header);
    if (at(r, 7) != RtuFrame::ReadFunction)
        return fail(CommText::TcpFunction);
    if (at(r, 8) != 2)
        return fail(CommText::TcpByteCount);
    ReplyJudgement j;
    j.result = ReplyJudgement::Good;
    j.fault = ReplyFault::None;
    // The value comes from bytes 9 and 10, high byte first.
    j.value = static_cast<quint16>(at(r, 9) << 8 | at(r, 10));
    return j;
}

ReplyJudgement judgeWriteReply(quint16 wireRegister, quint16 value, const QByteArray &r, ReplyTiming timing,
                               const QString &description)
{
    if (timing == ReplyTiming::NoReply || r.isEmpty())
        return fail(CommText::Timeout);
    if (r.size() < WriteReplyLength) {
        // A 9-byte reply is taken as an exception when byte 7 holds 0x86, and its code at byte 8
        // is judged like an RTU one.
        if (r.size() == ExceptionReplyLength) {
            if (at(r, 7) != (RtuFrame::WriteFunction | 0x80))
                return fail(CommText::TcpFunction);
            return exceptionJudgement(at(r, 8), description);
        }
        return fail(CommText::NotEnoughData, true);
    }
    const QString header = headerFault(r, 6);
    if (!header.isEmpty())
        return fail(header);
    if (at(r, 7) != RtuFrame::WriteFunction)
        return fail(CommText::TcpFunction);
    if (at(r, 8) != (wireRegister >> 8) || at(r, 9) != (wireRegister & 0xFF))
        return fail(CommText::RegisterMismatch);
    // The echoed value is always compared, so a reply to another write of the same register is
    // refused.
    if (at(r, 10) != (value >> 8) || at(r, 11) != (value & 0xFF))
        return fail(CommText::TcpDataword);
    ReplyJudgement j;
    j.result = ReplyJudgement::Good;
    j.fault = ReplyFault::None;
    return j;
}

} // namespace TcpFrame
