#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <array>

class QSettings;

// The user's program options and the other program-wide values of the settings
// key: the options "L1".."L60", "NSC" and "ML1" (group "SETUP/PRG"), the last
// search text and the recent files (group "SETUP/FHIS"), and the installation
// values (group "SETUP/PROGRAM"). Values are stored as text; a value that does
// not exist, or does not parse, reads as its default.
class ProgramSettings {
public:
    static const QString OptionsGroup;      // "SETUP/PRG"
    static const QString HistoryGroup;      // "SETUP/FHIS"
    static const QString InstallationGroup; // "SETUP/PROGRAM"
    static const QString ProgramVersion;    // "0.02.00"

    static constexpr int RecentCount = 4;
    static constexpr int MinNodesToScan = 1;
    static constexpr int MaxNodesToScan = 254;
    static constexpr int DefaultNodesToScan = 16;

    // One on/off option: its store name, the caption of its control in
    // "Program Properties", its default and the member that holds it.
    struct Option {
        const char *code;
        const char *caption;
        bool Default;
        bool ProgramSettings::*field;
    };
    // Every on/off option, "L1".."L60" and "ML1", in code order.
    static const QVector<Option> &options();
    static const Option *findOption(const QString &code);
    // The store code of an option, from the table above: codeOf(&ProgramSettings::showScanResults) is "L12".
    static QString codeOf(bool ProgramSettings::*field);

    bool standardSoftware = true;               // L1
    bool confirmDriveParameterChange = false;   // L2
    bool autoScanAfterOnline = false;           // L3
    bool showWelcomeScreen = true;              // L4
    bool startupQuestions = false;              // L5
    bool visualSetupFirst = false;              // L6
    bool overviewAfterRead = true;              // L7
    bool userInfoAfterLoad = true;              // L8
    bool transparentSoftware = false;           // L9
    bool showListMenu = false;                  // L10
    bool showEventLog = false;                  // L11
    bool showScanResults = true;                // L12
    bool overviewAfterLoad = true;              // L13
    bool serialHeartbeat = true;                // L14
    bool advancedParameters = false;            // L15
    bool confirmRun = false;                    // L16
    bool confirmStopReset = false;              // L17
    bool confirmReferenceChange = false;        // L19
    bool confirmProgramParameterChange = false; // L20
    bool confirmHmiCloseInPcControl = true;     // L21
    bool ignoreParameterErrors = false;         // L22
    bool confirmDirection = false;              // L23
    bool motor50Hz = false;                     // L24: always read as off, the motor data are the 60 Hz columns
    bool backupOfferAfterOnline = true;         // L26
    bool checkLimitsOnRead = false;             // L27
    bool warnOnHmiActivation = true;            // L28
    bool checkForUpdates = true;                // L60
    bool firstRun = true;                       // ML1
    int nodesToScan = DefaultNodesToScan;       // NSC, always within 1..254 once loaded

    QString lastSearchText;                       // FHIS/SF
    std::array<QString, RecentCount> recentFiles; // FHIS/H1..H4, newest first

    // The store path of a value: "SETUP/PRG/L1", "SETUP/PRG/NSC", ...
    static QString optionKey(const QString &code);
    static QString historyKey(const QString &value);
    static QString installationKey(const QString &value);

    // Reads every option of "SETUP/PRG" into memory.
    void load(QSettings &store);
    // Writes every option of "SETUP/PRG" from memory.
    void save(QSettings &store) const;

    // What the main window reads again when it is shown: the first-run flag,
    // the last search text, the recent files and the options L1, L9, L10, L11.
    void loadShellValues(QSettings &store);
    void loadHistory(QSettings &store);
    void saveSearchText(QSettings &store) const;

    // The program directory and the program version, stored at every start;
    // the store is written only when they differ from what it holds (true then).
    static bool writeInstallation(QSettings &store, const QString &programDirectory);

    // Reading and writing one option by its code, in memory and in the store.
    // Unknown codes read as false and are not written.
    bool value(const QString &code) const;
    void setValue(const QString &code, bool on);
    void storeValue(QSettings &store, const QString &code, bool on);
    static void writeOption(QSettings &store, const QString &code, bool on);
    static void writeNodesToScan(QSettings &store, int nodes);
    // An option as the store holds it, with its default when missing.
    static bool readOption(QSettings &store, const QString &code);
    // "NSC" as the store holds it, clamped to 1..254.
    static int readNodesToScan(QSettings &store);
    static int clampNodesToScan(int nodes);

    // Puts a name first in the recent list (shifting the others down, the
    // oldest drops out) and writes all four names.
    void addRecentFile(QSettings &store, const QString &name);
    // The captions of "Reopen file 1".."Reopen file 4": a name repeated from an
    // earlier entry, a missing file, or a name beginning with "*" gives an empty
    // entry, whose menu item is hidden.
    std::array<QString, RecentCount> rebuildRecentMenu() const;

    // Firmware number and software index the program selects at start and
    // treats a drive's firmware as while "Standard software" is on: 1 with
    // "Transparent Software ++", else 0.
    int standardFirmwareNumber() const { return standardSoftware && transparentSoftware ? 1 : 0; }
};
