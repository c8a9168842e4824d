#pragma once

#include <QByteArray>
#include <QString>

// The kind of a reply's fault beside its text, as a number a caller without a
// dialog can act on.
enum class ReplyFault {
    None,            // the drive answered as asked
    NoReply,         // nothing came back within the reply time-out
    BadReply,        // a reply came but was short, garbled or from another station
    DriveException,  // the drive refused the request with an exception code
    RegisterMissing, // the drive has no such register (exception 2)
};

// The verdict on the bytes received for one request.
struct ReplyJudgement {
    enum Outcome { Good, Failure, DriveException };
    Outcome result = Failure;
    ReplyFault fault = ReplyFault::BadReply;
    quint16 value = 0;      // a good read's value
    int exceptionCode = 0;  // a drive exception's code
    QString text;           // the failure or exception text; empty when good
    bool ignorable = false; // whether Ignore may be offered for a write failure

    bool isGood() const { return result == Good; }
};

// Whether the received bytes ever showed up: the engine's first-stage wait.
enum class ReplyTiming { NoReply, BytesArrived };

namespace CommText {
inline const QString Timeout = QStringLiteral("Timeout: No message received from the KD Series Drive!");
inline const QString NotEnoughData = QStringLiteral("Not enough data received from the KD Series Drive!");
inline const QString StationMismatch = QStringLiteral("Station number returned does not match!");
inline const QString FunctionMismatch = QStringLiteral("Function number returned does not match!");
inline const QString ByteCountMismatch = QStringLiteral("Number of Bytes Received does not match!");
inline const QString CrcMismatch = QStringLiteral("Received CRC does not match!");
inline const QString RegisterMismatch = QStringLiteral("Parameter register number received does not match!");
inline const QString ValueMismatch = QStringLiteral("Value returned does not match the value written!");
} // namespace CommText

// MODBUS RTU: the two requests the program sends and the judgement of their replies.
namespace RtuFrame {

constexpr quint8 ReadFunction = 3;
constexpr quint8 WriteFunction = 6;
constexpr int RequestLength = 8;
constexpr int ReadReplyLength = 7;
constexpr int WriteReplyLength = 8;
constexpr int ExceptionReplyLength = 5;
constexpr int EchoLength = 8;

// Standard MODBUS CRC-16 (0xFFFF, reflected 0xA001); the low byte goes first on the wire.
quint16 crc16(const char *data, int length);
inline quint16 crc16(const QByteArray &bytes)
{
    return crc16(bytes.constData(), int(bytes.size()));
}

QByteArray buildReadRequest(quint8 station, quint16 wireRegister);
QByteArray buildWriteRequest(quint8 station, quint16 wireRegister, quint16 value);

// Expected reply lengths, with the echo of the request in front when echo is on.
inline int expectedReadLength(bool echo)
{
    return ReadReplyLength + (echo ? EchoLength : 0);
}
inline int expectedWriteLength(bool echo)
{
    return WriteReplyLength + (echo ? EchoLength : 0);
}

ReplyJudgement judgeReadReply(quint8 station, const QByteArray &received, ReplyTiming timing, bool echo);
// `description` names the register in exception texts (see DescribeRegister in the parameter database).
// With `value` (0..65535) a reply that echoes another value is refused: it answers
// another write of the same register, one that came back late.
ReplyJudgement judgeWriteReply(quint8 station, quint16 wireRegister, const QByteArray &received, ReplyTiming timing,
                               bool echo, const QString &description, int value = -1);

} // namespace RtuFrame

// The text of a drive exception (code 2 never gets here: it counts as success).
QString exceptionText(int code, const QString &description);

// Shared by the RTU and TCP judgements of a write exception reply.
ReplyJudgement exceptionJudgement(int code, const QString &description);

// Shared by the RTU and TCP judgements of a read answered by an exception
// reply: the read failed, and its dialog says, as for any reply without a
// value, that not enough data came. Exception 2 tells that the drive has no
// such register; other codes keep the kind of a reply that could not be
// read, with their code beside it.
ReplyJudgement readExceptionJudgement(int code);

// A failure judged from the bytes alone: no reply, or one that could not be read.
ReplyJudgement failedJudgement(const QString &text, bool ignorable = false);
