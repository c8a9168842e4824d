#pragma once

// A link to a fresh kdsim for one test: kdsim on a pseudo-terminal (or loopback
// TCP, MBAP or RTU frames), settings that match it, and a scripted Ui.

#include "drive/uiretrypolicy.h"
#include "link/modbuslink.h"
#include "params/parameterdatabase.h"
#include "scriptedui.h"
#include "simprocess.h"

#include <QStringList>

#include <memory>

struct LinkFixture {
    SimProcess sim;
    CommSettings settings;
    ScriptedUi ui;
    UiRetryPolicy policy{ui};
    ParameterDatabase db;
    std::unique_ptr<ModbusLink> link;

    // Starts kdsim with `args` (a pty unless --tcp or --rtu-tcp is among them) and opens the link.
    bool start(const QStringList &args, int responseDelayMs = 20)
    {
        if (!db.buildAll())
            return false;
        if (!sim.start(args))
            return false;
        settings.responseDelayMs = responseDelayMs;
        settings.transmissionDelayMs = 1;
        if (args.contains(QStringLiteral("--tcp"))) {
            settings.medium = CommSettings::ModbusTcp;
            settings.registerOffset = -1;
            settings.ipAddress = sim.tcpHost();
            settings.tcpPort = sim.tcpPort();
        } else if (args.contains(QStringLiteral("--rtu-tcp"))) {
            settings.medium = CommSettings::RtuOverTcp;
            settings.registerOffset = 0;
            settings.rtuTcpHost = sim.rtuTcpHost();
            settings.rtuTcpPort = sim.rtuTcpPort();
        } else {
            settings.portName = sim.ptyPath();
        }
        settings.echoBack = args.contains(QStringLiteral("--echo"));
        link = std::make_unique<ModbusLink>(settings, policy, &db);
        link->openLink();
        return link->online();
    }

    int requests() { return sim.value(QStringLiteral("requests")); }
    bool cmd(const QString &line) { return sim.command(line).startsWith(QLatin1String("OK")); }
};
