/*
 * Gathers in one header the names under which the trend recorder's settings are stored, the file
 * names and extension of its recordings, and every text it shows the user. The constants are
 * inline variables, so all translation units share one definition of each. The per-channel names
 * are built by small functions that append the given number to a fixed stem. Names come in two
 * kinds: groups, which are paths with slashes, and value names read or written inside a group.
 */
#pragma once

#include <QString>

// The stored keys, file names and fixed texts of the trend recorder, in one place.
namespace TrendKeys {

// Settings group of the recorder ("SOFTWARE\VANTREL\KD\OSC\SETTINGS", section "OSC").
inline const QString SettingsGroup = QStringLiteral("OSC/SETTINGS/OSC");
// Value names inside SettingsGroup. Changing one of these strings means anything stored under the
// old name is no longer found.
inline const QString TimeBase = QStringLiteral("TIMEBASE");
inline const QString TimeBaseKnob = QStringLiteral("TIMEBASE_KNB");
inline const QString Legend = QStringLiteral("LEGEND");
inline const QString AmPm = QStringLiteral("AMPM");
inline const QString Grid = QStringLiteral("Grid");
inline const QString YScale = QStringLiteral("YSCALE");
inline const QString AutoY = QStringLiteral("AUTOY");
inline const QString MaxY = QStringLiteral("MAXY");
inline const QString MinY = QStringLiteral("MINY");
inline const QString RealValues = QStringLiteral("REALVAL");
// Other sections of the recorder's key; n is the channel digit.
inline const QString ColoursGroup = QStringLiteral("OSC/SETTINGS/COLORS");
// Builds the value name by appending n in decimal, so 3 gives COLORSIG3. Nothing here limits n to
// TrendChannelCount, so keeping it in range is up to the caller.
inline QString colourValue(int n)
{
    return QStringLiteral("COLORSIG%1").arg(n);
}
// Each channel's line width has a group of its own. Channel 2 uses the group OSC/SETTINGS/SIGNAL2,
// and inside it lineWidthValue(2) names the value.
inline QString lineWidthGroup(int n)
{
    return QStringLiteral("OSC/SETTINGS/SIGNAL%1").arg(n);
}
inline QString lineWidthValue(int n)
{
    return QStringLiteral("CHANNELLW%1").arg(n);
}
// All four scaling values of every channel share this one group: minimum, maximum, active flag and
// unit. For channel digit 1 they are named OSCALE1MIN, OSCALE1MAX, OSCALE_ACTIVE1 and
// OSCALE_UNIT1.
inline const QString ScalingGroup = QStringLiteral("OSC/SETTINGS/SCALE");
inline QString scalingMinValue(int n)
{
    return QStringLiteral("OSCALE%1MIN").arg(n);
}
inline QString scalingMaxValue(int n)
{
    return QStringLiteral("OSCALE%1MAX").arg(n);
}
inline QString scalingActiveValue(int n)
{
    return QStringLiteral("OSCALE_ACTIVE%1").arg(n);
}
inline QString scalingUnitValue(int n)
{
    return QStringLiteral("OSCALE_UNIT%1").arg(n);
}
// The signal scaling window's fixed maxima of the recorder's channels.
inline const QString FixedScaleGroup = QStringLiteral("SCL/SETTINGS/SCALE");
// Lives under the SCL tree rather than OSC, so OSCALE4 here is a separate value from the
// OSCALE4MIN and OSCALE4MAX of ScalingGroup, even though the stems are alike.
inline QString fixedScaleValue(int n)
{
    return QStringLiteral("OSCALE%1").arg(n);
}

// Report and exports.
inline const QString ReportBaseName = QStringLiteral("KD PROJECT Trend");
inline const QString ChartPictureName = QStringLiteral("TRDCHART.WMF");

// The playback file of the last recording, kept in the program's private temporary folder.
inline const QString TempFileName = QStringLiteral("KDOSC.TMP");
// Includes the leading dot and is upper case, so appending it to a base name gives a whole file
// name in the form of DefaultSaveName.
inline const QString Extension = QStringLiteral(".KDO");
// Written as a description and a pattern, each ended by '|'.
inline const QString FileFilter = QStringLiteral("KD Trend Recorder Files (*.KDO)|*.KDO|");
inline const QString OpenTitle = QStringLiteral("Open KD Trend Recorder Files");
inline const QString SaveTitle = QStringLiteral("Save File");
inline const QString DefaultSaveName = QStringLiteral("KD PROJECT.KDO");
// Kept character for character, including the two spaces before the colon.
inline const QString FileType = QStringLiteral("FILE TYPE  : KD SERIES ORVEX FILE 0.02.00");

} // namespace TrendKeys

