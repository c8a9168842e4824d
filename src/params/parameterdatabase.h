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

    // The tables as the build made them; entry n (1-based) is table()[n - 1].
    const QVector<ParameterDefinition> &table() const { return m_d.table; }
    const QVector<SignalDefinition> &signalTable() const { return m_d.signalTable; }
    const QVector<FirmwareVersion> &firmwares() const { return m_d.firmwares; }
    const QVector<DriveModel> &models() const { return m_d.models; }
    // The size values of the selected model (set by lookupModelRow).
    const DriveSizeValues &size() const { return m_d.size; }

    // The active selection.
    quint32 selectedKvaCode() const { return m_d.selectedKvaCode; }
    void setSelectedKvaCode(quint32 kvaCode) { m_d.selectedKvaCode = kvaCode; }
    quint16 selectedFirmware() const { return m_d.selectedFirmware; }
    void setSelectedFirmware(quint16 number) { m_d.selectedFirmware = number; }
    int softwareIndex() const { return m_d.softwareIndex; } // 0-based position in firmwares()
    void setSoftwareIndex(int index) { m_d.softwareIndex = index; }
    ControlMode activeMode() const { return m_d.activeMode; }
    void setActiveMode(ControlMode mode) { m_d.activeMode = mode; }
    bool advancedParameters() const { return m_d.advancedParameters; }
    void setAdvancedParameters(bool on) { m_d.advancedParameters = on; }
    int lastBuiltinFirmware() const { return m_d.lastBuiltinFirmware; } // software indices above need a flash file

    // What the loaded flash file set beside its entries (its loader fills it in).
    const FlashState &flash() const { return m_d.flash; }
    FlashState &flash() { return m_d.flash; }
    // Where NNNN.KDF files live: the program directory unless set.
    const QString &flashDirectory() const { return m_d.flashDirectory; }
    void setFlashDirectory(const QString &dir) { m_d.flashDirectory = dir; }
    const QString &mainWindowTitle() const { return m_d.mainWindowTitle; }

    // The message of the first table error, set when a build or refill stopped.
    const QString &buildError() const { return m_d.buildError; }

    // The values of the table's entries and of the signals, numbered as the entries.
    ParameterValues &values() { return *m_values; }
    const ParameterValues &values() const { return *m_values; }
    ParameterValues &signalValues() { return *m_signalValues; }
    const ParameterValues &signalValues() const { return *m_signalValues; }

    int count() const { return m_d.table.size(); }
    const ParameterDefinition &entry(int n) const { return m_d.table[n - 1]; }
    const SignalDefinition &signalEntry(int n) const { return m_d.signalTable[n - 1]; }
    // A definition replaced whole after the build: a flash file's entry, or the
    // limits and unit that follow another parameter's value. Its values stay.
    void redefine(int n, ParameterDefinition definition);
    void redefineSignal(int n, SignalDefinition definition);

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
    bool needsFlashFile() const { return m_d.softwareIndex > m_d.lastBuiltinFirmware; }

private:
    bool stop(const QString &message);
    ParameterColumns columnsOfRow(int row) const;
    ParameterColumns columnsOfSignalRow(int row) const;
    bool buildTables();
    bool refillTables();
    bool addAllParameters(int pass);
    bool addAllSignals(int pass);
    const QHash<int, int> &optionKeyIndex() const;

    // Everything a copy takes as it is.
    struct Data {
        QVector<ParameterDefinition> table;
        QVector<SignalDefinition> signalTable;
        QVector<FirmwareVersion> firmwares;
        QVector<DriveModel> models;
        DriveSizeValues size;
        quint32 selectedKvaCode = DefaultKvaCode;
        quint16 selectedFirmware = 0;
        int softwareIndex = 0;
        ControlMode activeMode = ControlMode::VF;
        bool advancedParameters = false;
        int lastBuiltinFirmware = 8;
        FlashState flash;
        QString flashDirectory;
        QString mainWindowTitle;
        QString buildError;
    } m_d;
    std::unique_ptr<ParameterValues> m_values;
    std::unique_ptr<ParameterValues> m_signalValues;
    int m_counter = 0;
    int m_lastAccepted = 0;
    int m_lastSignalAccepted = 0;
    int m_signalCounter = 0;
};

// The register description that starts every exception text: "CODE: Name\r", or "??".
QString describeRegister(const ParameterDatabase *db, quint16 reg);
