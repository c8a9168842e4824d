#pragma once

#include <QString>

class CommandSteps;
class DriveCommands;
struct ProgramState;
struct ShellEvents;
class QSettings;
class Ui;

// The commands of the File menu.
class FileCommands {
public:
    FileCommands(CommandSteps &steps, DriveCommands &drive);

    void newProject();
    void open();
    void openBackup();
    void reopen(int index); // 0..3
    void save();
    void saveAs();
    void projectInformation();
    // The settings file named on the command line; nothing follows the load.
    bool loadStartupFile(const QString &fileName);

private:
    void afterLoad();

    CommandSteps &m_steps;
    DriveCommands &m_drive;
    ProgramState &m_state;
    Ui &m_ui;
    QSettings &m_store;
    ShellEvents &m_events;
};
