#pragma once

// A program state linked to kdsim over a pseudo-terminal, for the discovery,
// transfer and window tests.

#include "app/programstate.h"
#include "scriptedappui.h"
#include "simprocess.h"

#include <QSettings>
#include <QTemporaryDir>

#include <memory>

class DriveFixture {
public:
    DriveFixture() { ui.attach(state); }

    // Keeps every settings write of the tests away from the user's store.
    static void isolateSettings(const QString &dir)
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir);
    }

    bool start(const QStringList &simArgs, Ui *otherUi = nullptr)
    {
        if (!sim.start(QStringList{QStringLiteral("--pty")} + simArgs))
            return false;
        if (!state.db.buildAll())
            return false;
        state.db.setFlashDirectory(flashDir.path());
        state.settings.showScanResults = false;
        state.comm.portName = sim.ptyPath();
        state.comm.responseDelayMs = 20; // the machine is shared: a generous reply time-out
        state.comm.transmissionDelayMs = 0;
        state.createLink(otherUi ? *otherUi : ui);
        state.link->openLink();
        return state.link->online();
    }

    int get(int station, int reg) { return sim.value(QStringLiteral("get %1 %2").arg(station).arg(reg)); }
    bool set(int station, int reg, int value)
    {
        return sim.command(QStringLiteral("set %1 %2 %3").arg(station).arg(reg).arg(value))
            .startsWith(QLatin1String("OK"));
    }
    int requests() { return sim.value(QStringLiteral("requests")); }
    int stores(int station = 1) { return sim.value(QStringLiteral("stores %1").arg(station)); }

    SimProcess sim;
    ScriptedAppUi ui;
    ProgramState state;
    QTemporaryDir flashDir;
};
