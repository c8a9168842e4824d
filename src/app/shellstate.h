#pragma once

#include <QString>
#include <QStringList>

// What the welcome screen can ask the main window to do.
enum WelcomeChoice {
    WelcomeNone = 0,
    WelcomeGoOnline = 1,
    WelcomeNewProject = 2,
    WelcomeOpenProject = 3,
    WelcomeQuickSetup = 4,
    WelcomeVisualSetup = 5,
    WelcomeRecoverDrive = 6,
    WelcomeSearch = 7,
};

// The main window's program-wide state: files, start-up and
// the free text of the "Report Information" window.
struct ShellState {
    static inline const QString ApplicationTitle = QStringLiteral("KD Series Orvex");
    static inline const QString MainCaption = QStringLiteral("KD Series Orvex Software");

    // The settings file named on the command line (all arguments joined with blanks).
    QString startupFile;
    bool startupFileExists = false;

    QString currentFile;
    bool modified = false;

    // Screens of 15 bits per pixel or fewer: other windows draw simpler graphics.
    bool lowColour = false;

    // The lines of "Report Information"; the report builders print them.
    QStringList reportLines;

    // The start-up file name from the program's arguments (without the program
    // name): joined with single blanks, so a path with blanks passed unquoted
    // still names the file.
    static QString joinArguments(const QStringList &arguments) { return arguments.join(QLatin1Char(' ')); }
};
