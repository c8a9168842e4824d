/*
 * Builds the two MODBUS RTU requests, read one register and write one register, and judges the
 * bytes a drive sends back. Each judge checks in turn for a time-out, the length, the station, the
 * function, the byte count or register, the CRC and the value, and turns the first fault it finds
 * into a ReplyJudgement with its text. When echo is on, the request's own bytes come back first,
 * so every reply field is read at an offset of EchoLength. Exception replies are recognised by
 * their length and by the function code with bit 7 set, and they share their judgement with the
 * TCP side.
 */
#include "protocol/rtuframe.h"

namespace RtuFrame {

// Each byte is XORed into the low end of the CRC and shifted out one bit at a time, with 0xA001
// XORed in whenever a 1 drops off; an empty input returns 0xFFFF.
quint16 crc16(const char *data, int length)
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

// Eight bytes: station, function, register high and low, word high and low, then the CRC low byte
// and high byte. For a read the word is the register count, which is 1.
QByteArray frame(quint8 station, quint8 function, quint16 reg, quint16 word)
{
    QByteArray f;
    f.reserve(RequestLength);
    f.append(char(station));
    f.append(char(function));
    f.append(char(reg >> 8));
    f.append(char(reg & 0xFF));
    f.append(char(word >> 8));
    f.append(char(word & 0xFF));
    const quint16 crc = crc16(f);
    f.append(char(crc & 0xFF));
    f.append(char(crc >> 8));
    return f;
}

quint8 at(const QByteArray &b, int i)
{
    return static_cast<quint8>(b.at(i));
}

// The CRC covers the reply from base up to its last two bytes, so echo bytes are left out. For a
// plain read reply expected is 7 and base is 0, so bytes 0 to 4 are summed and compared with bytes
// 5 and 6.
bool crcMatches(const QByteArray &b, int base, int expected)
{
    const quint16 crc = crc16(b.constData() + base, expected - 2 - base);
    return at(b, expected - 2) == (crc & 0xFF) && at(b, expected - 1) == (crc >> 8);
}

ReplyJudgement fail(const QString &text, bool ignorable = false)
{
    return failedJudgement(text, ignorable);
}

} // namespace

QByteArray buildReadRequest(quint8 station, quint16 wireRegister)
{
    return frame(station, ReadFunction, wireRegister, 1);
}

QByteArray buildWriteRequest(quint8 station, quint16 wireRegister, quint16 value)
{
    return frame(station, WriteFunction, wireRegister, value);
}

ReplyJudgement judgeReadReply(quint8 station, const QByteArray &received, ReplyTiming timing, bool echo)
{
    // With echo on, the reply begins 8 bytes in and the expected read length grows from 7 to 15.
    const int base = echo ? EchoLength : 0;
    const int expected = expectedReadLength(echo);
    // A time-out is judged before any byte is indexed, so an empty buffer is never read.
    if (timing == ReplyTiming::NoReply || received.isEmpty())
        return fail(CommText::Timeout);
    if (received.size() < expected) {
        // An exception reply: known by its length, station, function code and CRC.
        const int exceptionEnd = base + ExceptionReplyLength;
        // exceptionEnd is base + 5, which holds the station, the function with bit 7 set, the code
        // and two CRC bytes. Without echo, a 5-byte reply of 1, 0x83, 2 and a matching CRC reports
        // exception 2.
        if (received.size() == exceptionEnd && at(received, base) == station &&
            at(received, base + 1) == (ReadFunction | 0x80) && crcMatches(received, base, exceptionEnd))
            return readExceptionJudgement(at(received, base + 2));
        return fail(CommText::NotEnoughData);
    }
    // A reply longer than expected is judged on its first expected bytes, and the rest is ignored.
    if (at(received, base) != station)
        return fail(CommText::StationMismatch);
    if (at(received, base + 1) != ReadFunction)
        return fail(CommText::FunctionMismatch);
    // One register is two bytes, so any other byte count is refused.
    if (at(received, base + 2) != 2)
        return fail(CommText::ByteCountMismatch);
    if (!crcMatches(received, base, expected))
        return fail(CommText::CrcMismatch);
    ReplyJudgement j;
    j.result = ReplyJudgement::Good;
    j.fault = ReplyFault::None;
    // The value is big-endian: bytes 0x01 and 0xF4 give 500.
    j.value = static_cast<quint16>(at(received, base + 3) << 8 | at(received, base + 4));
    return j;
}

