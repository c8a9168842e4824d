#pragma once

#include "comm/commsettings.h"
#include "comm/modbuslink.h"
#include "comm/networkstate.h"
#include "app/programsettings.h"
#include "app/shellstate.h"
#include "params/parameterdatabase.h"
#include "params/parametertransfer.h"
#include "params/projectinfo.h"

#include <memory>

// The program-wide state: created once by main and passed by reference.
// Tests create a fresh one.
struct ProgramState {
    ParameterDatabase Db;
    ProjectInfo Project;
    CommSettings Comm;
    ProgramSettings Settings;
    // The link to the drive; main creates it once the Ui exists.
    std::unique_ptr<ModbusLink> Link;
    // The node table of the drive network, NetworkScanned, the trees.
    NetworkState Network;
    // The drive selection window's lists and the identified drive.
    DriveSelectionState Selection;
    // The busy, abort and message flags of parameter transfers.
    TransferState Transfer;
    // Files, start-up, polling windows and report information of the main window.
    ShellState Shell;
};
