#pragma once

#include "app/shellstate.h"
#include "app/shellwindows.h"
#include "core/programsettings.h"
#include "drive/discoverywindows.h"
#include "drive/drivediscovery.h"
#include "drive/networkstate.h"
#include "drive/parametertransfer.h"
#include "drive/uiretrypolicy.h"
#include "files/projectinfo.h"
#include "link/commsettings.h"
#include "link/linkscheduler.h"
#include "link/modbuslink.h"
#include "params/parameterdatabase.h"

#include <memory>

// The program-wide state: created once by main and passed by reference.
// Tests create a fresh one.
struct ProgramState {
    ParameterDatabase db;
    ProjectInfo project;
    CommSettings comm;
    ProgramSettings settings;
    // The link to the drive; main creates it once the Ui exists, with the
    // policy that asks the user after a failure.
    std::unique_ptr<UiRetryPolicy> linkPolicy;
    std::unique_ptr<ModbusLink> link;
    // The one owner of the line: pollers go through it. Made with the link.
    std::unique_ptr<LinkScheduler> scheduler;
    // The node table of the drive network, NetworkScanned, the trees.
    NetworkState network;
    // The drive selection window's lists and the identified drive.
    DriveSelectionState selection;
    // The busy, abort and message flags of parameter transfers.
    TransferState transfer;
    // Files, start-up, polling windows and report information of the main window.
    ShellState shell;
    // The windows the drive operations and the main window's commands open:
    // main sets the program's, kdctl and the tests their own; unset, a
    // command goes on as a program without windows does.
    DiscoveryWindows *discoveryWindows = nullptr;
    ShellWindows *shellWindows = nullptr;
    DiscoveryWindows &discovery() { return discoveryWindows ? *discoveryWindows : DiscoveryWindows::none(); }
    ShellWindows &windows() { return shellWindows ? *shellWindows : ShellWindows::none(); }

    // The link to the drive and its scheduler.
    void createLink(Ui &ui)
    {
        scheduler.reset();
        link.reset();
        linkPolicy = std::make_unique<UiRetryPolicy>(ui);
        link = std::make_unique<ModbusLink>(comm, *linkPolicy, &db);
        scheduler = std::make_unique<LinkScheduler>(*link);
    }

    // The drive operations on this state, for one command.
    DriveDiscovery driveDiscovery(Ui &ui) { return {db, *link, settings, network, ui, discovery()}; }
    NetworkScan networkScan(Ui &ui) { return {db, *link, settings, network, ui}; }
    DriveSelection driveSelection(Ui &ui) { return {db, *link, settings, network, selection, ui, discovery()}; }
    ParameterTransfer parameterTransfer(Ui &ui)
    {
        return {db, *link, settings, network, selection, transfer, ui, discovery()};
    }
};
