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
        const char *Code;
        const char *Caption;
        bool Default;
        bool ProgramSettings::*Field;
    };
    // Every on/off option, "L1".."L60" and "ML1", in code order.
    static const QVector<Option> &Options();
    static const Option *FindOption(const QString &code);

    bool StandardSoftware = true;               // L1
    bool ConfirmDriveParameterChange = false;   // L2
    bool AutoScanAfterOnline = false;           // L3
    bool ShowWelcomeScreen = true;              // L4
    bool StartupQuestions = false;              // L5
    bool VisualSetupFirst = false;              // L6
    bool OverviewAfterRead = true;              // L7
    bool UserInfoAfterLoad = true;              // L8
    bool TransparentSoftware = false;           // L9
    bool ShowListMenu = false;                  // L10
    bool ShowEventLog = false;                  // L11
    bool ShowScanResults = true;                // L12
    bool OverviewAfterLoad = true;              // L13
    bool SerialHeartbeat = true;                // L14
    bool AdvancedParameters = false;            // L15
    bool ConfirmRun = false;                    // L16
    bool ConfirmStopReset = false;              // L17
    bool ConfirmReferenceChange = false;        // L19
    bool ConfirmProgramParameterChange = false; // L20
    bool ConfirmHmiCloseInPcControl = true;     // L21
    bool IgnoreParameterErrors = false;         // L22
    bool ConfirmDirection = false;              // L23
    bool Motor50Hz = false;                     // L24: always read as off, the motor data are the 60 Hz columns
    bool BackupOfferAfterOnline = true;         // L26
    bool CheckLimitsOnRead = false;             // L27
    bool WarnOnHmiActivation = true;            // L28
    bool CheckForUpdates = true;                // L60
    bool FirstRun = true;                       // ML1
    int NodesToScan = DefaultNodesToScan;       // NSC, always within 1..254 once loaded

    QString LastSearchText;                     // FHIS/SF
    std::array<QString, RecentCount> RecentFiles; // FHIS/H1..H4, newest first

    // The store path of a value: "SETUP/PRG/L1", "SETUP/PRG/NSC", ...
    static QString OptionKey(const QString &code);
    static QString HistoryKey(const QString &value);
    static QString InstallationKey(const QString &value);

    // Reads every option of "SETUP/PRG" into memory.
    void Load(QSettings &store);
    // Writes every option of "SETUP/PRG" from memory.
    void Save(QSettings &store) const;

    // What the main window reads again when it is shown: the first-run flag,
    // the last search text, the recent files and the options L1, L9, L10, L11.
    void LoadShellValues(QSettings &store);
    void LoadHistory(QSettings &store);
    void SaveSearchText(QSettings &store) const;

    // The program directory and the program version, written at every start.
    static void WriteInstallation(QSettings &store, const QString &programDirectory);

    // Reading and writing one option by its code, in memory and in the store.
    // Unknown codes read as false and are not written.
    bool Value(const QString &code) const;
    void SetValue(const QString &code, bool on);
    void StoreValue(QSettings &store, const QString &code, bool on);
    static void WriteOption(QSettings &store, const QString &code, bool on);
    static void WriteNodesToScan(QSettings &store, int nodes);
    // An option as the store holds it, with its default when missing.
    static bool ReadOption(QSettings &store, const QString &code);
    // "NSC" as the store holds it, clamped to 1..254.
    static int ReadNodesToScan(QSettings &store);
    static int ClampNodesToScan(int nodes);

    // Puts a name first in the recent list (shifting the others down, the
    // oldest drops out) and writes all four names.
    void AddRecentFile(QSettings &store, const QString &name);
    // The captions of "Reopen file 1".."Reopen file 4": a name repeated from an
    // earlier entry, a missing file, or a name beginning with "*" gives an empty
    // entry, whose menu item is hidden.
    std::array<QString, RecentCount> RebuildRecentMenu() const;

    // Firmware number and software index the program selects at start and
    // treats a drive's firmware as while "Standard software" is on: 1 with
    // "Transparent Software ++", else 0.
    int StandardFirmwareNumber() const { return StandardSoftware && TransparentSoftware ? 1 : 0; }
};
