#pragma once

#include "app/shellevents.h"

#include <QString>

#include <functional>

struct ProgramState;
struct ProjectInfo;
class QSettings;
class ShellWindows;
class Ui;

// The steps that several commands of the main window share: loading a file,
// choosing a network node, identifying the drive, the backup offer.
class CommandSteps {
public:
    enum class LoadKind { Open, Reopen, Startup, Backup, Compare };

    CommandSteps(ProgramState &state, Ui &ui, QSettings &store, ShellEvents &events);

    ProgramState &state() { return m_state; }
    Ui &ui() { return m_ui; }
    QSettings &store() { return m_store; }
    ShellEvents &events() { return m_events; }

    // The busy test of the guarded commands: a read-all or write-all runs.
    bool busy() const;
    bool online() const;
    bool networkMode() const;
    void panels();
    void setTitle(const QString &title);
    // Says in the main window's status bar what a command did.
    void say(const QString &text);
    // The hooks of the parameter windows; nothing happens while they are unset.
    void refreshDependentLimits();
    void showOverview(ShellEvents::Overview kind);
    // The built-in definitions of the selected model, without its flash file.
    void restoreBuiltIn();

    bool loadFile(LoadKind kind, const QString &fileName, bool *stop);
    bool loadAndShowProject(LoadKind kind, const QString &fileName);
    bool loadChosenFile(LoadKind kind, const QString &title, const QString &filter);

    // Before a save: "Would you like to change or view the project
    // information before saving this file?"; Yes shows "Project Information".
    // True when the file is to carry project information: whenever the
    // program holds some, whatever the answer.
    bool offerProjectInformation();
    static bool offerProjectInformation(Ui &ui, ShellWindows &windows, ProjectInfo &project);

    // Before a command replaces the program's parameters (new project, open,
    // read from the drive): with changes not saved, "Save KD Series Drive
    // active parameter settings?" (Yes/No/Abort); Yes runs "Save as...".
    // False when the command is to stop: Abort, or a save that did not happen.
    bool offerToSaveChanges();
    // "Save as...", set by the File commands.
    std::function<void()> saveAsCommand;

    bool chooseNetworkTarget();
    bool adoptDriveSelection(const QString &modelMessage);
    void makeRecoveryBackup();
    void compareWithDrive();
    void showDriveSelection();
    void offerNetworkScan();
    void identifyAndOfferBackup();
    void scanNetwork();

private:
    ProgramState &m_state;
    Ui &m_ui;
    QSettings &m_store;
    ShellEvents &m_events;
};
