#pragma once

#include <QList>
#include <QSet>
#include <QString>

class ParameterDatabase;
class QIODevice;
class Ui;
struct ProjectInfo;

// Drive settings files: ".KDS" projects and ".KDB" recovery backups. One text
// format for both: the drive type, the firmware number, one line per saved
// parameter (matched by code when read) and optional project information.

// What a read found besides the parameter values.
struct SettingsFileHeader {
    bool firmwarePresent = false;
    int firmwareNumber = 0;
    bool driveTypePresent = false;
    quint32 kvaCode = 0;
    QString controlMode; // "V/F CONTROL", "VECTOR CONTROL" or empty; not used further
};

// Where a load stopped, for the commands that react differently to each.
enum class SettingsLoadStage {
    ReadFailed,           // the first read failed; its message was shown
    FirmwareNotSupported, // the selection that was active stays active
    ModelNotSupported,    // the selection that was active stays active
    ActivationFailed,     // the file's selection is active with built-in definitions
    ApplyFailed,          // the file's selection is active with its defaults
    Cancelled,            // the user stopped at the file's problem list: everything is as it was
    Loaded,
};

struct SettingsLoadResult {
    SettingsLoadStage stage = SettingsLoadStage::ReadFailed;
    SettingsFileHeader header;
    // The entries that the file did not name and that took their defaults.
    QList<int> missing;
};

// What a read noted about single lines instead of asking about each one.
// A load reads its file twice and shows what the second read found once,
// as one list; a read without it shows its own list at its end.
struct SettingsReadMemory {
    struct Problem {
        int line = 0;
        QString text;
    };
    QList<Problem> problems; // of the last read, in the order of the lines
    QSet<QString> codes;     // the codes of the value lines of the last read
    bool syntaxError = false;
};

// Reads and verifies a settings file. Always clears the project information
// and refills it from the file's sections; with apply, every parameter line
// also sets IncomingValue of each entry with the same code. True when the file
// was read to its end and named both a firmware number and a drive type.
// Lines that cannot be used (syntax, a value out of range, an unknown code)
// are noted in memory when it is given; without it the read shows them all
// in one question at its end, whose Cancel fails the read.
bool readSettingsFile(const QString &fileName, bool apply, ParameterDatabase &db, ProjectInfo &project, Ui &ui,
                      SettingsFileHeader *header = nullptr, SettingsReadMemory *memory = nullptr);
// The same from an open device, read from its position to its end and closed.
bool readSettingsFile(QIODevice &device, bool apply, ParameterDatabase &db, ProjectInfo &project, Ui &ui,
                      SettingsFileHeader *header = nullptr, SettingsReadMemory *memory = nullptr);

// Writes the active settings, with the project information at the end when
// withProject is set. The file is replaced only when everything was written:
// a save that stops or fails leaves the file that was there untouched. True
// when the file was written.
bool writeSettingsFile(const QString &fileName, const ParameterDatabase &db, const ProjectInfo &project,
                       bool withProject, Ui &ui);

// The characters of a text that a settings file cannot hold (it is written
// in Latin-1), each once, in the order they first appear.
QString charactersNotInFile(const QString &text);
// The same for every text of the project information.
QString charactersNotInFile(const ProjectInfo &project);

// The complete load: read and verify, find firmware and model, select and
// activate them, read again applying the values, accept the enabled entries.
// What the file could not give is said once: the lines that could not be
// used, in one question whose Cancel leaves the program as it was, and the
// parameters the file does not hold, which take their defaults.
bool loadSettingsFile(const QString &fileName, ParameterDatabase &db, ProjectInfo &project, Ui &ui,
                      SettingsLoadResult *result = nullptr);
