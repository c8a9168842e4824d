#pragma once

#include "link/linktransport.h"

// The MODBUS RTU framing of the link, shared by every medium that carries RTU
// frames (the serial line, and a gateway that passes them on a TCP socket):
// the request frames, the reply lengths and judgement, and which late reply
// could pass for the answer to another request. `echo` is on where the line
// returns our own request in front of the reply.
namespace RtuLinkFraming {

QByteArray requestFrame(const LinkRequest &request);
int replyLength(bool read, bool echo);
ReplyJudgement judgeReply(const LinkRequest &request, const QByteArray &received, ReplyTiming timing,
                          const QString &description, bool echo);
bool mayBeTakenFor(const QByteArray &owedFrame, const QByteArray &frame, bool echo);

} // namespace RtuLinkFraming
