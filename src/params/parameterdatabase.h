#pragma once

#include "params/drivemodel.h"
#include "params/flashstate.h"
#include "params/parameterdefinition.h"
#include "params/parametervalues.h"

#include <QHash>
#include <QVector>
#include <memory>

class Ui;

// Every column of one table entry as the build passes add it.
struct ParameterColumns {
    QString pageId;
    int index = 0;
    int Register = 0;
    QString code, name, unit;
    std::array<float, 4> defaults{};
    float min = 0, max = 0, scale = 1;
    std::array<quint8, 4> enabledInMode{1, 1, 1, 1};
    int editType = 0;
    int reserved = 1;
    int changeableWhileRunning = 0;
    SoftwareBits softwareSet;
    int classDependent = 0, sizeDependent = 0, readOnly = 0, accessLevel = 0;
    ViewBits viewSet;
    int dependencySlot = 0;
};

// The program's parameter knowledge: the one parameter table, the signal list,
// the firmware and model lists, the active selection and the drive-size values.
class ParameterDatabase {
public:
    static constexpr int MaxParameters = 500;
    static constexpr int MaxSignals = 70;
    static constexpr int MaxModels = 100;
    static constexpr int MaxFirmwares = 250;
    static constexpr quint32 DefaultKvaCode = 0x30004;
    enum Pass { BuildPass = 0, RefillPass = 1 };

    ParameterDatabase();
    // A copy holds its own value models with the same values (a file load keeps one to restore).
    ParameterDatabase(const ParameterDatabase &other);
    ParameterDatabase &operator=(const ParameterDatabase &other);
    ~ParameterDatabase();

    // Entry n (1-based) lives at Table[n - 1].
    QVector<ParameterDefinition> table;
    QVector<SignalDefinition> Signals;
    QVector<FirmwareVersion> firmwares;
    QVector<DriveModel> models;
    DriveSizeValues size;

    // The active selection.
    quint32 selectedKvaCode = DefaultKvaCode;
    quint16 selectedFirmware = 0;
    int softwareIndex = 0; // 0-based position in Firmwares
    ControlMode activeMode = ControlMode::VF;
    bool advancedParameters = false;
    int lastBuiltinFirmware = 8; // software indices above need a flash file

    FlashState flash;
    QString flashDirectory; // where NNNN.KDF files live: the program directory
    QString mainWindowTitle;

    // The message of the first table error, set when a build or refill stopped.
    QString buildError;

    // The values of the table's entries and of the signals, numbered as the entries.
    ParameterValues &values() { return *m_values; }
    const ParameterValues &values() const { return *m_values; }
    ParameterValues &signalValues() { return *m_signalValues; }
    const ParameterValues &signalValues() const { return *m_signalValues; }

    int count() const { return table.size(); }
    ParameterDefinition &entry(int n) { return table[n - 1]; }
    const ParameterDefinition &entry(int n) const { return table[n - 1]; }

    bool buildAll();
    bool refillAll();
    bool addParameter(int pass, const ParameterColumns &c);
    bool addSignal(int pass, const ParameterColumns &c);
    bool addFirmware(int index, quint16 number, const QString &name);
    bool addModel(int index, quint32 kvaCode, const QString &name);
    bool buildOptionList(ParameterDefinition &entry);
    bool appendOption(ParameterDefinition &entry, const QString &text);
    bool buildAllOptionLists();
    void lookupModelRow(quint32 kvaCode);
    // Starts the entry counter of a new table pass.
    void beginPass() { m_counter = 0; }

    bool isAvailable(const ParameterDefinition &entry) const;
    void stageAll();
    void acceptAll();
    void acceptEnabled();

    // The entries with this page id and index (a flash file overwrites all of them).
    QVector<int> entriesWithId(const QString &pageId, int index) const;
    const ParameterDefinition *findByCode(const QString &code) const;
    // The number of an entry of this table (its values' number), 0 for another definition.
    int numberOf(const ParameterDefinition &entry) const;
    int firmwarePosition(quint16 number) const; // 0-based, -1 when absent
    const DriveModel *findModel(quint32 kvaCode) const;

    // Select a firmware by number (and its software index).
    bool selectFirmware(quint16 number);
    bool needsFlashFile() const { return softwareIndex > lastBuiltinFirmware; }

private:
    bool stop(const QString &message);
    ParameterColumns columnsOfRow(int row) const;
    ParameterColumns columnsOfSignalRow(int row) const;
    bool buildTables();
    bool refillTables();
    bool addAllParameters(int pass);
    bool addAllSignals(int pass);
    const QHash<int, int> &optionKeyIndex() const;

    std::unique_ptr<ParameterValues> m_values;
    std::unique_ptr<ParameterValues> m_signalValues;
    int m_counter = 0;
    int m_lastAccepted = 0;
    int m_lastSignalAccepted = 0;
    int m_signalCounter = 0;
};

// The register description that starts every exception text: "CODE: Name\r", or "??".
QString describeRegister(const ParameterDatabase *db, quint16 reg);
