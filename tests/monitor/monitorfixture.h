/*
 * Builds a MonitorController either on a program state linked to kdsim (start) or on a built
 * parameter database alone (startOffline). Both paths end in make(), which needs drive.state ready
 * and creates the keypad before the controller whose context takes its raw pointer. runCycles and
 * stopAndWait drive the loop through signal spies on cycleCompleted and loopFinished, with
 * deadlines.
 */
#pragma once

// A monitor controller on a program state linked to kdsim (or offline), with
// a stand-in for the keypad.

#include "drivefixture.h"
#include "keypadstandin.h"
#include "monitor/monitorcontroller.h"

#include <QDeadlineTimer>
#include <QSettings>
#include <QSignalSpy>
#include <QTimer>

#include <memory>

class MonitorFixture {
public:
    bool start(const QStringList &simArgs = {})
    {
        if (!drive.start(simArgs))
            return false;
        make();
        return true;
    }
    bool startOffline()
    {
        // Offline nothing is started; only the database is built, so the controller gets a state
        // with no answering drive.
        if (!drive.state.db.buildAll())
            return false;
        make();
        return true;
    }
    void make()
    {
        keypad = std::make_unique<KeypadStandIn>(drive.state.scheduler.get());
        ProgramState &s = drive.state;
        MonitorContext c{s.db,  s.comm,       s.network,         s.project,   drive.ui,
                         store, s.link.get(), s.scheduler.get(), keypad.get()};
        monitor = std::make_unique<MonitorController>(c);
        monitor->prepare();
        monitor->loadMeterSettings();
    }

    int choice(const QString &name) const { return monitor->signalList().choiceOf(name); }

    // Runs until `cycles` cycles completed (or the loop ends); leaves it running.
    bool runCycles(int cycles, int timeoutMs = 20000)
    {
        // Both spies exist before start() is called, so a cycle or a finish emitted during start
        // is still counted.
        QSignalSpy cyclesSpy(monitor.get(), &MonitorController::cycleCompleted);
        QSignalSpy finished(monitor.get(), &MonitorController::loopFinished);
        if (!monitor->loopActive() && !monitor->start())
            return false;
        QDeadlineTimer deadline(timeoutMs);
        // The wait ends on the cycle count, on loopFinished, or at the deadline; qMax keeps the
        // wait at 1 ms or more when the deadline is nearly reached.
        while (cyclesSpy.count() < cycles && finished.isEmpty() && !deadline.hasExpired())
            cyclesSpy.wait(int(qMax<qint64>(1, deadline.remainingTime())));
        return cyclesSpy.count() >= cycles;
    }

    bool stopAndWait(int timeoutMs = 10000)
    {
        if (!monitor->loopActive())
            return true;
        QSignalSpy finished(monitor.get(), &MonitorController::loopFinished);
        monitor->stop();
        // If stop() already ended the loop synchronously there is no loopFinished to wait for.
        return !monitor->loopActive() || finished.wait(timeoutMs);
    }

    DriveFixture drive;
    QSettings store;
    std::unique_ptr<KeypadStandIn> keypad;
    // Declared after keypad, so it is destroyed first and never outlives the keypad its context
    // points to.
    std::unique_ptr<MonitorController> monitor;
};
