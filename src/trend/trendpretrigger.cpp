/*
 * Holds the lines of the last pre-trigger seconds: keep drops older ones from the front, and
 * release filters them against the edge time and empties the store.
 */
#include "trend/trendpretrigger.h"

void TrendPreTrigger::reset(double seconds)
{
    m_seconds = seconds;
    m_lines.clear();
}

void TrendPreTrigger::keep(const Line &line)
{
    m_lines.append(line);
    qsizetype old = 0;
    while (old < m_lines.size() && m_lines[old].at < line.at - m_seconds)
        ++old;
    m_lines.remove(0, old);
}

QVector<TrendPreTrigger::Line> TrendPreTrigger::release(double at)
{
    QVector<Line> kept;
    for (const Line &l : m_lines)
        if (l.at >= at - m_seconds && l.at <= at)
            kept.append(l);
    m_lines.clear();
    return kept;
}
