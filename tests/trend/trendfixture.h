#pragma once

// A recorder on a program state linked to kdsim (or offline), with a private
// temporary folder for its playback file and a stand-in for the keypad.

#include "drivefixture.h"
#include "keypadstandin.h"
#include "trend/trendrecorder.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

class TrendFixture {
public:
    // Online against kdsim with these arguments; an empty list means kdsim's defaults.
    bool start(const QStringList &simArgs = {})
    {
        if (!drive.start(simArgs))
            return false;
        makeRecorder();
        return true;
    }
    // Without a drive: the table only.
    bool startOffline()
    {
        if (!drive.state.db.buildAll())
            return false;
        drive.state.db.setFlashDirectory(drive.flashDir.path());
        makeRecorder();
        return true;
    }

    void makeRecorder()
    {
        keypad = std::make_unique<KeypadStandIn>(drive.state.scheduler.get());
        ProgramState &s = drive.state;
        TrendContext c{s.db,         s.comm,     s.network, s.project, drive.ui, s.link.get(), s.scheduler.get(),
                       keypad.get(), temp.path()};
        recorder = std::make_unique<TrendRecorder>(c);
        recorder->prepare();
    }

    // The list entry of the signal named `name`.
    int choice(const QString &name) const { return int(recorder->signalList().names().indexOf(name)); }

    // Runs the loop until `cycles` cycles have completed (or the loop ends), then stops it.
    bool runCycles(int cycles, int timeoutMs = 20000)
    {
        QSignalSpy cyclesSpy(recorder.get(), &TrendRecorder::cycleCompleted);
        QSignalSpy finished(recorder.get(), &TrendRecorder::loopFinished);
        if (!recorder->start())
            return false;
        QDeadlineTimer deadline(timeoutMs);
        while (cyclesSpy.count() < cycles && finished.isEmpty() && !deadline.hasExpired())
            cyclesSpy.wait(int(qMax<qint64>(1, deadline.remainingTime())));
        return stopAndWait();
    }

    bool stopAndWait(int timeoutMs = 10000)
    {
        if (!recorder->loopActive())
            return true;
        QSignalSpy finished(recorder.get(), &TrendRecorder::loopFinished);
        recorder->stop();
        return !recorder->loopActive() || finished.wait(timeoutMs);
    }

    QStringList tempLines() const
    {
        QFile f(recorder->tempFilePath());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
    }
    QStringList dataLines() const
    {
        const QStringList all = tempLines();
        const int at = int(all.indexOf(QStringLiteral("[TREND RECORDER DATA]")));
        if (at < 0)
            return {};
        QStringList data = all.mid(at + 1);
        data.removeAll(QString());
        return data;
    }

    DriveFixture drive;
    QTemporaryDir temp;
    std::unique_ptr<KeypadStandIn> keypad;
    std::unique_ptr<TrendRecorder> recorder;
};