ReplyJudgement judgeWriteReply(quint8 station, quint16 wireRegister, const QByteArray &received, ReplyTiming timing,
                               bool echo, const QString &description, int value)
{
    const int base = echo ? EchoLength : 0;
    const int expected = expectedWriteLength(echo);
    if (timing == ReplyTiming::NoReply || received.isEmpty())
        return fail(CommText::Timeout);
    if (received.size() < expected) {
        // An exception reply is known by its length and its function code: a
        // read's exception that came late is not this write's.
        if (received.size() == expected - 3) {
            if (at(received, base + 1) != (WriteFunction | 0x80))
                return fail(CommText::FunctionMismatch);
            return exceptionJudgement(at(received, base + 2), description);
        }
        // A short reply that is no exception is marked ignorable, so the user may be offered
        // Ignore.
        return fail(CommText::NotEnoughData, true);
    }
    if (at(received, base) != station)
        return fail(CommText::StationMismatch);
    if (at(received, base + 1) != WriteFunction)
        return fail(CommText::FunctionMismatch);
    // The echoed register must match, high byte then low byte, so a reply for another register is
    // refused.
    if (at(received, base + 2) != (wireRegister >> 8) || at(received, base + 3) != (wireRegister & 0xFF))
        return fail(CommText::RegisterMismatch);
    if (!crcMatches(received, base, expected))
        return fail(CommText::CrcMismatch);
    // A negative value skips this check. Otherwise the echoed word must equal the value written:
    // 300 needs the bytes 0x01 and 0x2C.
    if (value >= 0 && (at(received, base + 4) != (value >> 8) || at(received, base + 5) != (value & 0xFF)))
        return fail(CommText::ValueMismatch);
    ReplyJudgement j;
    j.result = ReplyJudgement::Good;
    j.fault = ReplyFault::None;
    return j;
}

} // namespace RtuFrame

// Appends a fixed text for each exception code to the register description p; an unknown code
// falls back to the not-enough-data wording.
QString exceptionText(int code, const QString &p)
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

ReplyJudgement exceptionJudgement(int code, const QString &description)
{
    ReplyJudgement j;
    if (code == 2) {
        // The drive takes exception 2 as "nothing to do": the write counts as done.
        j.result = ReplyJudgement::Good;
        j.fault = ReplyFault::RegisterMissing;
        j.exceptionCode = 2;
        return j;
    }
    // Every other code is a drive refusal with a text built from the description, and the user may
    // ignore it.
    j.result = ReplyJudgement::DriveException;
    j.fault = ReplyFault::DriveException;
    j.exceptionCode = code;
    j.text = exceptionText(code, description);
    j.ignorable = true;
    return j;
}

ReplyJudgement readExceptionJudgement(int code)
{
    // Starts from a failure with the not-enough-data text and the BadReply fault, then records the
    // code; only code 2 changes the fault to RegisterMissing.
    ReplyJudgement j = failedJudgement(CommText::NotEnoughData);
    j.exceptionCode = code;
    if (code == 2)
        j.fault = ReplyFault::RegisterMissing;
    return j;
}

ReplyJudgement failedJudgement(const QString &text, bool ignorable)
{
    ReplyJudgement j;
    j.result = ReplyJudgement::Failure;
    // The fault kind follows from the text: only the Timeout text counts as NoReply, and every
    // other text counts as BadReply.
    j.fault = text == CommText::Timeout ? ReplyFault::NoReply : ReplyFault::BadReply;
    j.text = text;
    j.ignorable = ignorable;
    return j;
}
