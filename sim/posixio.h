#pragma once

// The POSIX pieces of the simulator, kept apart from the rest: the
// pseudo-terminal, the termination signals and the control channel on
// standard input.

#include "bytechannel.h"

#include <QObject>

class QSocketNotifier;

// A new pseudo-terminal; the program opens its slave side as a serial port.
class PtyChannel : public ByteChannel {
    Q_OBJECT
public:
    explicit PtyChannel(QObject *parent = nullptr);
    ~PtyChannel() override;
    bool open(QString *error);
    void send(const QByteArray &bytes) override;
    QString name() const override { return m_slavePath; }

private:
    void readMaster();
    int m_master = -1;
    int m_slave = -1; // kept open so the master never sees a hang-up between clients
    QString m_slavePath;
    QSocketNotifier *m_notifier = nullptr;
};

// SIGINT and SIGTERM through a self-pipe, so the handler does nothing but write one byte.
class TerminationWatcher : public QObject {
    Q_OBJECT
public:
    explicit TerminationWatcher(QObject *parent = nullptr);
    bool install();
signals:
    void terminate();
};

// Lines from standard input; at its end the simulator keeps running.
class StdinReader : public QObject {
    Q_OBJECT
public:
    explicit StdinReader(QObject *parent = nullptr);
    ~StdinReader() override;
signals:
    void lineReceived(const QByteArray &line);

private:
    void readInput();
    QSocketNotifier *m_notifier;
    QByteArray m_pending;
};
