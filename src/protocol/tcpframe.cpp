#include "protocol/tcpframe.h"

namespace TcpFrame {

namespace {

QByteArray Frame(quint8 function, quint16 reg, quint16 word)
{
    // Transaction 0, protocol 0, length 6, unit 0: the station address is not used on TCP.
    QByteArray f(7, '\0');
    f[5] = 6;
    f.append(char(function));
    f.append(char(reg >> 8));
    f.append(char(reg & 0xFF));
    f.append(char(word >> 8));
    f.append(char(word & 0xFF));
    return f;
}

quint8 At(const QByteArray &b, int i) { return static_cast<quint8>(b.at(i)); }

ReplyJudgement Fail(const QString &text, bool ignorable = false)
{
    ReplyJudgement j;
    j.Result = ReplyJudgement::Failure;
    j.Text = text;
    j.Ignorable = ignorable;
    return j;
}

// The header checks shared by both replies; empty when the header is right.
QString HeaderFault(const QByteArray &r, quint8 length)
{
    if (At(r, 0) != 0 || At(r, 1) != 0)
        return CommText::TcpTransactionId;
    if (At(r, 2) != 0 || At(r, 3) != 0)
        return CommText::TcpProtocol;
    if (At(r, 4) != 0 || At(r, 5) != length)
        return CommText::TcpLength;
    return QString();
}

} // namespace

QByteArray BuildReadRequest(quint16 wireRegister)
{
    return Frame(RtuFrame::ReadFunction, wireRegister, 1);
}

QByteArray BuildWriteRequest(quint16 wireRegister, quint16 value)
{
    return Frame(RtuFrame::WriteFunction, wireRegister, value);
}

ReplyJudgement JudgeReadReply(const QByteArray &r, ReplyTiming timing)
{
    if (timing == ReplyTiming::NoReply || r.isEmpty())
        return Fail(CommText::Timeout);
    if (r.size() < ReadReplyLength)
        return Fail(CommText::NotEnoughData);
    const QString header = HeaderFault(r, 5);
    if (!header.isEmpty())
        return Fail(header);
    if (At(r, 7) != RtuFrame::ReadFunction)
        return Fail(CommText::TcpFunction);
    if (At(r, 8) != 2)
        return Fail(CommText::TcpByteCount);
    ReplyJudgement j;
    j.Result = ReplyJudgement::Good;
    j.Value = static_cast<quint16>(At(r, 9) << 8 | At(r, 10));
    return j;
}

ReplyJudgement JudgeWriteReply(quint16 wireRegister, quint16 value, const QByteArray &r,
                               ReplyTiming timing, const QString &description)
{
    if (timing == ReplyTiming::NoReply || r.isEmpty())
        return Fail(CommText::Timeout);
    if (r.size() < WriteReplyLength) {
        if (r.size() == ExceptionReplyLength)
            return ExceptionJudgement(At(r, 8), description);
        return Fail(CommText::NotEnoughData, true);
    }
    const QString header = HeaderFault(r, 6);
    if (!header.isEmpty())
        return Fail(header);
    if (At(r, 7) != RtuFrame::WriteFunction)
        return Fail(CommText::TcpFunction);
    if (At(r, 8) != (wireRegister >> 8) || At(r, 9) != (wireRegister & 0xFF))
        return Fail(CommText::RegisterMismatch);
    if (At(r, 10) != (value >> 8) || At(r, 11) != (value & 0xFF))
        return Fail(CommText::TcpDataword);
    ReplyJudgement j;
    j.Result = ReplyJudgement::Good;
    return j;
}

} // namespace TcpFrame
