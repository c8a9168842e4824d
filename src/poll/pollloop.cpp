#include "poll/pollloop.h"

#include "link/keypadhost.h"

#include <QPointer>

PollLoop::PollLoop(LinkScheduler::Role role, Client &client, QObject *parent)
    : QObject(parent), m_role(role), m_client(client)
{
    m_passTimer.setSingleShot(true);
    connect(&m_passTimer, &QTimer::timeout, this, &PollLoop::next);
    m_pauseTimer.setSingleShot(true);
    connect(&m_pauseTimer, &QTimer::timeout, this, [this] {
        if (m_reading)
            setPaused(true);
    });
    connect(&m_demo, &QTimer::timeout, this, &PollLoop::demoTick);
}

PollLoop::~PollLoop() = default;

bool PollLoop::start(LinkScheduler *scheduler)
{
    if (m_active || !scheduler)
        return false;
    m_active = true;
    m_stopRequested = false;
    m_reading = false;
    m_turnOpen = false;
    m_keypadRequest = false;
    m_readsInCycle = 0;
    m_failures = 0;
    m_readsDone = 0;
    ++m_generation;
    m_poller = std::make_unique<LinkScheduler::Poller>(*scheduler, m_role);
    // The first cycle starts from the event loop: Start's caller finishes first.
    m_passTimer.start(0);
    return true;
}

void PollLoop::stop()
{
    if (!m_active)
        return;
    m_stopRequested = true;
    // A read still waiting for the line goes unrun (told at once, as
    // withdrawn); one on the line ends the loop with its answer.
    if (m_poller) {
        m_cancelling = true;
        m_poller->cancel();
        m_cancelling = false;
    }
    if (m_active && !m_reading)
        finish();
}

void PollLoop::finish()
{
    if (!m_active)
        return;
    m_passTimer.stop();
    m_pauseTimer.stop();
    m_active = false;
    m_stopRequested = false;
    m_reading = false;
    m_turnOpen = false;
    m_keypadRequest = false;
    ++m_generation;
    m_poller.reset(); // what still waits goes with it, the turn too
    setPaused(false);
    emit finished();
}

void PollLoop::next()
{
    if (!m_active)
        return;
    if (m_stopRequested) {
        finish();
        return;
    }
    PollRead read;
    const bool more = m_client.nextRead(&read);
    if (!m_active) // the client ended the loop on its way (a full recording)
        return;
    if (more) {
        if (!m_turnOpen) {
            m_poller->beginTurn();
            m_turnOpen = true;
        }
        ++m_readsInCycle;
        m_reading = true;
        m_pauseTimer.start(PauseShownAfterMs);
        QPointer<PollLoop> self(this);
        const int generation = m_generation;
        m_poller->read(read.station, read.reg, [self, generation, read](const Result &r) {
            if (self && self->m_generation == generation)
                self->onAnswer(read, r);
        });
        return;
    }
    // The cycle is complete: the event loop gets a turn before the next one.
    handOver();
    m_poller->cycleDone();
    const bool empty = m_readsInCycle == 0;
    m_readsInCycle = 0;
    m_client.cycleEnded();
    if (!m_active)
        return;
    if (m_stopRequested) {
        finish();
        return;
    }
    // A cycle without a read goes round through the event loop, never in a spin.
    if (empty)
        m_passTimer.start(0);
    else
        next();
}

bool PollLoop::lost(const Result &r)
{
    using S = LinkScheduler::Status;
    using Reason = LinkScheduler::SkipReason;
    if (r.status == S::Done) {
        m_failures = 0;
        ++m_readsDone;
        return false;
    }
    if (r.status == S::Skipped)
        return r.reason == Reason::Offline || r.reason == Reason::LinkClosed;
    // A single failed read is the window's business; a drive that answers
    // none in a row, as many as the window says, has stopped answering.
    const int limit = m_client.failuresForLoss();
    return limit > 0 && ++m_failures >= limit;
}

void PollLoop::onAnswer(const PollRead &read, const Result &r)
{
    m_pauseTimer.stop();
    setPaused(false);
    m_reading = false;
    if (!m_active || m_cancelling)
        return;
    if (m_stopRequested) {
        finish();
        return;
    }
    if (r.status == LinkScheduler::Status::Failed && r.exceptionCode == 2 && m_client.takeMissingRegister(read)) {
        if (!m_active)
            return;
        if (read.endsTurn)
            handOver();
        next();
        return;
    }
    if (lost(r)) {
        finish();
        emit linkLost();
        return;
    }
    m_client.takeAnswer(r.status == LinkScheduler::Status::Done, r.value);
    if (!m_active)
        return;
    if (read.endsTurn)
        handOver();
    next();
}

void PollLoop::handOver()
{
    if (m_turnOpen && m_poller) {
        m_poller->endTurn();
        m_turnOpen = false;
    }
    // The keypad asked for while the loop ran opens now.
    if (m_keypadRequest) {
        m_keypadRequest = false;
        if (m_keypad && !m_keypad->keypadOpen())
            m_keypad->showKeypad();
    }
}

void PollLoop::setPaused(bool paused)
{
    if (m_paused == paused)
        return;
    m_paused = paused;
    emit pausedChanged(paused);
}

bool PollLoop::keypadOpen() const
{
    return m_keypad && m_keypad->keypadOpen();
}

void PollLoop::requestKeypad()
{
    if (!m_keypad)
        return;
    if (m_keypad->keypadOpen()) {
        m_keypad->showKeypad();
        return;
    }
    if (m_active) {
        m_keypadRequest = true;
        return;
    }
    m_keypad->showKeypad();
}

void PollLoop::closeKeypad()
{
    if (keypadOpen())
        m_keypad->closeKeypad();
}
