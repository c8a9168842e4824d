#pragma once

// A keypad controller on a program state linked to kdsim (or offline).

#include "drivefixture.h"
#include "hmi/keypadcontroller.h"
#include "link/commsettings.h"
#include "protocol/driveregisters.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

class KeypadFixture {
public:
    bool start(const QStringList &simArgs = {})
    {
        if (!drive.start(simArgs))
            return false;
        make();
        return true;
    }
    // Online over MODBUS/TCP to kdsim on a loopback port of its choosing.
    bool startTcp()
    {
        if (!drive.sim.start({QStringLiteral("--tcp"), QStringLiteral("127.0.0.1:0")}))
            return false;
        ProgramState &s = drive.state;
        if (!s.db.buildAll())
            return false;
        s.db.setFlashDirectory(drive.flashDir.path());
        s.comm.medium = CommSettings::ModbusTcp;
        s.comm.registerOffset = -1; // MODBUS/TCP numbers registers from 0
        s.comm.ipAddress = drive.sim.tcpHost();
        s.comm.tcpPort = drive.sim.tcpPort();
        s.comm.responseDelayMs = 20;
        s.comm.transmissionDelayMs = 0;
        s.createLink(drive.ui);
        s.link->openLink();
        make();
        return s.link->online();
    }
    bool startOffline()
    {
        if (!drive.state.db.buildAll())
            return false;
        make();
        return true;
    }
    void make()
    {
        ProgramState &s = drive.state;
        KeypadContext c{s.db, s.comm, s.network, s.settings, drive.ui, s.link.get(), s.scheduler.get()};
        keypad = std::make_unique<KeypadController>(c);
    }

    // Waits for `polls` further polls of the keypad.
    bool polls(int polls, int timeoutMs = 15000)
    {
        const int target = keypad->pollCount() + polls;
        return QTest::qWaitFor([&] { return keypad->pollCount() >= target; }, timeoutMs);
    }
    bool until(const std::function<bool()> &condition, int timeoutMs = 15000)
    {
        return QTest::qWaitFor(condition, timeoutMs);
    }
    // Opens the keypad online and takes the drive under PC control.
    bool openUnderControl()
    {
        keypad->open();
        if (!polls(1))
            return false;
        keypad->controlOn();
        return until([&] { return keypad->pcControl() && keypad->display().referenceChannelLamp; });
    }

    int get(int reg) { return drive.get(1, reg); }
    // The output frequency in tenths of a hertz, signed.
    int frequency() { return qint16(quint16(get(DriveRegister::OutputFrequency))); }
    QStringList messageTexts(MessageId id) const
    {
        QStringList texts;
        for (const ScriptedUi::Message &m : drive.ui.messages)
            if (m.id == id)
                texts << m.text;
        return texts;
    }

    DriveFixture drive;
    std::unique_ptr<KeypadController> keypad;
};
