#include "link/rtulinkframing.h"

namespace RtuLinkFraming {

QByteArray requestFrame(const LinkRequest &r)
{
    return r.read ? RtuFrame::buildReadRequest(r.station, r.wireRegister)
                  : RtuFrame::buildWriteRequest(r.station, r.wireRegister, r.value);
}

int replyLength(bool read, bool echo)
{
    return read ? RtuFrame::expectedReadLength(echo) : RtuFrame::expectedWriteLength(echo);
}

ReplyJudgement judgeReply(const LinkRequest &r, const QByteArray &received, ReplyTiming timing,
                          const QString &description, bool echo)
{
    return r.read ? RtuFrame::judgeReadReply(r.station, received, timing, echo)
                  : RtuFrame::judgeWriteReply(r.station, r.wireRegister, received, timing, echo, description, r.value);
}

// On a line without echo another station's reply carries that station's
// address; a read and a write differ in function code and length, their
// exception replies in function code. Two reads of one station differ in
// nothing but their value, and two writes may both be refused with an
// exception that names no register. An echo shifts every frame: only the
// same request is safe then.
bool mayBeTakenFor(const QByteArray &owedFrame, const QByteArray &frame, bool echo)
{
    if (echo)
        return true;
    if (owedFrame.isEmpty() || frame.isEmpty())
        return true;
    if (owedFrame.at(0) != frame.at(0))
        return false;
    return owedFrame.size() <= 1 || frame.size() <= 1 || owedFrame.at(1) == frame.at(1);
}

} // namespace RtuLinkFraming
