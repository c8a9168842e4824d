/*
 * Turns each request, judged reply and set-aside late reply into one text line (time stamp,
 * direction, hexadecimal bytes, verdict) and counts every kind, keeping only the newest lines up
 * to the capacity. requestSent forgets the remembered reply bytes, replyJudged records them, and
 * lateReplySetAside strips them from the link's buffer so only newer bytes are logged as late.
 * While paused, add returns before anything is counted, stored, copied or signalled.
 */
#include "link/linktracelog.h"

#include "protocol/rtuframe.h"

#include <QIODevice>
#include <QTime>

// The capacity is clamped to at least one, so a capacity of 0 or below still keeps the newest
// line.
LinkTraceLog::LinkTraceLog(int capacity, QObject *parent) : QObject(parent), m_capacity(qMax(1, capacity))
{}

QString LinkTraceLog::kindText(Kind kind)
{
    switch (kind) {
    case Kind::Request: return QStringLiteral("request");
    case Kind::Retry: return QStringLiteral("retry");
    case Kind::Answer: return QStringLiteral("answer");
    case Kind::Timeout: return QStringLiteral("time-out");
    case Kind::BadCrc: return QStringLiteral("bad CRC");
    case Kind::WrongStation: return QStringLiteral("wrong station");
    case Kind::Exception: return QStringLiteral("exception");
    case Kind::BadReply: return QStringLiteral("bad reply");
    case Kind::LateReply: return QStringLiteral("late reply set aside");
    }
    return QString();
}

void LinkTraceLog::requestSent(const QByteArray &frame, int attempt)
{
    // After a new request nothing counts as already shown, so the next set-aside buffer is logged
    // whole as late.
    m_judged.clear();
    add(attempt > 0 ? Kind::Retry : Kind::Request, QStringLiteral("TX"), frame,
        attempt > 0 ? QStringLiteral("retry %1").arg(attempt) : kindText(Kind::Request));
}

LinkTraceLog::Kind LinkTraceLog::classify(const QByteArray &received, const ReplyJudgement &judgement,
                                          int *exceptionCode)
{
    *exceptionCode = judgement.exceptionCode;
    if (judgement.exceptionCode != 0)
        return Kind::Exception; // also exception 2, which the link takes as done
    if (judgement.isGood())
        return Kind::Answer;
    if (judgement.result == ReplyJudgement::DriveException)
        return Kind::Exception;
    // An empty reception counts as a time-out whatever the judgement text says; it is checked
    // before the CRC and station texts.
    if (received.isEmpty() || judgement.text == CommText::Timeout)
        return Kind::Timeout;
    if (judgement.text == CommText::CrcMismatch)
        return Kind::BadCrc;
    if (judgement.text == CommText::StationMismatch)
        return Kind::WrongStation;
    return Kind::BadReply;
}

void LinkTraceLog::replyJudged(const QByteArray &received, const ReplyJudgement &judgement)
{
    m_judged = received;
    int code = 0;
    const Kind kind = classify(received, judgement, &code);
    QString text = kindText(kind);
    if (kind == Kind::Exception)
        text += QStringLiteral(" %1").arg(code);
    else if (kind == Kind::BadReply)
        text += QStringLiteral(" (%1)").arg(judgement.text.simplified());
    add(kind, QStringLiteral("RX"), received, text);
}

void LinkTraceLog::lateReplySetAside(const QByteArray &bytes)
{
    // The link's buffer may still hold the reply just judged: only what came after it is late.
    const QByteArray late = bytes.startsWith(m_judged) ? bytes.mid(m_judged.size()) : bytes;
    // The whole buffer becomes the known prefix: if reply R was judged and the buffer later holds
    // R plus 3 bytes, only those 3 bytes are logged, and a repeat of that same buffer logs
    // nothing.
    m_judged = bytes;
    if (!late.isEmpty())
        add(Kind::LateReply, QStringLiteral("RX"), late, kindText(Kind::LateReply));
}

void LinkTraceLog::add(Kind kind, const QString &direction, const QByteArray &bytes, const QString &judgement)
{
    if (m_paused)
        return;
    ++m_counts[size_t(kind)];
    const QString stamp = clock ? clock() : QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz"));
    const QString hex = bytes.isEmpty() ? QStringLiteral("(nothing)") : QString::fromLatin1(bytes.toHex(' ')).toUpper();
    const QString line = QStringLiteral("%1  %2  %3  %4").arg(stamp, direction, hex, judgement);
    m_lines.push_back(line);
    // Drops from the front, oldest first: with capacity 2000, the 2001st line pushes out the
    // first.
    while (int(m_lines.size()) > m_capacity)
        m_lines.pop_front();
    if (m_copy) {
        m_copy->write(line.toUtf8() + '\n');
    }
    emit lineAdded(line);
}

void LinkTraceLog::clear()
{
    m_judged.clear();
    m_lines.clear();
    // The pause state and the copy device are left as they are.
    m_counts.fill(0);
    emit cleared();
}

QString LinkTraceLog::countsText() const
{
    QStringList parts;
    // Relies on the Kind values running from 0 to KindCount - 1 in the enum's order.
    for (int k = 0; k < KindCount; ++k)
        parts << QStringLiteral("%1 %2").arg(kindText(Kind(k))).arg(m_counts[size_t(k)]);
    return parts.join(QStringLiteral(", "));
}

QStringList LinkTraceLog::lines() const
{
    return QStringList(m_lines.begin(), m_lines.end());
}

QString LinkTraceLog::text() const
{
    QString t;
    for (const QString &l : m_lines)
        t += l + QLatin1Char('\n');
    // The counters follow the lines after one blank line.
    t += QStringLiteral("\n") + countsText() + QLatin1Char('\n');
    return t;
}
