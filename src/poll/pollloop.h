#pragma once

#include "link/linkscheduler.h"

#include <QObject>
#include <QTimer>

#include <memory>

class KeypadHost;

// One read a polling window asks for.
struct PollRead {
    int station = 0;
    quint16 reg = 0;
    // The window hands the line over after this read (the keypad may go
    // next); a cycle's end always hands it over.
    bool endsTurn = true;
};

// The polling loop of a window that reads the drive over and over (the
// monitor panel, the trend recorder, diagnostics): Start, Stop and the end of
// the loop, the reads through the link scheduler, lost-link detection, the
// keypad beside the window, the "paused" state while the line is taken, and
// the demo's ticks. The window says what to read next, what to do with an
// answer and what to do at the end of a cycle; the loop does the rest.
//
// The next read is asked for as soon as the previous answer is judged; the
// scheduler runs it at once unless another poller's turn comes first (the
// keypad goes first), so the loop costs no trips through the event loop.
class PollLoop : public QObject {
    Q_OBJECT
public:
    // A read that waits this long for the line shows the window as paused.
    static constexpr int PauseShownAfterMs = 300;

    class Client {
    public:
        virtual ~Client() = default;
        // The next read of the cycle under way; false when the cycle is complete.
        virtual bool nextRead(PollRead *read) = 0;
        // The answer to the read nextRead gave last: ok with the drive's
        // value, or not ok when the read failed or did not run. The client
        // may end the loop here (finish).
        virtual void takeAnswer(bool ok, quint16 value) = 0;
        // The cycle is complete; the next one begins after this.
        virtual void cycleEnded() = 0;
        // Failed reads in a row after which the drive counts as gone; 0: never.
        virtual int failuresForLoss() const { return 0; }
        // The drive answered that it has no such register (exception 2). True
        // when the window takes that as an answer (a register not every drive
        // has); the cycle then goes on and no failure is counted.
        virtual bool takeMissingRegister(const PollRead &read)
        {
            (void)read;
            return false;
        }
    };

    PollLoop(LinkScheduler::Role role, Client &client, QObject *parent = nullptr);
    ~PollLoop() override;

    // ---- running
    // Starts polling through `scheduler`; the first cycle begins from the event loop.
    bool start(LinkScheduler *scheduler);
    // Asks the loop to stop: a read still waiting for the line is withdrawn,
    // one on the line is let finish (its answer is not used), then `finished`.
    void stop();
    // Ends the loop at once (closing, a broken table): `finished` before it returns.
    void finish();
    bool active() const { return m_active; }
    bool stopRequested() const { return m_stopRequested; }
    // The loop's read waits for the line (the keypad or another user has it).
    bool paused() const { return m_paused; }
    // Reads answered since Start, for the benchmarks and the tests.
    int readsDone() const { return m_readsDone; }

    // ---- the keypad beside the window
    void setKeypadHost(KeypadHost *host) { m_keypad = host; }
    KeypadHost *keypadHost() const { return m_keypad; }
    bool keypadOpen() const;
    // The window's "HMI Panel (Keypad)": an open keypad comes to the front; a
    // running loop opens it when it hands the line over next; otherwise it opens at once.
    void requestKeypad();
    void closeKeypad();

    // ---- demo: ticks on a timer instead of reads
    void setDemoInterval(int ms) { m_demo.setInterval(ms); }
    void startDemo() { m_demo.start(); }
    void stopDemo() { m_demo.stop(); }
    bool demoRunning() const { return m_demo.isActive(); }

signals:
    void pausedChanged(bool paused);
    // The loop ended (Stop, close, lost link, or the window's own end).
    void finished();
    // The drive or the link was lost: told after `finished`.
    void linkLost();
    void demoTick();

private:
    using Result = LinkScheduler::Result;

    void next();
    void onAnswer(const PollRead &read, const Result &result);
    bool lost(const Result &result);
    void handOver();
    void setPaused(bool paused);

    LinkScheduler::Role m_role;
    Client &m_client;
    KeypadHost *m_keypad = nullptr;
    std::unique_ptr<LinkScheduler::Poller> m_poller;
    QTimer m_passTimer;
    QTimer m_pauseTimer;
    QTimer m_demo;
    bool m_active = false;
    bool m_stopRequested = false;
    bool m_reading = false;  // a read was asked for and not answered yet
    bool m_turnOpen = false; // the loop holds the line for its turn
    bool m_keypadRequest = false;
    bool m_cancelling = false; // stop withdraws the waiting read
    bool m_paused = false;
    int m_readsInCycle = 0;
    int m_failures = 0;
    int m_readsDone = 0;
    int m_generation = 0; // answers of an earlier run are not used
};
