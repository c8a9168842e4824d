#pragma once

#include <QString>

#include <functional>

#include "app/shellstate.h"

// What the commands tell the main window, and the caption they leave. Each
// notification may be unset.
struct ShellEvents {
    std::function<void()> panelsChanged;                 // refresh the status panels
    std::function<void(bool visible)> networkBarChanged; // the "Networking Menu" bar
    std::function<void(const QString &)> titleChanged;   // the window caption
    std::function<void()> recentFilesChanged;            // rebuild the reopen items
    std::function<void()> networkTreeChanged;            // a scan left a new tree
    std::function<void()> updateCheckStarting;           // the start-up update check begins
    // What a command did, for the status bar ("274 parameters written and stored").
    std::function<void(const QString &)> statusMessage;
    // The windows of later parts of the program; unset while they are missing,
    // and then the questions that would open them are not asked.
    std::function<void()> openQuickSetup;
    std::function<void()> openVisualSetup;
    std::function<void(const QString &text)> openSearch;
    // The parameter overview of a kind, after a read, a load or a comparison
    // (the Differences kind lists the drive just read against the program).
    enum class Overview { Program, Differences, Modified };
    std::function<void(Overview kind)> openOverview;
    // The analogue inputs' minimum and maximum take the limits of the input
    // type their selector holds.
    std::function<void()> refreshDependentLimits;

    // The window caption after the last load ("KD Series Orvex Software" at start).
    QString title = ShellState::MainCaption;
};
