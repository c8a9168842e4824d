#pragma once

#include <QByteArray>

struct ReplyJudgement;

// Where the link tells what goes over the line, for the communication traffic
// view and kdctl --trace: every request as sent, every reply with the
// judgement it got, and the bytes set aside as a late reply to an earlier
// request. The link calls these inside its transactions: a sink only takes
// note, it never touches the link.
class LinkTraceSink {
public:
    virtual ~LinkTraceSink() = default;
    // A request went out; attempt 0 is the first try of an operation, above it a retry.
    virtual void requestSent(const QByteArray &frame, int attempt) = 0;
    // What came back for the last request (empty after a time-out) and how it was judged.
    virtual void replyJudged(const QByteArray &received, const ReplyJudgement &judgement) = 0;
    // Bytes that arrived but belong to an earlier request given up on: not taken as a reply.
    virtual void lateReplySetAside(const QByteArray &bytes) = 0;
};
