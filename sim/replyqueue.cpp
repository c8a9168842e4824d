/*
 * Holds replies with their due times in arrival order and hands each to the sink once the clock
 * reaches it. After each pass a single-shot timer is re-armed for the head of the queue.
 */
#include "replyqueue.h"

#include <cmath>

ReplyQueue::ReplyQueue(Clock clock, Sink sink, QObject *parent)
    : QObject(parent), m_clock(std::move(clock)), m_sink(std::move(sink))
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &ReplyQueue::fire);
}

void ReplyQueue::add(double due, const QByteArray &bytes)
{
    // Due times never decrease along the queue: a reply due at 1.0 added behind one due at 1.2
    // also waits until 1.2.
    if (!m_pending.isEmpty())
        due = std::max(due, m_pending.last().due);
    m_pending.append({due, bytes});
    // Only the first entry starts the cycle; later ones wait for the timer already armed.
    if (m_pending.size() == 1)
        fire();
}

void ReplyQueue::clear()
{
    m_pending.clear();
    m_timer.stop();
}

void ReplyQueue::fire()
{
    const double now = m_clock();
    while (!m_pending.isEmpty() && m_pending.first().due <= now) {
        const QByteArray bytes = m_pending.takeFirst().bytes;
        m_sink(bytes);
    }
    arm();
}

void ReplyQueue::arm()
{
    if (m_pending.isEmpty())
        return;
    const double wait = m_pending.first().due - m_clock();
    // Round up: a reply may leave late by a fraction of a millisecond, never early.
    m_timer.start(std::max(0, static_cast<int>(std::ceil(wait * 1000.0))));
}
