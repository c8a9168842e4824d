#pragma once

class CommandSteps;
struct ProgramState;
struct ShellEvents;
class QSettings;
class Ui;

// The commands of the Drive menu.
class DriveCommands {
public:
    explicit DriveCommands(CommandSteps &steps);

    void goOnlineOffline();
    void driveCommunicationSetup();
    void driveSelectionCommand();
    void readAllParameters();
    // "Parameter Overview (Drive Memory)": the read-all sequence with its own texts.
    void driveMemoryOverview();
    void writeAllParameters();
    void compareProgramToDrive();
    void compareFileToDrive();
    void restoreFactoryDefaults();
    void scanNetwork();

private:
    void readSequence(bool overview);

    CommandSteps &m_steps;
    ProgramState &m_state;
    Ui &m_ui;
    QSettings &m_store;
    ShellEvents &m_events;
};
