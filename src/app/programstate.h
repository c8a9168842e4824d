#pragma once

#include "link/commsettings.h"
#include "link/modbuslink.h"
#include "drive/networkstate.h"
#include "core/programsettings.h"
#include "app/shellstate.h"
#include "params/parameterdatabase.h"
#include "drive/drivediscovery.h"
#include "drive/parametertransfer.h"
#include "files/projectinfo.h"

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

    // The drive operations on this state, for one command.
    DriveDiscovery driveDiscovery(Ui &ui) { return {Db, *Link, Settings, Network, ui}; }
    NetworkScan networkScan(Ui &ui) { return {Db, *Link, Settings, Network, ui}; }
    DriveSelection driveSelection(Ui &ui) { return {Db, *Link, Settings, Network, Selection, ui}; }
    ParameterTransfer parameterTransfer(Ui &ui) { return {Db, *Link, Settings, Network, Selection, Transfer, ui}; }
};
