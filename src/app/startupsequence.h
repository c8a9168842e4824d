#pragma once

#include "link/linkscheduler.h"

#include <QString>

#include <memory>

class CommandSteps;
class DriveCommands;
class FileCommands;
struct ProgramState;
struct ShellEvents;
class QSettings;
class Ui;

// Start-up, heartbeat and closing of the main window.
class StartupSequence {
public:
    // What follows the main window's show handler.
    enum class StartupPath { LoadFile, Welcome, Questions };

    StartupSequence(CommandSteps &steps, FileCommands &file, DriveCommands &drive);

    // When the main window first shows: the communication and shell settings,
    // the firmware selection and the activation of its parameter table.
    void prepareAtShow(const QString &programDirectory);
    StartupPath chooseStartup() const;
    // The welcome timer: first-run "Automatic Updates", the welcome screen and its choice.
    void welcomeTimer();
    // Shortly after the main window shows: the start-up questions.
    void startupQuestions();
    // Starts the update check when "Check for updates" is on; false when it is off.
    bool startUpdateCheck();
    // One heartbeat: keep-alives when online and nobody else uses the link,
    // handed to the link scheduler. True when some were handed over.
    bool heartbeat();
    bool heartbeatAllowed() const;
    // "End KD Series Drive Software?" and the save question; false keeps the program running.
    bool closeQuery();
    // Stores the communication settings and the last search text, closes the port.
    void close();

private:
    CommandSteps &m_steps;
    FileCommands &m_file;
    DriveCommands &m_drive;
    ProgramState &m_state;
    Ui &m_ui;
    QSettings &m_store;
    ShellEvents &m_events;
    std::unique_ptr<LinkScheduler::Poller> m_heartbeat;
};
