#pragma once

// ScriptedDriveUi with the main window's scripted small windows, attached to
// a program state as the program attaches its windows.

#include "app/programstate.h"
#include "app/shellwindows.h"
#include "files/projectinfo.h"
#include "scripteddriveui.h"

#include <QPair>

#include <optional>

class ScriptedAppUi : public ScriptedDriveUi, public ShellWindows {
public:
    ScriptedAppUi() = default;
    explicit ScriptedAppUi(ProgramState &state) { attach(state); }

    // The state's drive operations and commands open these windows, and its
    // transfers report here.
    void attach(ProgramState &state)
    {
        state.discoveryWindows = this;
        state.shellWindows = this;
        watchTransfers(state.transfer.progress);
    }

    // The "Project Information" window: each opening is recorded (true when
    // opened for viewing); projectAnswer set = the user typed it and accepted.
    QList<bool> projectWindows;
    std::optional<ProjectInfo> projectAnswer;
    bool projectInformation(ProjectInfo &info, bool viewOnly) override
    {
        projectWindows.append(viewOnly);
        if (viewOnly || !projectAnswer)
            return false;
        info = *projectAnswer;
        return true;
    }

    // "Backup Parameters": counted, answered by backupAnswer.
    int backupWindows = 0;
    bool backupAnswer = false;
    bool backupParameters() override
    {
        ++backupWindows;
        return backupAnswer;
    }

    // "Automatic Updates": counted, answered by updatesAnswer.
    int updateWindows = 0;
    bool updatesAnswer = true;
    bool automaticUpdates() override
    {
        ++updateWindows;
        return updatesAnswer;
    }

    // The welcome screen: every showing records (firstRun, search text shown);
    // welcomeChoice, welcomeSearch (null: unchanged) and welcomeShowAgain answer.
    QList<QPair<bool, QString>> welcomeWindows;
    WelcomeChoice welcomeChoice = WelcomeNone;
    QString welcomeSearch;
    bool welcomeShowAgain = true;
    WelcomeChoice welcomeScreen(bool firstRun, QString &searchText, bool &showAgain) override
    {
        welcomeWindows.append({firstRun, searchText});
        if (!welcomeSearch.isNull())
            searchText = welcomeSearch;
        showAgain = welcomeShowAgain;
        return welcomeChoice;
    }
};
