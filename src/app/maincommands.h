#pragma once

#include <QString>

#include <functional>

struct ProgramState;
class QSettings;
class Ui;

// The commands of the main window and its start-up and closing sequences.
// Every sequence lives here once; the main window, the welcome screen and the
// start-up questions only call these. The window learns what to redraw
// through the notifications below.
class MainCommands {
public:
    // Messages and dialog texts of the commands.
    static const QString SaveQuestion;       // "Save KD Series Drive active parameter settings?"
    static const QString EndQuestion;        // "End KD Series Drive Software?"
    static const QString NotScannedQuestion; // "Network has not been scanned!, ..."
    static const QString FileMissing;        // "File does not exist!"
    static const QString ProgramFilter;      // "KD Program Files (*.KDS)|*.KDS|"
    static const QString OpenTitle;          // "Open KD Series Drive File"
    static const QString BackupOpenFilter;   // "KD Recovery Backup Files (*.KDB)|*.KDB|"
    static const QString BackupOpenTitle;    // "Open KD Series Drive Backup File"
    static const QString SaveTitle;          // "Save KD Series Drive File"
    static const QString DefaultProjectFile; // "KD PROJECT.KDS"
    static const QString ExtensionWarning;
    static const QString ReplaceQuestionTail; // " already exists!\rDo you want to replace it?"
    static const QString DownloadBackupQuestion;
    static const QString CompareOffline;
    static const QString ReadOffline;
    static const QString OverviewOffline;
    static const QString WriteOffline;
    static const QString GoOnlineQuestion;
    static const QString SelectAgainNotice;
    static const QString RestoreQuestion;
    static const QString DownloadDefaultsQuestion;
    static const QString FirmwareUseSetup;
    static const QString BackupSaveFilter;     // "KD Program Files (*.KDB)|*.KDB|"
    static const QString BackupSaveTitle;      // "Save KD Program Files"
    static const QString BackupOverwrite;      // "File Already Exists!, Overwrite"
    static const QString ReadModelMessage;     // "DRIVE TYPE NOT SUPPORTED by PROGRAM!"
    static const QString OverviewModelMessage; // "KD Series Drive MODEL NOT SUPPORTED by PROGRAM!"
    static const QString QuickSetupQuestion;   // "Open the KD Series Drive Quick setup?"
    static const QString VisualSetupQuestion;  // "Open visual setup screen?"
    static const QString DifferencesCaption;
    static const QString NoDifferencesNotice;
    static const QString OrvexTitlePrefix; // "KD Series Orvex Software: "
    static const QString DriveTitlePrefix; // "KD Series Drive Software: "

    // What follows the main window's show handler.
    enum class StartupPath { LoadFile, Welcome, Questions };

    MainCommands(ProgramState &state, Ui &ui, QSettings &store);

    // ---- notifications to the main window (each may be unset)
    std::function<void()> panelsChanged;                 // refresh the status panels
    std::function<void(bool visible)> networkBarChanged; // the "Networking Menu" bar
    std::function<void(const QString &)> titleChanged;   // the window caption
    std::function<void()> recentFilesChanged;            // rebuild the reopen items
    std::function<void()> networkTreeChanged;            // a scan left a new tree
    std::function<void(bool run)> heartbeatControl;      // stop and restart the heartbeat
    std::function<void()> updateCheckStarting;           // the start-up update check begins
    // The windows of later parts of the program; unset while they are missing,
    // and then the questions that would open them are not asked.
    std::function<void()> openQuickSetup;
    std::function<void()> openVisualSetup;
    std::function<void(const QString &text)> openSearch;

    // The busy test of the guarded commands: a read-all or write-all runs.
    bool busy() const;

    // ---- file commands
    void New();
    void open();
    void openBackup();
    void reopen(int index); // 0..3
    void save();
    void saveAs();
    void projectInformation();
    // The settings file named on the command line; nothing follows the load.
    bool loadStartupFile(const QString &fileName);

    // ---- drive commands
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

    // ---- shared steps
    bool chooseNetworkTarget();
    bool adoptDriveSelection(const QString &modelMessage);
    void makeRecoveryBackup();
    void compareWithDrive();
    void showDriveSelection();
    void offerNetworkScan();
    void identifyAndOfferBackup();

    // ---- start-up, heartbeat and closing
    // Show handler steps 2 to 6: communication and shell settings, firmware
    // selection and activation of the table.
    void prepareAtShow(const QString &programDirectory);
    StartupPath chooseStartup() const;
    // The welcome timer: first-run "Automatic Updates", the welcome screen and its choice.
    void welcomeTimer();
    // Timer1: the start-up questions.
    void startupQuestions();
    // Starts the update check when "Check for updates" is on; false when it is off.
    bool startUpdateCheck();
    // One heartbeat: keep-alives when online and nobody else uses the link.
    // True when something was sent.
    bool heartbeat();
    bool heartbeatAllowed() const;
    // "End KD Series Drive Software?" and the save question; false keeps the program running.
    bool closeQuery();
    // Stores the communication settings and the last search text, closes the port.
    void close();

    // The window caption after the last load ("KD Series Orvex Software" at start).
    QString title() const { return m_title; }

private:
    enum class LoadKind { Open, Reopen, Startup, Backup, Compare };
    bool loadFile(LoadKind kind, const QString &fileName, bool *stop);
    bool loadAndShowProject(LoadKind kind, const QString &fileName);
    bool loadChosenFile(LoadKind kind, const QString &title, const QString &filter);
    void restoreBuiltIn();
    void readSequence(bool overview);
    void setTitle(const QString &title);
    void panels();
    bool online() const;
    bool networkMode() const;

    ProgramState &m_state;
    Ui &m_ui;
    QSettings &m_store;
    QString m_title;
};
