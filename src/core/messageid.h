#pragma once

// Names of the messages: kdctl answers by them and tests assert by them, so
// nothing needs to match a message's English text. Every message box carries
// one; Unspecified is left for callers that have none to give.
enum class MessageId {
    Unspecified,
    ProjectInformationBeforeSave, // "Would you like to change or view the project information before saving this file?"
    SaveActiveSettings,           // "Save KD Series Drive active parameter settings?"
    EndProgram,                   // "End KD Series Drive Software?"
    ReplaceFile,                  // "<name> already exists!\rDo you want to replace it?"
    MotorRunningTransmit,         // "Motor is running, proceed transmitting only enabled parameters?"
    ChangeDriveParameters,        // "Change drive parameter values?"

    AbortDataTransferQuestion,
    BackupOverwrite,
    BrowserFailed,
    ChangeDriveParameterValue,
    ClickGoAgain,
    ClickScanToRestart,
    CommSettingInvalid,
    CompareOffline,
    ControlModeLineError,
    ControlModeMismatch,
    DataTransferAborted,
    DownloadBackupQuestion,
    DownloadDefaultsQuestion,
    DriveModelMismatch,
    DriveModelNotSupported,
    DriveRunning,
    DriveTypeBeforeParameters,
    DriveTypeMissing,
    DriveTypeNotSupported,
    ExtensionWarning,
    FileError,
    FileMissing,
    FileParameterDisabled,
    FileParameterNoMatch,
    FileParameterOutOfRange,
    FirmwareBeforeParameters,
    FirmwareLineError,
    FirmwareMismatchNotTransmitted,
    FirmwareMissing,
    FirmwareNotSupported,
    FirmwareNotSupportedQuestion,
    FirmwareProceed,
    FirmwareUseSetup,
    FlashFileCreated,
    FlashFileLineError,
    FlashFileNotActivated,
    FlashFileNotMade,
    FlashFirmwareBeforeParameters,
    FlashNameBeforeParameters,
    GoOnlineQuestion,
    IpInvalid,
    KvaTypeMismatch,
    LineError,
    ListNotPresent,
    MailFailed,
    ModelChangedQuestion,
    ModelDependentParameters,
    MonitorParameter,
    NewerVersionQuestion,
    NoActiveParameters,
    NoFirmwareAvailable,
    NoItemInList,
    NoModelsAvailable,
    NoNewerVersion,
    NoPdfViewer,
    NoPermission,
    NoneWhileRunning,
    NotChangeableWhileRunning,
    NotConnectedQuestion,
    NotScannedQuestion,
    Offline,
    OfflineFileQuestion,
    OnlyWhenConnected,
    OverviewOffline,
    OverwriteDriveSettings,
    ParameterListLimitExceeded,
    ParameterNotActive,
    ParameterNotFoundAborted,
    ParameterNotFoundInList,
    ParameterOutOfRange,
    ParameterSettingDisabled,
    ParameterTableEntryError,
    PdfNotFound,
    PortNotOpenedQuestion,
    PortOpenFailed,
    PrinterUnavailable,
    ProgramMemoryQuestion,
    QuickSetupQuestion,
    ReadOffline,
    ReadStopped,
    RegistersMissing, // a write in which the drive left out registers it does not have
    RestoreQuestion,
    SelectAgainNotice,
    SelectModelNotice,
    SelectNetworkNodeFirst,
    SelectParameter,
    SettingsNotSaved,
    SizeDependentParameters,
    StandardChangedQuestion,
    StartupQuestionsNote,
    StoreFailed,
    TableBuildError,
    TransmitQuestion,
    TransmitStoppedPartway,
    UnknownParameterSetting,
    UpdateCheckRunning,
    UpdateInfoMalformed,
    UpdateNotSecure,
    UpdateServerUnreachable,
    VisualSetupNote,
    VisualSetupQuestion,
    WriteOffline,
    WriteStopped,
    // The trend recorder.
    TrendNoSignalsAvailable, // "No Trend Recorder signals Available!"
    TrendOffline,            // "You are currently OFFLINE, in order to use the trend recorder ..."
    TrendScanFirst,          // "Please scan network first!"
    TrendPlaybackOnly,       // "Option not active, playback mode only!"
    TrendNoSignalsSelected,  // "No trend signals selected, please use dropdown boxes below to select signals."
    TrendTriggerNotActive,   // "Trigger channel selected is not activated!"
    TrendCommFailed,         // "Communication failed, Trend recorder stopped!, Press Start to Retry."
    TrendTableEntryError,    // "Parameter table entry error!, NO. <n>"
    TrendFileError,          // "TREND RECORDER DATA FILE ERROR!"
    TrendFull,               // "Trend Recorder is full!"
    TrendSavePrevious,       // "Save previous recording?"
    TrendNoRecordingToSave,  // "No recording to save!"
    TrendSaveRecording,      // "Save recording?"
    TrendSaveOnClose,        // "Save recorder data?"
    TrendNoDataRecorded,     // "No data recorded!"
    TrendWrongExtension,     // "The Extension specified does not match the trend recorder's file extension, ..."
    TrendSaveFailed,         // "Error saving Trend Recorder file!"
    TrendNoDataFile,         // "Data File does not exist"
    TrendNoData,             // "File contains no data!"
    TrendOrderError,         // a trend file's signals or data before the information they need
    TrendHeaderLineError,    // "DRIVE TYPE line Error, ..." and "FLASH NO. line Error, ..."
    TrendFileLineError,      // a line of a trend file that does not read ("Error Trend Recorder ... line : n!")
    TrendHeaderMissing, // "Drive Type Information Missing!", "Firmware Version missing!", "Signal information missing!"
    TrendSpecialScaling,        // "This trend file contains special scaling, would you like to activate ...?"
    TrendSelectionNotSupported, // "FLASH NUMBER NOT SUPPORTED by PROGRAM!", "INVERTER NUMBER NOT SUPPORTED by PROGRAM!"

