/*
 * Collects the settings keys that the monitor panel and the fixed scales are stored under, the
 * monitor file's extension, dialog texts and fixed header line, and every message and caption the
 * panel shows. The values are constant strings, used exactly as they stand. Changing one changes
 * what users read, or what stored settings and existing files are matched against.
 */
#pragma once

#include <QString>

// The stored keys, file texts and messages of the monitor panel, in one place.
namespace MonitorKeys {

// Settings group of the panel ("SOFTWARE\VANTREL\KD\MON\SETTINGS", section "MENU").
inline const QString SettingsGroup = QStringLiteral("MON/SETTINGS/MENU");
// The four panel keys sit under SettingsGroup. Stored values are found only while these key texts
// stay the same.
inline const QString MeterType = QStringLiteral("MONITORMTR");
inline const QString LedColour = QStringLiteral("MONITORLEDC");
inline const QString ChartColour = QStringLiteral("MONITORSIGC");
inline const QString TimeSpan = QStringLiteral("MONITORTB");

// Settings group of the fixed scales ("SOFTWARE\VANTREL\KD\SCL\SETTINGS", section "SCALE").
inline const QString ScaleGroup = QStringLiteral("SCL/SETTINGS/SCALE");
// SignalScaling joins these to ScaleGroup with a '/' and a channel number from 1 to 6, e.g.
// "SCL/SETTINGS/SCALE/MSCALE1". OSCALE keys the trend recorder's channels.
inline const QString MonitorScale = QStringLiteral("MSCALE");
inline const QString TrendScale = QStringLiteral("OSCALE");

// Monitor files.
inline const QString Extension = QStringLiteral(".KDM");
// Pairs of a description and a pattern, each ended by '|'.
inline const QString FileFilter = QStringLiteral("KD Monitor Files (*.KDM)|*.KDM|");
inline const QString SaveTitle = QStringLiteral("Save KD Monitor Files");
inline const QString OpenTitle = QStringLiteral("Open File");
inline const QString DefaultSaveName = QStringLiteral("KD PROJECT.KDM");
// Written as the third line of a monitor file's FILE INFO section. The reader skips that section,
// so this line is not checked on loading.
inline const QString FileType = QStringLiteral("FILE TYPE  : KD SERIES ORVEX FILE 0.02.00");

} // namespace MonitorKeys

// The panel's messages and fixed texts, exactly as the user reads them.
namespace MonitorText {
inline const QString Caption = QStringLiteral("Monitor Panel");
inline const QString CaptionOnline = QStringLiteral("KD Series Drive Monitor Panel : ONLINE");
inline const QString CaptionOffline = QStringLiteral("KD Series Drive Monitor Panel : OFFLINE");
inline const QString NoSignalsAvailable = QStringLiteral("No Monitor signals Available !");
inline const QString Offline = QStringLiteral(
    "You are currently OFFLINE, in order to use the monitor panel real-time you must first estabilish communication "
    "with the unit.\rSelect the \"Go Online\" option from the main window to establish communication.");
inline const QString ScanFirst = QStringLiteral("Please scan network first !");
inline const QString CommFailed =
    QStringLiteral("Communication failed, monitor function stopped!, Press Start to Retry.");
inline const QString NothingSelected =
    QStringLiteral("Please select any of the monitor signals on the left side of monitor screen or enable the PID "
                   "control inside the drive.");
inline const QString TableEntryError = QStringLiteral("Parameter table entry error !, NO. ");
inline const QString ScanQuestion = QStringLiteral("Network has not been scanned !, would you like to scan it now?");
inline const QString NoNetwork = QStringLiteral("No Network");
inline const QString CursorHint = QStringLiteral("Click here to activate cursor");
inline const QString PidChart = QStringLiteral("PID Chart");
inline const QString TimeSpanTitle = QStringLiteral("Time Span: ");

// Monitor files.
inline const QString WrongExtension = QStringLiteral(
    "The Extension specified does not match the monitor panel's file extension, the program will automatically "
    "update the specified extension to the correct extension.");
// Begins with a space, so it is appended to text that comes before it.
inline const QString AlreadyExists = QStringLiteral(" already exists!\rDo you want to replace it?");
inline const QString FileError = QStringLiteral("FILE ERROR!");
// FlashBeforeSignals through SignalsBeforeData are the messages MonitorFileReader gives, in this
// order, when the signals header comes too early. The first two appear only when their section has
// not been read yet.
inline const QString FlashBeforeSignals =
    QStringLiteral("Flash number Information must be set before parameter section !, file transfer aborted !");
inline const QString DriveTypeBeforeSignals =
    QStringLiteral("Drive Type Information must be set before parameter section !, file transfer aborted !");
inline const QString TimebaseBeforeData = QStringLiteral(" Timebase Information must be before osc.data !");
inline const QString SignalsBeforeData = QStringLiteral(" Signal Information must be before osc.data !");
inline const QString DriveTypeLineError = QStringLiteral("DRIVE TYPE line Error, file transfer aborted !");
inline const QString FlashLineError = QStringLiteral("FLASH NO. line Error, file transfer aborted !");
// The reader appends the line number and " !", e.g. "Error in line : 17 !".
inline const QString LineError = QStringLiteral("Error in line : ");
// Given when the file ends without that section. Only the first missing one of the three is shown.
inline const QString DriveTypeMissing = QStringLiteral("DRIVE TYPE INFORMATION MISSING !");
inline const QString FlashMissing = QStringLiteral(" FLASH NUMBER MISSING !");
inline const QString SignalsMissing = QStringLiteral(" SIGNAL INFORMATION MISSING !");

// Meter selection and signal scaling.
inline const QString MeterSelectionCaption = QStringLiteral("Meter Selection");
inline const QString MeterSelectionHint = QStringLiteral("Select meter then press accept.");
inline const QString MeterSelectionNote = QStringLiteral("Note: All meters use automatic scaling during operation.");
} // namespace MonitorText
