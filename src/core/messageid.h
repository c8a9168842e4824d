#pragma once

// Names of the messages that a caller may need to tell apart without reading
// their text: kdctl answers by them, and tests assert by them. A message
// without a name of its own is Unspecified.
enum class MessageId {
    Unspecified,
    ProjectInformationBeforeSave, // "Would you like to change or view the project information before saving this file?"
    SaveActiveSettings,           // "Save KD Series Drive active parameter settings?"
    EndProgram,                   // "End KD Series Drive Software?"
    ReplaceFile,                  // "<name> already exists!\rDo you want to replace it?"
    MotorRunningTransmit,         // "Motor is running, proceed transmitting only enabled parameters?"
    ChangeDriveParameters,        // "Change drive parameter values?"
};