    // The terminal view.
    RelatedParameterNotFound, // "Error: Related Parameter can't be found!"
    TerminalScanQuestion,     // "Network has not been scanned!, would you like to scan it now?"

    // The keypad.
    KeypadNoMonitorSignals,  // "No Monitor signals Available !" / "No Monitor signals available !"
    KeypadScanQuestion,      // "Network has not been scanned !, would you like to scan it now ?"
    KeypadRunRefused,        // "Run command is only active while Online and Control is turned to ON!"
    KeypadStopRefused,       // "Stop/Reset command is only active while Online and Control is turned to ON!"
    KeypadDirectionRefused,  // the direction key without PC control
    KeypadReferenceRefused,  // the reference without the link or the reference channel
    KeypadRunQuestion,       // "This will send a RUN Command to the drive!, Continue?"
    KeypadStopQuestion,      // "This will send a STOP Command to the drive!, Continue?"
    KeypadDirectionQuestion, // "This will send a direction change command to the drive!, Continue?"
    KeypadReferenceQuestion, // "This will send a change of REFERENCE command to the drive!, Continue?"
    KeypadCloseQuestion,     // "The KD Series Drive is currently set to PC Control, ..."
    KeypadTableEntryError,   // "Parameter table entry error !, NO. <n>"
    KeypadCommandsCancelled, // waiting run, direction or reference commands dropped when the link was lost
    KeypadLinkLost,          // a run, direction or reference command refused while the link is lost
    KeypadStopNotSent,       // the keypad closed with a stop it could not send
    KeypadNetworkQuestion,   // "Network has not been scanned!, would you like to scan the Drive Network now?..."
    // Diagnostics.
    DiagnosticsOffline,      // "You are currently OFFLINE, in order to view status real-time ..."
    DiagnosticsScanFirst,    // "Please scan network first !"
    DiagnosticsScanQuestion, // "Network has not been scanned !, would you like to scan it now ?"
    DiagnosticsCommFailed,   // "Communication failed no Status Report Available"
    // The monitor panel.
    MonitorNoSignals,       // "No Monitor signals Available !"
    MonitorOffline,         // "You are currently OFFLINE, in order to use the monitor panel real-time ..."
    MonitorScanFirst,       // "Please scan network first !"
    MonitorCommFailed,      // "Communication failed, monitor function stopped!, Press Start to Retry."
    MonitorNothingSelected, // "Please select any of the monitor signals on the left side ..."
    MonitorTableEntryError, // "Parameter table entry error !, NO. <n>"
    MonitorScanQuestion,    // "Network has not been scanned !, would you like to scan it now?"
    MonitorWrongExtension,  // "The Extension specified does not match the monitor panel's file extension, ..."
    MonitorFileExists,      // "<file> already exists!\rDo you want to replace it?"
    MonitorFileError,       // "FILE ERROR!"
    MonitorFileOrder,       // the signals of a monitor file before its flash number or drive type
    MonitorFileLineError,   // "DRIVE TYPE line Error, ..." and "FLASH NO. line Error, ..."
    MonitorFileItemError,   // "Error in line : <n> !"
    MonitorFileMissing, // "DRIVE TYPE INFORMATION MISSING !", " FLASH NUMBER MISSING !", " SIGNAL INFORMATION MISSING
                        // !"
    // The trend recorder's chart, playback and settings.
    TrendSwitchReadout,     // "Switching the Y-axis readout will clear the current Trend Recorder picture!, Proceed?"
    TrendNoPlaybackSignals, // "NO PLAYBACK SIGNALS SELECTED!"
    TrendCsvFailed,         // the samples could not be written as CSV
    TrendDemoOffline,       // "Demo mode can only be used offline."
    TrendScanQuestion,      // "Network has not been scanned!, would you like to scan it now?"
    // The keypad giving control back once the drive has stopped.
    KeypadReleaseTimedOut, // the drive did not stop in time: control was not given back
    // Project files and the main window.
    SettingsFileProblems,          // the lines of a settings file that could not be used, in one list
    SettingsFileParametersMissing, // the parameters a loaded settings file did not hold, set to their defaults
    ProjectCharactersLost,         // project information with characters a settings file cannot hold
    ManualOpenFailed,              // a manual that was found but could not be handed to a viewer
};
