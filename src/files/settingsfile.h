#pragma once

#include <QList>
#include <QPair>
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
    Loaded,
};

struct SettingsLoadResult {
    SettingsLoadStage stage = SettingsLoadStage::ReadFailed;
    SettingsFileHeader header;
};

// The questions about single lines that the user let pass during a read. A
// load reads its file twice; the second read does not ask again what the
// first one asked about the same line.
struct SettingsReadMemory {
    QList<QPair<int, QString>> passed; // line number and message text, in the order of the lines

    bool contains(int line, const QString &text) const;
};

// Reads and verifies a settings file. Always clears the project information
// and refills it from the file's sections; with apply, every parameter line
// also sets IncomingValue of each entry with the same code. True when the file
// was read to its end and named both a firmware number and a drive type.
// With memory, questions already passed there are not asked again and the
// ones passed now are added.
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

// The complete load: read and verify, find firmware and model, select and
// activate them, read again applying the values, accept the enabled entries.
bool loadSettingsFile(const QString &fileName, ParameterDatabase &db, ProjectInfo &project, Ui &ui,
                      SettingsLoadResult *result = nullptr);
