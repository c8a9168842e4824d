#pragma once

#include <QString>

#include <functional>

class CommSettings;
class DiscoveryWindows;
class ModbusLink;
class ParameterDatabase;
class ParameterTransfer;
class ProgramSettings;
class Ui;
struct DriveSelectionState;
struct NetworkState;
struct ProgramState;
struct ProjectInfo;
struct TransferState;

// What the parameter windows work on: the program-wide table, options and
// flags, and the link for their transmits. Everything referred to outlives
// the windows; the composition root fills it once.
struct EditContext {
    // The context on the program-wide state, reporting to `ui`; the parameter
    // windows and the tests make theirs here, so both work on the same parts.
    static EditContext of(ProgramState &state, Ui &ui);

    ParameterDatabase &db;
    ProgramSettings &settings;
    CommSettings &comm;
    TransferState &transfer;
    NetworkState &network;
    DriveSelectionState &selection;
    ProjectInfo &project;
    // The project-modified mark of the main window.
    bool &projectModified;
    Ui &ui;
    // The link to the drive; null where the program has none (nothing is then online).
    ModbusLink *link = nullptr;

    // Set by the editors when they stored a changed value: the overview
    // that opened them builds itself again.
    bool overviewNeedsRebuild = false;

    // Where a window says what it did (the main window's status bar); may be unset.
    std::function<void(const QString &)> report;
    // The windows a transmit may open while it identifies the drive; unset, none.
    DiscoveryWindows *windows = nullptr;
    void say(const QString &text) const
    {
        if (report)
            report(text);
    }

    bool online() const;
    bool networkMode() const;
    // A transfer on this context; only with a link.
    ParameterTransfer parameterTransfer() const;
    DiscoveryWindows &discoveryWindows() const;
};
