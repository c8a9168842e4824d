#pragma once

#include <QString>

// The messages, titles and file filters of the main window's commands.
namespace CommandText {
extern const QString SaveQuestion;       // "Save KD Series Drive active parameter settings?"
extern const QString EndQuestion;        // "End KD Series Drive Software?"
extern const QString NotScannedQuestion; // "Network has not been scanned!, ..."
extern const QString FileMissing;        // "File does not exist!"
extern const QString ProgramFilter;      // "KD Program Files (*.KDS)|*.KDS|"
extern const QString OpenTitle;          // "Open KD Series Drive File"
extern const QString BackupOpenFilter;   // "KD Recovery Backup Files (*.KDB)|*.KDB|"
extern const QString BackupOpenTitle;    // "Open KD Series Drive Backup File"
extern const QString SaveTitle;          // "Save KD Series Drive File"
extern const QString DefaultProjectFile; // "KD PROJECT.KDS"
extern const QString ExtensionWarning;
extern const QString ReplaceQuestionTail; // " already exists!\rDo you want to replace it?"
extern const QString DownloadBackupQuestion;
extern const QString CompareOffline;
extern const QString ReadOffline;
extern const QString OverviewOffline;
extern const QString WriteOffline;
extern const QString GoOnlineQuestion;
extern const QString SelectAgainNotice;
extern const QString RestoreQuestion;
extern const QString DownloadDefaultsQuestion;
extern const QString FirmwareUseSetup;
extern const QString BackupSaveFilter;           // "KD Program Files (*.KDB)|*.KDB|"
extern const QString BackupSaveTitle;            // "Save KD Program Files"
extern const QString BackupOverwrite;            // "File Already Exists!, Overwrite"
extern const QString ReadModelMessage;           // "DRIVE TYPE NOT SUPPORTED by PROGRAM!"
extern const QString OverviewModelMessage;       // "KD Series Drive MODEL NOT SUPPORTED by PROGRAM!"
extern const QString QuickSetupQuestion;         // "Open the KD Series Drive Quick setup?"
extern const QString VisualSetupQuestion;        // "Open visual setup screen?"
extern const QString OrvexTitlePrefix;           // "KD Series Orvex Software: "
extern const QString DriveTitlePrefix;           // "KD Series Drive Software: "
extern const QString ProjectInformationQuestion; // asked before every save
} // namespace CommandText
