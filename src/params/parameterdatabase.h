#pragma once

#include "params/drivemodel.h"
#include "params/flashstate.h"
#include "params/parameterdefinition.h"

#include <QHash>
#include <QVector>

class Ui;

// Every column of one table entry as the build passes add it.
struct ParameterColumns {
    QString PageId;
    int Index = 0;
    int Register = 0;
    QString Code, Name, Unit;
    std::array<float, 4> Defaults{};
    float Min = 0, Max = 0, Scale = 1;
    std::array<quint8, 4> EnabledInMode{1, 1, 1, 1};
    int EditType = 0;
    int Reserved = 1;
    int ChangeableWhileRunning = 0;
    SoftwareBits SoftwareSet;
    int ClassDependent = 0, SizeDependent = 0, ReadOnly = 0, AccessLevel = 0;
    ViewBits ViewSet;
    int DependencySlot = 0;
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

    // Entry n (1-based) lives at Table[n - 1].
    QVector<ParameterDefinition> Table;
    QVector<SignalDefinition> Signals;
    QVector<FirmwareVersion> Firmwares;
    QVector<DriveModel> Models;
    DriveSizeValues Size;

    // The active selection.
    quint32 SelectedKvaCode = DefaultKvaCode;
    quint16 SelectedFirmware = 0;
    int SoftwareIndex = 0; // 0-based position in Firmwares
    int ActiveMode = VF;
    bool AdvancedParameters = false;
    int LastBuiltinFirmware = 8; // software indices above need a flash file

    FlashState Flash;
    QString FlashDirectory; // where NNNN.KDF files live: the program directory
    QString MainWindowTitle;

    // The message of the first table error, set when a build or refill stopped.
    QString BuildError;

    int Count() const { return Table.size(); }
    ParameterDefinition &Entry(int n) { return Table[n - 1]; }
    const ParameterDefinition &Entry(int n) const { return Table[n - 1]; }

    bool BuildAll();
    bool RefillAll();
    bool AddParameter(int pass, const ParameterColumns &c);
    bool AddSignal(int pass, const ParameterColumns &c);
    bool AddFirmware(int index, quint16 number, const QString &name);
    bool AddModel(int index, quint32 kvaCode, const QString &name);
    bool BuildOptionList(ParameterDefinition &entry);
    bool AppendOption(ParameterDefinition &entry, const QString &text);
    bool BuildAllOptionLists();
    void LookupModelRow(quint32 kvaCode);
    // Starts the entry counter of a new table pass.
    void BeginPass() { m_counter = 0; }

    bool IsAvailable(const ParameterDefinition &entry) const;
    void StageAll();
    void AcceptAll();
    void AcceptEnabled();

    // The entries with this page id and index (a flash file overwrites all of them).
    QVector<int> EntriesWithId(const QString &pageId, int index) const;
    const ParameterDefinition *FindByCode(const QString &code) const;
    int FirmwarePosition(quint16 number) const; // 0-based, -1 when absent
    const DriveModel *FindModel(quint32 kvaCode) const;

    // Select a firmware by number (and its software index).
    bool SelectFirmware(quint16 number);
    bool NeedsFlashFile() const { return SoftwareIndex > LastBuiltinFirmware; }

private:
    bool Stop(const QString &message);
    ParameterColumns ColumnsOfRow(int row) const;
    ParameterColumns ColumnsOfSignalRow(int row) const;
    bool AddAllParameters(int pass);
    bool AddAllSignals(int pass);
    const QHash<int, int> &OptionKeyIndex() const;

    int m_counter = 0;
    int m_lastAccepted = 0;
    int m_lastSignalAccepted = 0;
    int m_signalCounter = 0;
};

// The register description that starts every exception text: "CODE: Name\r", or "??".
QString DescribeRegister(const ParameterDatabase *db, quint16 reg);
