/*
 * Defines the fixed message, title and file-filter texts that the main window's commands pass to
 * the Ui. They are constant strings, and inside a message \r serves as the line break.
 */
#include "app/commandtexts.h"

namespace CommandText {

// Asked by CommandSteps::offerToSaveChanges with Yes, No and Abort.
const QString SaveQuestion = QStringLiteral("Save KD Series Drive active parameter settings?");
const QString EndQuestion = QStringLiteral("End KD Series Drive Software?");
// Asked by offerNetworkScan while the network is unscanned; the \r separates the question from its
// note.
const QString NotScannedQuestion = QStringLiteral(
    "Network has not been scanned!, would you like to scan the Drive Network now?\rNOTE: It is not possible to use "
    "this feature when the Drive Network has not been scanned.");
const QString FileMissing = QStringLiteral("File does not exist!");
// Each filter is a description and a pattern, each ended by |.
const QString ProgramFilter = QStringLiteral("KD Program Files (*.KDS)|*.KDS|");
const QString OpenTitle = QStringLiteral("Open KD Series Drive File");
const QString BackupOpenFilter = QStringLiteral("KD Recovery Backup Files (*.KDB)|*.KDB|");
const QString BackupOpenTitle = QStringLiteral("Open KD Series Drive Backup File");
const QString SaveTitle = QStringLiteral("Save KD Series Drive File");
// Default name offered for a new project file, already carrying its .KDS extension.
const QString DefaultProjectFile = QStringLiteral("KD PROJECT.KDS");
const QString ExtensionWarning = QStringLiteral(
    "The Extension specified does not match the program's file extension, the program will automatically update the "
    "specified extension to the correct extension.");
// Appended after a file name to form the replace question.
const QString ReplaceQuestionTail = QStringLiteral(" already exists!\rDo you want to replace it?");
const QString DownloadBackupQuestion = QStringLiteral("Would you like to download the backup parameters to the drive?");
const QString CompareOffline =
    QStringLiteral("You are currently OFFLINE, please go ONLINE to compare drive parameters.");
const QString ReadOffline =
    QStringLiteral("You are currently OFFLINE, please go ONLINE to read all parameters from the drive.");
// The \r\r leaves an empty line between the two sentences.
const QString OverviewOffline = QStringLiteral(
    "You are currently not connected to a KD Series Drive.\r\rPlease establish communication in order to read all "
    "parameters.");
const QString WriteOffline =
    QStringLiteral("You are currently OFFLINE, please go ONLINE to write the parameters to the drive.");
const QString GoOnlineQuestion = QStringLiteral("You are currently OFFLINE!, would you like to go ONLINE?");
const QString SelectAgainNotice =
    QStringLiteral("Please select Drive Setup option again to change or view drive model.");
const QString RestoreQuestion = QStringLiteral("Restore program parameters to factory default values, are you sure?");
const QString DownloadDefaultsQuestion = QStringLiteral("Would you like to download default parameters to the drive?");
// Shown by makeRecoveryBackup when the drive's firmware differs from the selected one.
const QString FirmwareUseSetup = QStringLiteral(
    "Firmware Version does not match Firmware Version selected in Program!, use Drive Setup to change Firmware "
    "Version.");
// Same description as ProgramFilter but matching .KDB, the extension makeRecoveryBackup enforces.
const QString BackupSaveFilter = QStringLiteral("KD Program Files (*.KDB)|*.KDB|");
const QString BackupSaveTitle = QStringLiteral("Save KD Program Files");
// Asked with Ok and Cancel; only Ok overwrites the file.
const QString BackupOverwrite = QStringLiteral("File Already Exists!, Overwrite");
const QString ReadModelMessage = QStringLiteral("DRIVE TYPE NOT SUPPORTED by PROGRAM!");
const QString OverviewModelMessage = QStringLiteral("KD Series Drive MODEL NOT SUPPORTED by PROGRAM!");
const QString QuickSetupQuestion = QStringLiteral("Open the KD Series Drive Quick setup?");
const QString VisualSetupQuestion = QStringLiteral("Open visual setup screen?");
// loadFile puts the file's short name after this prefix for Open only.
const QString OrvexTitlePrefix = QStringLiteral("KD Series Orvex Software: ");
// Prefix for every other load kind: Reopen, Startup, Backup and Compare.
const QString DriveTitlePrefix = QStringLiteral("KD Series Drive Software: ");
// Asked by offerProjectInformation before a file is written; Yes opens the project information
// window.
const QString ProjectInformationQuestion =
    QStringLiteral("Would you like to change or view the project information before saving this file?");

} // namespace CommandText
