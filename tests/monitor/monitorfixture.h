#pragma once

// A monitor controller on a program state linked to kdsim (or offline), with
// a stand-in for the keypad.

#include "drivefixture.h"
#include "link/keypadhost.h"
#include "monitor/monitorcontroller.h"

#include <QDeadlineTimer>
#include <QSettings>
#include <QSignalSpy>
#include <QTimer>

#include <memory>

// The keypad as the panel sees it: opened and closed on request. While open
// it takes its turn on the line every 20 ms and, when `handsBack`, gives
// the line back after its poll.
class MonitorKeypadStandIn : public QObject, public KeypadHost {
public:
    explicit MonitorKeypadStandIn(LinkOwner &owner) : m_owner(owner)
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            if (m_owner.turn == LinkOwner::Turn::Keypad) {
                ++turns;
                if (handsBack)
                    m_owner.turn = LinkOwner::Turn::Window;
            }
        });
    }
    bool keypadOpen() const override { return open; }
    void showKeypad() override
    {
        ++shown;
        open = true;
        m_owner.keypadActive = true;
        m_timer.start();
    }
    void closeKeypad() override
    {
        ++closed;
        open = false;
        m_owner.keypadActive = false;
        m_timer.stop();
    }
    bool open = false;
    bool handsBack = true;
    int shown = 0, closed = 0, turns = 0;

private:
    LinkOwner &m_owner;
    QTimer m_timer;
};

class MonitorFixture {
public:
    bool Start(const QStringList &simArgs = {})
    {
        if (!drive.Start(simArgs))
            return false;
        make();
        return true;
    }
    bool StartOffline()
    {
        if (!drive.state.db.buildAll())
            return false;
        make();
        return true;
    }
    void make()
    {
        keypad = std::make_unique<MonitorKeypadStandIn>(drive.state.linkOwner);
        ProgramState &s = drive.state;
        MonitorContext c{s.db,  s.comm,       s.network,         s.project,   s.linkOwner,
                         drive.ui, store, s.link.get(), s.scheduler.get(), keypad.get()};
        monitor = std::make_unique<MonitorController>(c);
        monitor->prepare();
        monitor->loadMeterSettings();
    }

    int Choice(const QString &name) const { return monitor->signalList().choiceOf(name); }

    // Runs until `cycles` cycles completed (or the loop ends); leaves it running.
    bool RunCycles(int cycles, int timeoutMs = 20000)
    {
        QSignalSpy cyclesSpy(monitor.get(), &MonitorController::cycleCompleted);
        QSignalSpy finished(monitor.get(), &MonitorController::loopFinished);
        if (!monitor->loopActive() && !monitor->start())
            return false;
        QDeadlineTimer deadline(timeoutMs);
        while (cyclesSpy.count() < cycles && finished.isEmpty() && !deadline.hasExpired())
            cyclesSpy.wait(int(qMax<qint64>(1, deadline.remainingTime())));
        return cyclesSpy.count() >= cycles;
    }

    bool StopAndWait(int timeoutMs = 10000)
    {
        if (!monitor->loopActive())
            return true;
        QSignalSpy finished(monitor.get(), &MonitorController::loopFinished);
        monitor->stop();
        return !monitor->loopActive() || finished.wait(timeoutMs);
    }

    DriveFixture drive;
    QSettings store;
    std::unique_ptr<MonitorKeypadStandIn> keypad;
    std::unique_ptr<MonitorController> monitor;
};
