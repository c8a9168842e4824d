#pragma once

#include <QStringList>

class QTextStream;

// One kdctl command: its name, a one-line synopsis, its help text and its entry point.
// An entry point returns the process exit status (0 only on success).
struct CliCommand {
    const char *name;
    const char *synopsis;
    const char *help;
    int (*run)(const QStringList &args);
};

QTextStream &out();
QTextStream &err();

int runTable(const QStringList &args);
int runFlashCheck(const QStringList &args);
int runReg(const QStringList &args);
int runShow(const QStringList &args);

extern const char *const kTableHelp;
extern const char *const kFlashCheckHelp;
extern const char *const kRegHelp;
extern const char *const kShowHelp;

// The drive commands (drivecommands.cpp) and the line options they share with reg.
int runIdentify(const QStringList &args);
int runScan(const QStringList &args);
int runRead(const QStringList &args);
int runWrite(const QStringList &args);
int runCompare(const QStringList &args);
extern const char *const kIdentifyHelp;
extern const char *const kScanHelp;
extern const char *const kReadHelp;
extern const char *const kWriteHelp;
extern const char *const kCompareHelp;
int runResetDrive(const QStringList &args);
int runBackup(const QStringList &args);
int runRestore(const QStringList &args);
int runCompareLine(const QStringList &args);
extern const char *const kBackupHelp;
extern const char *const kRestoreHelp;
extern const char *const kCompareLineHelp;
extern const char *const kResetDriveHelp;

// The parameter commands (parametercommands.cpp).
int runSearch(const QStringList &args);
int runSet(const QStringList &args);
int runDiff(const QStringList &args);
int runReport(const QStringList &args);
extern const char *const kSearchHelp;
extern const char *const kSetHelp;
extern const char *const kDiffHelp;
extern const char *const kReportHelp;

// The trend commands (trendcommands.cpp).
int runRecord(const QStringList &args);
int runTrendShow(const QStringList &args);
extern const char *const kRecordHelp;
extern const char *const kTrendShowHelp;

// The diagnostics commands (diagnosticscommands.cpp).
int runFaults(const QStringList &args);
int runStatus(const QStringList &args);
extern const char *const kFaultsHelp;
extern const char *const kStatusHelp;
// The monitor commands (monitorcommands.cpp).
int runWatch(const QStringList &args);
int runMonitorShow(const QStringList &args);
extern const char *const kWatchHelp;
extern const char *const kMonitorShowHelp;
