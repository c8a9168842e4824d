#pragma once

#include <QString>
#include <QVector>

class ModbusLink;
class ParameterDatabase;
class ProgramSettings;
struct NetworkState;
struct DriveSelectionState;
class Ui;
struct ParameterDefinition;

// Program-wide transfer flags.
struct TransferState {
    bool Busy = false;       // read-all or write-all running: guarded commands do nothing
    bool Abort = false;      // tested before every register
    bool MessagesOn = true;  // off during read-all and write-all
    bool SkipClassDependent = false;
    bool SkipSizeDependent = false;
};

// Moves parameter values between the table and the drive on the current
// drive address, one register at a time, with the "Data Transfer" window.
class ParameterTransfer {
public:
    static constexpr int MaxListEntries = 500;
    static constexpr quint16 StoreRegister = 8504;
    static constexpr quint16 StoreValue = 2;

    // Which entries a transfer touches.
    struct Filter {
        QString FirstChars;   // allowed first characters of the page id
        QString SecondChars;  // allowed second characters
        int MinIndex = 0;     // lowest IndexInPage
        int Mode = 0;         // control mode whose enable flags count
        bool Write = false;   // rules for writes: running and size-independent
        bool Running = false;
        bool SkipClass = false;
        bool SkipSize = false;
    };

    static const QString ReadAllFirst, ReadAllSecond, WriteAllFirst, WriteAllSecond;

    ParameterTransfer(ParameterDatabase &db, ModbusLink &link, ProgramSettings &settings, NetworkState &network,
                      DriveSelectionState &selection, TransferState &transfer, Ui &ui)
        : m_db(db), m_link(link), m_settings(settings), m_network(network), m_selection(selection),
          m_transfer(transfer), m_ui(ui)
    {
    }

    // The entry numbers in table order; false (after its warning) when over 500.
    bool BuildList(const Filter &filter, QVector<int> *list);
    bool Qualifies(const ParameterDefinition &e, const Filter &filter) const;

    bool ReadAll(int driveControlMode);
    // kind 0 all; 4 size-independent, other voltage class; 5 same class;
    // 3 and 6 as 0 but sent even after No to the running-motor question.
    bool WriteAll(int kind);
    bool WritePage(const QString &firstChars, const QString &secondChars);
    bool WriteOne(int entryNumber);
    bool CheckDriveBeforeWrite(bool askControlMode);

    // One value read from the drive into IncomingValue of entry n (with its warnings).
    void DecodeInto(int n, quint16 raw, int mode);

    // Two drive type codes of one voltage class (write command: also both 1205).
    static bool SameVoltageClass(qint64 a, qint64 b, bool writeCommand);

    // ---- the command sequences of "Read all parameters from drive",
    // "Write all parameters to drive" and the comparison, after the offline
    // and network-node steps that the caller makes.
    // Identify, take over model and firmware, read all, accept the enabled values.
    bool ReadAllCommand(const QString &modelMessage);
    // "Overwrite drive settings!", identify, the firmware and model checks, WriteAll.
    // showSelection opens the drive selection window where the checks call for it.
    bool WriteAllCommand();
    // Identify, checks, ReadAll; the drive's values stay in IncomingValue.
    bool CompareWithDrive();
    // Entries listable in the overview whose drive value (IncomingValue)
    // differs from the program value of the active mode.
    QVector<int> Differences() const;

private:
    bool Send(const QVector<int> &list, int mode);
    bool StoreAndFinish();
    void ShowDriveSelection();

    ParameterDatabase &m_db;
    ModbusLink &m_link;
    ProgramSettings &m_settings;
    NetworkState &m_network;
    DriveSelectionState &m_selection;
    TransferState &m_transfer;
    Ui &m_ui;
};
