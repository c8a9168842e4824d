/*
 * Carries MODBUS RTU frames over the TCP connection that TcpTransport holds. open checks the
 * gateway host text and port before handing both to connectTo. Each framing method passes straight
 * to RtuLinkFraming with echo fixed off, so request frames, reply lengths, judgement and the
 * stale-reply test match a serial line without echo, while connecting, sending and loss stay
 * TcpTransport's.
 */
#include "link/rtutcptransport.h"

#include "link/commsettings.h"
#include "link/rtulinkframing.h"

// The gateway sends no echo of the request: what its line echoes stays there.
namespace {
constexpr bool NoEcho = false;
}

bool RtuTcpTransport::open(const CommSettings &s, QString *error)
{
    if (!CommSettings::isValidHostText(s.rtuTcpHost)) {
        if (error)
            *error = s.rtuTcpHost.isEmpty() ? QStringLiteral("no gateway host is given")
                                            : QStringLiteral("not a host name or address: %1").arg(s.rtuTcpHost);
        return false;
    }
    // A port of zero counts as none given, and no connection is tried.
    if (s.rtuTcpPort == 0) {
        if (error)
            *error = QStringLiteral("no gateway port is given");
        return false;
    }
    return connectTo(s.rtuTcpHost, s.rtuTcpPort, error);
}

QByteArray RtuTcpTransport::requestFrame(const LinkRequest &r) const
{
    return RtuLinkFraming::requestFrame(r);
}

int RtuTcpTransport::replyLength(bool read) const
{
    return RtuLinkFraming::replyLength(read, NoEcho);
}

ReplyJudgement RtuTcpTransport::judgeReply(const LinkRequest &r, const QByteArray &received, ReplyTiming timing,
                                           const QString &description) const
{
    return RtuLinkFraming::judgeReply(r, received, timing, description, NoEcho);
}

bool RtuTcpTransport::mayBeTakenFor(const QByteArray &owedFrame, const QByteArray &frame) const
{
    return RtuLinkFraming::mayBeTakenFor(owedFrame, frame, NoEcho);
}
