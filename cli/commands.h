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

extern const char *const kTableHelp;
extern const char *const kFlashCheckHelp;
