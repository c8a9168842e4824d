#pragma once

// Replies that wait for their moment (pacing, injected delays), sent in order
// by a precise timer: no busy waits, no sleeps.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTimer>
#include <functional>

class ReplyQueue : public QObject {
    Q_OBJECT
public:
    using Clock = std::function<double()>;
    using Sink = std::function<void(const QByteArray &)>;
    ReplyQueue(Clock clock, Sink sink, QObject *parent = nullptr);
    // Sends the bytes no earlier than `due` (seconds on the clock) and after every earlier reply.
    void add(double due, const QByteArray &bytes);
    void clear();

private:
    void fire();
    void arm();

    struct Pending {
        double due;
        QByteArray bytes;
    };
    Clock m_clock;
    Sink m_sink;
    QList<Pending> m_pending;
    QTimer m_timer;
};
