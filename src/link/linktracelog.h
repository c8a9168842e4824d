#pragma once

#include "link/linktrace.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <deque>
#include <functional>

class QIODevice;

// The communication traffic as lines of text: a time stamp in milliseconds,
// the direction, the bytes in hexadecimal and the judgement, with a counter
// per kind. It keeps only the last `capacity` lines (a ring), can be paused
// (nothing is noted or counted meanwhile) and cleared, and may copy every
// line to a device as it comes (kdctl --trace).
class LinkTraceLog : public QObject, public LinkTraceSink {
    Q_OBJECT
public:
    enum class Kind {
        Request,
        Retry,
        Answer,
        Timeout,
        BadCrc,
        WrongStation,
        Exception,
        BadReply,
        LateReply,
    };
    static constexpr int KindCount = 9;
    static constexpr int DefaultCapacity = 2000;

    explicit LinkTraceLog(int capacity = DefaultCapacity, QObject *parent = nullptr);

    // "request", "retry", "answer", "time-out", "bad CRC", "wrong station",
    // "exception", "bad reply", "late reply set aside".
    static QString kindText(Kind kind);

    void requestSent(const QByteArray &frame, int attempt) override;
    void replyJudged(const QByteArray &received, const ReplyJudgement &judgement) override;
    void lateReplySetAside(const QByteArray &bytes) override;

    // The judgement of a reply: its kind and, for an exception, the code.
    static Kind classify(const QByteArray &received, const ReplyJudgement &judgement, int *exceptionCode);

    void setPaused(bool paused) { m_paused = paused; }
    bool paused() const { return m_paused; }
    void clear();
    int capacity() const { return m_capacity; }
    int count(Kind kind) const { return m_counts[size_t(kind)]; }
    // "request 12, retry 1, answer 11, time-out 1, ..." (every kind).
    QString countsText() const;
    QStringList lines() const;
    // Every line and the counters, for a file.
    QString text() const;
    // Every new line is also written here (with a line end) while it is set.
    void setCopy(QIODevice *device) { m_copy = device; }
    // The clock of the time stamps; the wall clock when unset (tests fix it).
    std::function<QString()> clock;

signals:
    // A line was added (the oldest may have gone).
    void lineAdded(const QString &line);
    void cleared();

private:
    void add(Kind kind, const QString &direction, const QByteArray &bytes, const QString &judgement);

    int m_capacity;
    std::deque<QString> m_lines;
    std::array<int, KindCount> m_counts{};
    bool m_paused = false;
    QIODevice *m_copy = nullptr;
    QByteArray m_judged; // the bytes of the last reply noted, still in the link's buffer
};
