/*
 * Adds the MODBUS/TCP failure texts to CommText and declares the TCP request builders and reply
 * judges, along with their frame lengths and the standard port. Each length is the 7 bytes of
 * header and unit plus the message: a request is 12 bytes, a read reply 11, a write reply 12 and
 * an exception 9.
 */
#pragma once

#include "protocol/rtuframe.h"

namespace CommText {
inline const QString TcpTransactionId = QStringLiteral("MODBUS/TCP transaction ID incorrect!");
inline const QString TcpProtocol = QStringLiteral("MODBUS/TCP protocol number incorrect!");
inline const QString TcpLength = QStringLiteral("MODBUS/TCP response length incorrect!");
inline const QString TcpFunction = QStringLiteral("MODBUS/TCP Function number incorrect!");
inline const QString TcpByteCount = QStringLiteral("MODBUS/TCP Number of Bytes incorrect!");
inline const QString TcpDataword = QStringLiteral("MODBUS/TCP dataword length incorrect!");
} // namespace CommText

// MODBUS/TCP: the same two requests inside an application header, and their judgement.
namespace TcpFrame {

constexpr int RequestLength = 12;
constexpr int ReadReplyLength = 11;
constexpr int WriteReplyLength = 12;
constexpr int ExceptionReplyLength = 9;
// 502 is the registered MODBUS/TCP port.
constexpr quint16 DefaultPort = 502;

QByteArray buildReadRequest(quint16 wireRegister);
QByteArray buildWriteRequest(quint16 wireRegister, quint16 value);

ReplyJudgement judgeReadReply(const QByteArray &received, ReplyTiming timing);
ReplyJudgement judgeWriteReply(quint16 wireRegister, quint16 value, const QByteArray &received, ReplyTiming timing,
                               const QString &description);

} // namespace TcpFrame
