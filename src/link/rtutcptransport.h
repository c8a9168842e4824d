#pragma once

#include "link/tcptransport.h"

// MODBUS RTU frames on a TCP connection, as serial device servers and gateways
// carry them: station, function, data and CRC with no MBAP header. The
// connection is TCP's; the framing, the reply judgement and the stale-reply
// defence are the serial line's, since behind the gateway there is one.
class RtuTcpTransport : public TcpTransport {
    Q_OBJECT
public:
    using TcpTransport::TcpTransport;

    // Connects to the settings' gateway host and port.
    bool open(const CommSettings &settings, QString *error) override;

    QByteArray requestFrame(const LinkRequest &request) const override;
    int replyLength(bool read) const override;
    ReplyJudgement judgeReply(const LinkRequest &request, const QByteArray &received, ReplyTiming timing,
                              const QString &description) const override;
    bool mayBeTakenFor(const QByteArray &owedFrame, const QByteArray &frame) const override;
    // The gateway hands whatever its line receives to the connection it has
    // now, late replies of an earlier connection too.
    bool carriesEarlierReplies() const override { return true; }
    // TCP reaches the gateway, but the line behind it can lose or spoil a
    // frame as any line can: failed requests are asked again silently first.
    bool deliveryAssured() const override { return false; }
};
