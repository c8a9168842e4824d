#pragma once

#include "app/shellstate.h"

#include <QString>

struct ProjectInfo;

// The main window's small windows that its commands and the start-up open:
// the program answers with real windows, kdctl and the tests with their own.
class ShellWindows {
public:
    virtual ~ShellWindows() = default;

    // The "Project Information" window, modal: editing (accept and cancel) or,
    // with viewOnly, viewing (close only). True when the user accepted; the
    // window then has written its fields back into info.
    virtual bool projectInformation(ProjectInfo &info, bool viewOnly) = 0;
    // "Backup Parameters": true when the user asked for a backup.
    virtual bool backupParameters() = 0;
    // The first-run "Automatic Updates" window: true for the notification,
    // false for manual checks (also when the window was closed otherwise).
    virtual bool automaticUpdates() = 0;
    // The welcome screen: returns the choice. searchText holds the last search
    // text on entry (the search is offered unless firstRun) and the box's text
    // on return; showAgain gets the "Show welcome screen" box.
    virtual WelcomeChoice welcomeScreen(bool firstRun, QString &searchText, bool &showAgain) = 0;

    // A program without windows: nothing is accepted or asked for, the
    // notification is left off and no choice made.
    static ShellWindows &none();
};
