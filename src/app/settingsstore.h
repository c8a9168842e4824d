#pragma once

#include <QString>

#include <memory>

class QSettings;

// Where the program keeps its settings: the user's own store (organisation
// "VANTREL", application "KD"), or, when the environment names a folder in
// KD_SETTINGS_DIR, the INI file KD.ini in that folder. With a folder, what Qt
// itself keeps per user (the file dialogs' history and places) goes to that
// folder too, so that a demonstration or a test leaves the user's settings
// untouched.
namespace SettingsStore {
inline const char *const FolderVariable = "KD_SETTINGS_DIR";

// The folder named by KD_SETTINGS_DIR, or empty.
QString folder();
// Opens the store. Call it before any window: Qt's own per-user settings
// follow the folder only from then on.
std::unique_ptr<QSettings> open();
} // namespace SettingsStore
