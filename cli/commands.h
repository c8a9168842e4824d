#pragma once

#include <QStringList>

class QTextStream;

// One kdctl command: its name, a one-line synopsis, its help text and its entry point.
// An entry point returns the process exit status (0 only on success).
struct CliCommand {
    const char *Name;
    const char *Synopsis;
    const char *Help;
    int (*Run)(const QStringList &args);
};

QTextStream &Out();
QTextStream &Err();


int RunTable(const QStringList &args);
int RunFlashCheck(const QStringList &args);
int RunReg(const QStringList &args);
int RunShow(const QStringList &args);

extern const char *const kTableHelp;
extern const char *const kFlashCheckHelp;
extern const char *const kRegHelp;
extern const char *const kShowHelp;

// The drive commands (drivecommands.cpp) and the line options they share with reg.
int RunIdentify(const QStringList &args);
int RunScan(const QStringList &args);
int RunRead(const QStringList &args);
int RunWrite(const QStringList &args);
int RunCompare(const QStringList &args);
extern const char *const kIdentifyHelp;
extern const char *const kScanHelp;
extern const char *const kReadHelp;
extern const char *const kWriteHelp;
extern const char *const kCompareHelp;
