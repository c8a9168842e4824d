#include "protocol/rtuframe.h"

namespace RtuFrame {

quint16 Crc16(const char *data, int length)
{
    quint16 crc = 0xFFFF;
    for (int i = 0; i < length; ++i) {
        crc ^= static_cast<quint8>(data[i]);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<quint16>((crc >> 1) ^ 0xA001) : static_cast<quint16>(crc >> 1);
    }
    return crc;
}

namespace {

QByteArray Frame(quint8 station, quint8 function, quint16 reg, quint16 word)
{
    QByteArray f;
    f.reserve(RequestLength);
    f.append(char(station));
    f.append(char(function));
    f.append(char(reg >> 8));
    f.append(char(reg & 0xFF));
    f.append(char(word >> 8));
    f.append(char(word & 0xFF));
    const quint16 crc = Crc16(f);
    f.append(char(crc & 0xFF));
    f.append(char(crc >> 8));
    return f;
}

quint8 At(const QByteArray &b, int i) { return static_cast<quint8>(b.at(i)); }

bool CrcMatches(const QByteArray &b, int base, int expected)
{
    const quint16 crc = Crc16(b.constData() + base, expected - 2 - base);
    return At(b, expected - 2) == (crc & 0xFF) && At(b, expected - 1) == (crc >> 8);
}

ReplyJudgement Fail(const QString &text, bool ignorable = false)
{
    ReplyJudgement j;
    j.Result = ReplyJudgement::Failure;
    j.Text = text;
    j.Ignorable = ignorable;
    return j;
}

} // namespace

QByteArray BuildReadRequest(quint8 station, quint16 wireRegister)
{
    return Frame(station, ReadFunction, wireRegister, 1);
}

QByteArray BuildWriteRequest(quint8 station, quint16 wireRegister, quint16 value)
{
    return Frame(station, WriteFunction, wireRegister, value);
}

ReplyJudgement JudgeReadReply(quint8 station, const QByteArray &received, ReplyTiming timing, bool echo)
{
    const int base = echo ? EchoLength : 0;
    const int expected = ExpectedReadLength(echo);
    if (timing == ReplyTiming::NoReply || received.isEmpty())
        return Fail(CommText::Timeout);
    if (received.size() < expected)
        return Fail(CommText::NotEnoughData);
    if (At(received, base) != station)
        return Fail(CommText::StationMismatch);
    if (At(received, base + 1) != ReadFunction)
        return Fail(CommText::FunctionMismatch);
    if (At(received, base + 2) != 2)
        return Fail(CommText::ByteCountMismatch);
    if (!CrcMatches(received, base, expected))
        return Fail(CommText::CrcMismatch);
    ReplyJudgement j;
    j.Result = ReplyJudgement::Good;
    j.Value = static_cast<quint16>(At(received, base + 3) << 8 | At(received, base + 4));
    return j;
}

ReplyJudgement JudgeWriteReply(quint8 station, quint16 wireRegister, const QByteArray &received,
                               ReplyTiming timing, bool echo, const QString &description)
{
    const int base = echo ? EchoLength : 0;
    const int expected = ExpectedWriteLength(echo);
    if (timing == ReplyTiming::NoReply || received.isEmpty())
        return Fail(CommText::Timeout);
    if (received.size() < expected) {
        // An exception reply is known by its length alone.
        if (received.size() == expected - 3)
            return ExceptionJudgement(At(received, base + 2), description);
        return Fail(CommText::NotEnoughData, true);
    }
    if (At(received, base) != station)
        return Fail(CommText::StationMismatch);
    if (At(received, base + 1) != WriteFunction)
        return Fail(CommText::FunctionMismatch);
    if (At(received, base + 2) != (wireRegister >> 8) || At(received, base + 3) != (wireRegister & 0xFF))
        return Fail(CommText::RegisterMismatch);
    if (!CrcMatches(received, base, expected))
        return Fail(CommText::CrcMismatch);
    ReplyJudgement j;
    j.Result = ReplyJudgement::Good;
    return j;
}

} // namespace RtuFrame

QString ExceptionText(int code, const QString &p)
{
    const QString drive = QStringLiteral("KD Series Drive");
    switch (code) {
    case 1: return p + QStringLiteral(" Function Error reported by the ") + drive + QLatin1Char('!');
    case 3: return p + QStringLiteral(" Write-in Upper/lower Limit Error");
    case 7: return p + QStringLiteral(" Write-in Error reported by the ") + drive + QLatin1Char('!');
    case 0x71: return p + QStringLiteral(" CRC Error reported by the ") + drive + QLatin1Char('!');
    case 0x72: return p + QStringLiteral(" Parity Error reported by the ") + drive + QLatin1Char('!');
    case 0x73: return p + QStringLiteral(" Framing/Overrun Error reported by the ") + drive + QLatin1Char('!');
    default: return p + QStringLiteral(" Not enough data received from the ") + drive + QLatin1Char('!');
    }
}

ReplyJudgement ExceptionJudgement(int code, const QString &description)
{
    ReplyJudgement j;
    if (code == 2) {
        // The drive takes exception 2 as "nothing to do": the write counts as done.
        j.Result = ReplyJudgement::Good;
        j.ExceptionCode = 2;
        return j;
    }
    j.Result = ReplyJudgement::DriveException;
    j.ExceptionCode = code;
    j.Text = ExceptionText(code, description);
    j.Ignorable = true;
    return j;
}