// The recorder's messages, exactly as the user reads them.
namespace TrendText {
// The user reads these verbatim, so their wording, spelling and punctuation are part of the text.
inline const QString NoSignalsAvailable = QStringLiteral("No Trend Recorder signals Available!");
// A carriage return, \r, marks where the message continues on a new line.
inline const QString Offline = QStringLiteral(
    "You are currently OFFLINE, in order to use the trend recorder real-time you must first estabilish communication "
    "with the unit.\rSelect the \"Go Online\" option from the main window to establish communication.");
inline const QString ScanFirst = QStringLiteral("Please scan network first!");
inline const QString PlaybackOnly = QStringLiteral("Option not active, playback mode only!");
inline const QString NoSignalsSelected =
    QStringLiteral("No trend signals selected, please use dropdown boxes below to select signals.");
inline const QString CommFailed =
    QStringLiteral("Communication failed, Trend recorder stopped!, Press Start to Retry.");
// Ends in 'NO. ' with a trailing space, leaving room for the entry number to follow.
inline const QString TableEntryError = QStringLiteral("Parameter table entry error!, NO. ");
inline const QString TriggerNotActive = QStringLiteral("Trigger channel selected is not activated!");
inline const QString FileError = QStringLiteral("TREND RECORDER DATA FILE ERROR!");
inline const QString Full = QStringLiteral("Trend Recorder is full!");
inline const QString SavePrevious = QStringLiteral("Save previous recording?");
inline const QString NoRecordingToSave = QStringLiteral("No recording to save!");
inline const QString SaveRecording = QStringLiteral("Save recording?");
inline const QString SaveOnClose = QStringLiteral("Save recorder data?");
inline const QString NoDataRecorded = QStringLiteral("No data recorded!");
inline const QString WrongExtension = QStringLiteral(
    "The Extension specified does not match the trend recorder's file extension, the program will automatically "
    "update the specified extension to the correct extension.");
// Starts with a space because it follows a file name, and the \r puts the question on a line of
// its own.
inline const QString AlreadyExists = QStringLiteral(" already exists!\rDo you want to replace it?");
inline const QString SaveFailed = QStringLiteral("Error saving Trend Recorder file!");
inline const QString NoDataFile = QStringLiteral("Data File does not exist");
inline const QString NoData = QStringLiteral("File contains no data!");
inline const QString NoInformation = QStringLiteral("DATA FILE CONTAINS NO INFORMATION!");
inline const QString FlashBeforeSignals =
    QStringLiteral("Flash number Information must be set before parameter section!, file transfer aborted!");
inline const QString DriveTypeBeforeSignals =
    QStringLiteral("Drive Type Information must be set before parameter section!, file transfer aborted!");
// Starts with a space, so it reads on from whatever text is placed before it.
inline const QString SignalsBeforeData = QStringLiteral(" Signal Information must be before osc.data!");
inline const QString DriveTypeLineError = QStringLiteral("DRIVE TYPE line Error, file transfer aborted!");
inline const QString FlashLineError = QStringLiteral("FLASH NO. line Error, file transfer aborted!");
// These texts end in 'line : ' and go with a line number; the reader's lineError takes that number
// as a separate argument.
inline const QString SignalLineError = QStringLiteral("Error Trend Recorder signal data , line : ");
inline const QString MinLineError = QStringLiteral("Error Trend Recorder Minimum Scaling Value line : ");
inline const QString MaxLineError = QStringLiteral("Error Trend Recorder Maximum Scaling Value line : ");
inline const QString UnitLineError = QStringLiteral("Error Trend Recorder Unit Value line : ");
inline const QString ActiveLineError = QStringLiteral("Error Trend Recorder Active Scaling line : ");
inline const QString DataLineError = QStringLiteral("Error Trend Recorder data , line : ");
inline const QString DriveTypeMissing = QStringLiteral("Drive Type Information Missing!");
inline const QString FirmwareMissing = QStringLiteral("Firmware Version missing!");
inline const QString SignalsMissing = QStringLiteral("Signal information missing!");
// A yes/no question; TrendFileData::activateScaling records that the user agreed to take the
// file's scaling.
inline const QString SpecialScaling =
    QStringLiteral("This trend file contains special scaling, would you like to activate the special scaling?");
inline const QString FlashNotSupported = QStringLiteral("FLASH NUMBER NOT SUPPORTED by PROGRAM!");
inline const QString InverterNotSupported = QStringLiteral("INVERTER NUMBER NOT SUPPORTED by PROGRAM!");

// Texts of the chart window and its controls rather than of file handling.
inline const QString SwitchReadout =
    QStringLiteral("Switching the Y-axis readout will clear the current Trend Recorder picture!, Proceed?");
inline const QString NoPlaybackSignals = QStringLiteral("NO PLAYBACK SIGNALS SELECTED!");
inline const QString ScalingOrder = QStringLiteral("Minimum level exceeds maximum level!");
inline const QString StatusDemoMode = QStringLiteral("DEMO MODE");
inline const QString ScanQuestion = QStringLiteral("Network has not been scanned!, would you like to scan it now?");
inline const QString NoNetwork = QStringLiteral("No Network");
inline const QString DemoOffline = QStringLiteral("Demo mode can only be used offline.");

// One hint for each mouse mode of the chart.
inline const QString HintDraw = QStringLiteral("DRAW MODE: Click here to activate the measurement cursor");
inline const QString HintZoom = QStringLiteral("ZOOM MODE: Hold right mouse button down to draw zoom box");
inline const QString HintCursor = QStringLiteral("CURSOR MODE: Click right mouse button to hide cursor");
inline const QString HintScroll = QStringLiteral("Hold left mouse button down to scroll");
inline const QString HintMarkers =
    QStringLiteral("A/B MODE: Left button places cursor A, right button cursor B; arrow keys move A, Shift+arrows B");

// The texts that begin with ' STATUS:' keep their leading space, so they can follow other text
// directly.
inline const QString StatusOnline = QStringLiteral("ONLINE");
inline const QString StatusOffline = QStringLiteral("OFFLINE");
inline const QString StatusDemo = QStringLiteral(" STATUS: DEMO RUNNING");
inline const QString StatusActive = QStringLiteral(" STATUS: ACTIVE");
inline const QString StatusIdle =
    QStringLiteral(" STATUS: OFF (Click start button to activate trend-recorder real-time)");
inline const QString StatusOff = QStringLiteral(" STATUS: OFF");
} // namespace TrendText
